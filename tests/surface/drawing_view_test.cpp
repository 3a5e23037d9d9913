// The drawing control: zoom, scrolling, commands, rulers, the pen, and the
// user's selection, moves and vertex drags through simulated mouse input.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "line_units.h"
#include "surface/drawing_view.h"

namespace lumidot {
namespace {

// Drives a real drawing view with simulated mouse, wheel and key events and checks what reaches
// its sheet, selection and callbacks. Each test gets a new view at zoom 100. Tests place units in
// sheet coordinates, turn them into viewport pixels for the mouse, and turn pixels back into sheet
// points for the expected results. That detour matters because pixels are whole numbers and a
// sheet point seldom falls exactly on one.
class ControlTest : public ::testing::Test {
 protected:
  ControlTest() : Sheet(Control.ActiveSheet()) {
    // The pixel positions in the tests, up to x = 300, count on a view of this size.
    Control.resize(400, 300);
    Control.show();
    Control.InitView(0);
  }

  // Mouse and wheel events go to this widget, not to Control itself.
  QWidget* Window() { return Control.WindowHandle(); }

  // The sheet point under a viewport pixel.
  QPointF At(const QPoint& Pixel) const {
    const TFloatPoint P = Sheet.ClientToSheet(TFloatPoint{double(Pixel.x()), double(Pixel.y())});
    return QPointF(P.X, P.Y);
  }
  // The viewport pixel nearest a sheet point.
  QPoint PixelOf(double X, double Y) const {
    // Rounds to whole pixels, so At(PixelOf(X, Y)) may differ from X, Y by up to half a pixel.
    // Drag tests therefore expect At(To) - At(From), not typed distances.
    return Control.viewportTransform().map(QPointF(X, Y)).toPoint();
  }

  void Drag(const QPoint& From, const QPoint& To,
            Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::mousePress(Window(), Qt::LeftButton, Modifiers, From);
    // The halfway step makes the drag arrive in two moves, so a control that added up distances
    // wrongly would end in the wrong place.
    QTest::mouseMove(Window(), (From + To) / 2);
    QTest::mouseMove(Window(), To);
    QTest::mouseRelease(Window(), Qt::LeftButton, Modifiers, To);
  }
  void Click(const QPoint& Pixel, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QTest::mouseClick(Window(), Qt::LeftButton, Modifiers, Pixel);
  }

  ILinePtr AddLine(const std::vector<TFloatPoint>& Points) {
    // The qualified name is needed, since this method hides the free function of the same name.
    return testing::AddLine(Sheet, Points);
  }
  // Locked keeps the mouse from selecting the line, and fixed keeps a drag from moving it.
  ILinePtr AddGridLine(double X0, double Y0, double X1, double Y1) {
    ILinePtr Line = AddLine({{X0, Y0}, {X1, Y1}});
    Line->SetLocked(true);
    Line->SetLineColor(kSilver);
    Line->SetFixed(true);
    return Line;
  }
  // Names come in the order of the selection, so the expected lists depend on order too.
  std::vector<std::string> SelectedNames() {
    std::vector<std::string> Names;
    for (int I = 0; I < Sheet.Selection().Count(); ++I) {
      Names.push_back(Sheet.Selection().Items(I)->Name());
    }
    return Names;
  }

  // Must stay above Sheet, which is bound to this view's own sheet in the constructor.
  TDrawingView Control;
  ISheet& Sheet;
};

TEST_F(ControlTest, ZoomIsClamped) {
  // Zoom is held between 1 and 1000. 250 has to stay last, because the distance check after the
  // loop relies on it.
  const std::pair<int, int> Cases[] = {{100, 100}, {5, 5},       {1, 1},       {0, 1},
                                       {-30, 1},   {1000, 1000}, {5000, 1000}, {250, 250}};
  for (const auto& [Asked, Got] : Cases) {
    Control.SetZoom(Asked);
    EXPECT_EQ(Control.Zoom(), Got) << Asked;
  }
  // At 250 % one pixel is 0.4 mm.
  EXPECT_DOUBLE_EQ(At(QPoint(100, 0)).x() - At(QPoint(0, 0)).x(), 40);
}

TEST_F(ControlTest, InitViewShowsTheOriginAndScrollToCentresAPoint) {
  EXPECT_EQ(Control.Zoom(), 100);
  EXPECT_EQ(Control.ViewWidth(), Window()->width());
  EXPECT_EQ(Control.ViewHeight(), Window()->height());
  const QPointF TopLeft = At(QPoint(0, 0));
  // InitView leaves a margin of about 10 mm before the origin; at zoom 100 a pixel is 1 mm, hence
  // the tolerance of 1.
  EXPECT_NEAR(TopLeft.x(), -10, 1);
  EXPECT_NEAR(TopLeft.y(), -10, 1);

  // The far unit stretches the sheet, so that the view can scroll far enough to centre the point.
  Sheet.AddUnit(kCircleKind, 3000, 2000, 26, 26);
  Control.ScrollTo(2500, 1500);
  const QPointF Centre = At(QPoint(Control.ViewWidth() / 2, Control.ViewHeight() / 2));
  EXPECT_NEAR(Centre.x(), 2500, 1);
  EXPECT_NEAR(Centre.y(), 1500, 1);
}

TEST_F(ControlTest, ExecuteTakesTheStartUpCommands) {
  // Spaces around the = are optional.
  Control.Execute("SystemParams.ShowGrid = True");
  EXPECT_TRUE(Control.ShowGrid());
  Control.Execute("SystemParams.ShowGrid=False");
  EXPECT_FALSE(Control.ShowGrid());
  Control.Execute("SystemParams.ScrollBarMode=0");
  EXPECT_EQ(Control.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  Control.Execute("SystemParams.ScrollBarMode = 1");
  EXPECT_EQ(Control.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  // These are accepted without an error; no effect is checked.
  for (const char* Accepted : {"SystemParams.ElementEmbed=False", "SystemParams.ElementLink=False",
                               "SystemParams.CenterLink=False"}) {
    EXPECT_NO_THROW(Control.Execute(Accepted)) << Accepted;
  }
  // In turn: an unknown name, no value, a value that is not a truth value, a mode out of range, a
  // missing prefix and an empty command. Each must throw, not be ignored.
  for (const char* Refused :
       {"SystemParams.Unknown=1", "SystemParams.ShowGrid", "SystemParams.ShowGrid=maybe",
        "SystemParams.ScrollBarMode=7", "ShowGrid=True", ""}) {
    EXPECT_THROW(Control.Execute(Refused), std::runtime_error) << Refused;
  }
}

TEST_F(ControlTest, RulersTakeRoomAlongTheTopAndLeft) {
  const int Width = Control.ViewWidth(), Height = Control.ViewHeight();
  Control.SetShowRuler(true);
  EXPECT_TRUE(Control.ShowRuler());
  // Each ruler takes 20 pixels. The sizes are compared with those read before, not with 400 and
  // 300, as a frame may take its share.
  EXPECT_EQ(Control.ViewWidth(), Width - 20);
  EXPECT_EQ(Control.ViewHeight(), Height - 20);
  Control.grab();  // paints the rulers
  Control.SetShowRuler(false);
  EXPECT_EQ(Control.ViewWidth(), Width);
}

TEST_F(ControlTest, PenAddsCirclesInTheDraggedBoxUntilCancelled) {
  std::vector<IUnitPtr> Added;
  Control.OnAddUnit = [&](const IUnitPtr& Unit) { Added.push_back(Unit); };
  Control.SetZoom(150);
  Control.BeginDrawUnit(kCircleKind, 0);
  Drag(QPoint(120, 90), QPoint(60, 50));  // drawn up and to the left
  ASSERT_EQ(Added.size(), 1u);
  const QPointF A = At(QPoint(60, 50)), B = At(QPoint(120, 90));
  EXPECT_EQ(Added[0]->UnitType(), kCircleUnitType);
  // The box is put in order first: the left and top come from the release point. At zoom 150 the
  // 60 pixels of width are 60 / 1.5 = 40 mm. Exact equality holds only while the pen converts
  // pixels just as At does.
  EXPECT_EQ(Added[0]->Left(), A.x());
  EXPECT_EQ(Added[0]->Top(), A.y());
  EXPECT_EQ(Added[0]->Width(), B.x() - A.x());
  EXPECT_EQ(Added[0]->Height(), B.y() - A.y());

  Drag(QPoint(200, 200), QPoint(230, 230));  // still armed
  EXPECT_EQ(Added.size(), 2u);
  Click(QPoint(300, 100));  // a click without a drag draws nothing
  EXPECT_EQ(Added.size(), 2u);

  // Until this call the pen stays armed after each circle; afterwards the same drag adds nothing.
  Control.CancelTool();
  Drag(QPoint(250, 20), QPoint(300, 60));
  EXPECT_EQ(Added.size(), 2u);
  // A kind the pen cannot draw is refused when the tool is chosen, not at the first drag.
  EXPECT_THROW(Control.BeginDrawUnit("矩形", 0), std::runtime_error);
}

TEST_F(ControlTest, ClickAndModifierClicksSelect) {
  const IUnitPtr A = Sheet.AddUnit(kCircleKind, 20, 20, 20, 20);
  const IUnitPtr B = Sheet.AddUnit(kCircleKind, 100, 20, 20, 20);
  AddGridLine(0, 150, 300, 150);
  Click(PixelOf(30, 30));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{A->Name()});
  Click(PixelOf(110, 30), Qt::ControlModifier);
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{A->Name(), B->Name()}));
  // Shift on a selected unit takes it out of the selection, while Ctrl above added one.
  Click(PixelOf(30, 30), Qt::ShiftModifier);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{B->Name()});
  // Counts as a click on empty sheet, so it also clears the selection.
  Click(PixelOf(30, 150));  // a grid line cannot be selected
  EXPECT_EQ(Sheet.Selection().Count(), 0);
  // Selects a unit first, so that the next click has something to clear.
  Click(PixelOf(110, 30));
  Click(PixelOf(200, 80));  // empty sheet
  EXPECT_EQ(Sheet.Selection().Count(), 0);
}

TEST_F(ControlTest, RubberBandSelectsWholeUnitsButNoLockedOnes) {
  const IUnitPtr A = Sheet.AddUnit(kCircleKind, 20, 20, 10, 10);
  const IUnitPtr B = Sheet.AddUnit(kCircleKind, 50, 20, 10, 10);
  // Spans x from 85 to 115 and so crosses the band's right edge at 90, which leaves it out.
  const IUnitPtr Partly = Sheet.AddUnit(kCircleKind, 85, 20, 30, 10);
  const ILinePtr Outline = AddLine({{20, 40}, {60, 40}, {60, 60}, {20, 40}});
  // Lies within the band from end to end, so only its lock keeps it out.
  AddGridLine(10, 50, 90, 50);
  Drag(PixelOf(10, 10), PixelOf(90, 70));
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{A->Name(), B->Name(), Outline->Name()}));

  const IUnitPtr Far = Sheet.AddUnit(kCircleKind, 200, 100, 10, 10);
  Drag(PixelOf(190, 90), PixelOf(230, 130), Qt::ControlModifier);  // adds
  EXPECT_EQ(Sheet.Selection().Count(), 4);
  Drag(PixelOf(190, 90), PixelOf(230, 130));  // replaces
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{Far->Name()});
  (void)Partly;
}

TEST_F(ControlTest, DraggingMovesTheSelectedUnitsButNotLockedOrFixedOnes) {
  Control.SetZoom(200);
  const IUnitPtr A = Sheet.AddUnit(kCircleKind, 20, 20, 10, 10);
  const ILinePtr Outline = AddLine({{40, 20}, {60, 20}, {60, 40}});
  const ILinePtr Grid = AddGridLine(0, 60, 100, 60);
  const IUnitPtr Fixed = Sheet.AddUnit(kCircleKind, 80, 20, 10, 10);
  Fixed->SetFixed(true);
  // Added in code because the mouse could not select the locked line; the drag then has to skip it
  // and the fixed unit by itself.
  Sheet.Selection().Add(Outline);
  Sheet.Selection().Add(A);
  Sheet.Selection().Add(Grid);
  Sheet.Selection().Add(Fixed);
  // Starts on A, which is already selected, so the whole selection moves. At zoom 200 the 40 and
  // 30 pixels are 20 and 15 mm.
  const QPoint From = PixelOf(25, 25), To = From + QPoint(40, 30);
  Drag(From, To);
  const QPointF Delta = At(To) - At(From);
  EXPECT_DOUBLE_EQ(A->Left(), 20 + Delta.x());
  EXPECT_DOUBLE_EQ(A->Top(), 20 + Delta.y());
  EXPECT_DOUBLE_EQ(Outline->GetProperty("Points[2].x"), 60 + Delta.x());
  EXPECT_DOUBLE_EQ(Outline->GetProperty("Points[2].y"), 40 + Delta.y());
  EXPECT_EQ(Grid->Top(), 60);
  EXPECT_EQ(Fixed->Left(), 80);
  EXPECT_EQ(Sheet.Selection().Count(), 4);  // a drag keeps the selection

  // Pressing an unselected unit selects it alone and drags it.
  const IUnitPtr B = Sheet.AddUnit(kCircleKind, 20, 80, 10, 10);
  Drag(PixelOf(25, 85), PixelOf(25, 85) + QPoint(-20, 0));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{B->Name()});
  // 20 pixels to the left at zoom 200 are 10 mm, so 20 becomes 10.
  EXPECT_DOUBLE_EQ(B->Left(), 10);
}

TEST_F(ControlTest, DraggingAVertexMovesThatVertexOnly) {
  const ILinePtr Outline = AddLine({{20, 20}, {80, 20}, {80, 70}, {20, 70}, {20, 20}});
  const ILinePtr Other = AddLine({{100, 20}, {150, 20}});
  // The outline is selected before its vertex is pressed, so the drag takes the vertex and not the
  // whole line.
  Sheet.Selection().Add(Outline);
  const QPoint From = PixelOf(80, 20), To = From + QPoint(13, -7);
  Drag(From, To);
  const QPointF Delta = At(To) - At(From);
  EXPECT_EQ(Outline->GetProperty("Points[1].x"), 80 + Delta.x());
  EXPECT_EQ(Outline->GetProperty("Points[1].y"), 20 + Delta.y());
  const std::pair<const char*, double> Unchanged[] = {
      {"Points[0].x", 20}, {"Points[0].y", 20}, {"Points[2].x", 80}, {"Points[2].y", 70},
      {"Points[3].x", 20}, {"Points[4].y", 20}, {"Points[4].x", 20}};
  for (const auto& [Name, Value] : Unchanged) {
    EXPECT_EQ(Outline->GetProperty(Name), Value) << Name;
  }
  // The bounds follow the vertex: it is now the highest point, at about 20 - 7 = 13.
  EXPECT_EQ(Outline->Top(), 20 + Delta.y());

  // The first vertex of a closed outline takes its repeated last one along.
  const QPoint Corner = PixelOf(20, 20);
  // Points 0 and 4 share this corner. If only one of them moved, the outline would come open.
  Drag(Corner, Corner + QPoint(-10, -10));
  const QPointF Moved = At(Corner + QPoint(-10, -10)) - At(Corner);
  for (const char* Name : {"Points[0].x", "Points[4].x"}) {
    EXPECT_EQ(Outline->GetProperty(Name), 20 + Moved.x()) << Name;
  }
  EXPECT_EQ(Other->GetProperty("Points[0].x"), 100);
  EXPECT_EQ(Sheet.Selection().Count(), 1);
}

TEST_F(ControlTest, PointerEventsAndTheUnitUnderThePointer) {
  std::vector<QPointF> Moves, RightClicks;
  Control.OnMouseMove = [&](double X, double Y) { Moves.emplace_back(X, Y); };
  Control.OnRButtonDown = [&](double X, double Y) { RightClicks.emplace_back(X, Y); };
  AddGridLine(0, 50, 300, 50);
  const IUnitPtr Lamp = Sheet.AddUnit(kCircleKind, 40, 40, 20, 20);
  const ILinePtr Outline = AddLine({{100, 20}, {200, 20}, {200, 80}});

  // Units under the pointer are numbered from the top down, and an index past the last gives null.
  EXPECT_EQ(Sheet.UnitAt(0), nullptr);  // no pointer yet
  QTest::mouseMove(Window(), PixelOf(50, 50));
  ASSERT_FALSE(Moves.empty());
  EXPECT_EQ(Moves.back(), At(PixelOf(50, 50)));
  EXPECT_EQ(Sheet.UnitAt(0), Lamp);  // the lamp lies above the grid line
  EXPECT_EQ(Sheet.UnitAt(1)->Locked(), true);
  EXPECT_EQ(Sheet.UnitAt(2), nullptr);

  // No move comes before this press, so the press itself must update the pointer's position.
  QTest::mousePress(Window(), Qt::RightButton, Qt::NoModifier, PixelOf(150, 20));
  QTest::mouseRelease(Window(), Qt::RightButton, Qt::NoModifier, PixelOf(150, 20));
  ASSERT_EQ(RightClicks.size(), 1u);
  EXPECT_EQ(RightClicks[0], At(PixelOf(150, 20)));
  EXPECT_EQ(Sheet.UnitAt(0), Outline);

  QTest::mouseMove(Window(), PixelOf(150, 60));  // inside the outline, off its line
  EXPECT_EQ(Sheet.UnitAt(0), nullptr);
  // Right of the outline, which ends at x = 200, only the grid line is left.
  QTest::mouseMove(Window(), PixelOf(250, 50));
  EXPECT_EQ(Sheet.UnitAt(0)->Locked(), true);

  // A point written without Update is where the pointer finds it at once.
  Outline->SetProperty("Points[0].Y", 80);
  // The first edge now runs from (100, 80) to (200, 20), and its middle is (150, 50). The grid
  // line passes there too, but the outline lies above it.
  QTest::mouseMove(Window(), PixelOf(150, 50));
  EXPECT_EQ(Sheet.UnitAt(0), Outline);
}

TEST_F(ControlTest, WindowFilterSeesWheelAndKeys) {
  class TCounter : public QObject {
   public:
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
      Wheels += Event->type() == QEvent::Wheel;
      Keys += Event->type() == QEvent::KeyPress;
      // True stops the event here, so the view never gets the wheel; keys pass on.
      return Event->type() == QEvent::Wheel;  // consumed, as a Ctrl+wheel zoom would be
    }
    int Wheels = 0;
    int Keys = 0;
  } Counter;
  Sheet.AddUnit(kCircleKind, 0, 3000, 10, 10);  // room to scroll
  Control.InstallWindowFilter(&Counter);
  const int Scroll = Control.verticalScrollBar()->value();
  QWheelEvent Wheel(QPointF(50, 50), Window()->mapToGlobal(QPointF(50, 50)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers before it returns, so the counts can be checked at once.
  QApplication::sendEvent(Window(), &Wheel);
  // Sent to the control itself, not to Window(), and the filter must still see it.
  QTest::keyPress(&Control, Qt::Key_Control);
  EXPECT_EQ(Counter.Wheels, 1);
  EXPECT_GE(Counter.Keys, 1);
  // The filter took the wheel, so the view has not moved, although there was room.
  EXPECT_EQ(Control.verticalScrollBar()->value(), Scroll);

  // The same wheel turn, now without Ctrl, must reach the view once the filter is gone.
  Control.RemoveWindowFilter(&Counter);
  QWheelEvent Plain(QPointF(50, 50), Window()->mapToGlobal(QPointF(50, 50)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Window(), &Plain);
  EXPECT_GT(Control.verticalScrollBar()->value(), Scroll);  // the wheel scrolls
}

TEST_F(ControlTest, PaintsWithGridHandlesAndManyUnits) {
  // Painting runs every drawing path once: dot grid, units, handles.
  Control.Execute("SystemParams.ShowGrid=True");
  AddGridLine(0, 0, 300, 0);
  const ILinePtr Outline = AddLine({{10, 10}, {90, 10}, {90, 90}, {10, 10}});
  for (int I = 0; I < 200; ++I) {
    // Twenty columns and ten rows, 12 mm apart: I = 45 lands in column 5, row 2, at (60, 24).
    Sheet.AddUnit(kCircleKind, I % 20 * 12, I / 20 * 12, 10, 10);
  }
  // Handles are painted only for what is selected.
  Sheet.Selection().Add(Outline);
  const QImage Picture = Control.grab().toImage();
  EXPECT_FALSE(Picture.isNull());
  // At zoom 10 a pixel is 10 mm, so each circle shrinks to about one pixel. Only a picture is
  // asked for, not its contents.
  Control.SetZoom(10);
  EXPECT_FALSE(Control.grab().toImage().isNull());
}

}  // namespace
}  // namespace lumidot
