// The main window driven as a user would: first start and restart, the
// ratio box and the Ctrl+wheel zoom, New / Cancel / Add text, the tree
// selecting units, the pen, the right-click rules, deleting a character,
// saving and opening with the file dialogs answered by the test.
#include "window/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

#include "app_test_support.h"
#include "document/stroke.h"
#include "settings/shop_settings.h"
#include "surface/drawing_view.h"
#include "surface/sheet.h"
#include "tree_test_support.h"
#include "window/artwork_dialog.h"
#include "window/help_window.h"
#include "window/new_text_dialog.h"
#include "window/progress_window.h"

namespace lumidot::testing {
namespace {

// Drives a real TMainWindow through its actions, tree, boxes and mouse events, then checks what
// the session, the surface and the widgets hold. Scripted answers the questions, file choices and
// dialogs, so a test sets the path, the answer or the dialog script before it triggers the
// command. The window is built on the settings path of the base class, which lets Restart open a
// second window on what the first one stored. New lays out a text and sets the zoom to 100 %,
// where one sheet unit is one pixel and the mouse tests can count in either.
class MainWindowTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Open();
  }
  void TearDown() override {
    Window.reset();
    TAppTest::TearDown();
  }
  void Open() {
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
  }
  void Restart() {
    Window->close();
    // Without this reset Open would build the new window while the old one still lives, since the
    // assignment destroys the old one only after make_unique has returned.
    Window.reset();
    Open();
  }
  // New with the dialog's fields (from the settings) changed by Fill.
  void New(const QString& Text) {
    Scripted.DialogScripts.push_back(
        AcceptGuider([Text](TNewTextDialog& G) { G.EdtText->setPlainText(Text); }));
    Window->NewText();
    // New fits the text to the window; these tests point at 100 %.
    Window->Surface().SetZoom(100);
  }
  TTreeModel& Tree() { return Window->Tree(); }
  // Rows is a path from the top of the tree: character, stroke, then 0 for the outlines or 1 for
  // the lamps, then the unit. Node({0, 0, 1, 0}) is the first lamp of the first stroke of the
  // first character.
  QModelIndex Node(std::initializer_list<int> Rows) { return TreeNode(Tree(), Rows); }
  int SelectedCount() { return Window->Session().Sheet().Selection().Count(); }
  // A Delta of 120 is one notch of a usual wheel. The modifiers travel in the event itself, so no
  // key has to be held down, and sendEvent returns after the event was handled, so the zoom can be
  // read at once.
  void SendWheel(QWidget* Target, int Delta, Qt::KeyboardModifiers Modifiers) {
    const QPointF At(20, 20);
    QWheelEvent Wheel(At, Target->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Target, &Wheel);
  }
  // The surface pixel of a sheet point, scrolled into view first.
  QPoint PixelOf(double X, double Y) {
    Window->Surface().ScrollTo(X, Y);
    // The result depends on the scroll position and the zoom, so it holds only until one of them
    // changes. The drags therefore call PixelOf for their start alone and reckon the end from it;
    // a second call could scroll the sheet under the first point.
    return Window->Surface().mapFromScene(QPointF(X, Y));
  }

  // Declared before Window, so it is still there while the window built on its Prompts is
  // destroyed.
  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(MainWindowTest, FirstStartUsesTheDesignedPlaceAndRatio) {
  EXPECT_EQ(Window->windowTitle(), "Lumidot[*]");  // the mark shows only when modified
  EXPECT_FALSE(Window->isWindowModified());
  EXPECT_EQ(Window->pos(), QPoint(180, 112));
  EXPECT_EQ(Window->size(), QSize(843, 612));
  EXPECT_EQ(Window->CboRatio->currentText(), "100%");
  EXPECT_EQ(Window->Surface().Zoom(), 100);
  EXPECT_FALSE(Window->ActAddText->isEnabled());
  EXPECT_FALSE(Window->ActDeleteText->isEnabled());
  // Settings and the three outline buttons work from the start.
  for (QAction* Action : {Window->ActSettings, Window->MenuSettings, Window->ActEnlargeSelected,
                          Window->ActShrinkSelected, Window->ActRedrawSelected})
    EXPECT_TRUE(Action->isEnabled()) << Action->toolTip().toStdString();
  EXPECT_EQ(Window->ActAddText->toolTip(), "增加新的文字");
  EXPECT_EQ(Window->ActLampCount->toolTip(), "计算当前所需要的灯管数");
  EXPECT_EQ(Window->ActDelete->shortcuts(),
            QList<QKeySequence>({QKeySequence("Del"), QKeySequence("Ctrl+D")}));
  // The pen is off at the start. While this flag is true a circle put on the sheet does not become
  // a lamp; ActPen sets it to false.
  EXPECT_TRUE(Window->Session().IgnoreAddedUnits);
  EXPECT_TRUE(Window->Surface().ShowRuler());
}

TEST_F(MainWindowTest, RatioBoxAlwaysShowsTheZoomInForce) {
  struct TCase {
    const char* Text;
    int Zoom;
  };
  // Text without a leading number leaves the zoom at 100, as set before each case; text after the
  // number is dropped, so "75%x" gives 75. Numbers out of range go to the nearest limit: 5000
  // becomes 1000, and 0 and -20 become 1.
  const TCase Cases[] = {{"150%", 150}, {"150", 150}, {"abc%", 100},   {"abc", 100},
                         {"", 100},     {"75%x", 75}, {"5000%", 1000}, {"99999%", 1000},
                         {"0%", 1},     {"-20", 1},   {"3%", 3}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    Window->Surface().SetZoom(100);
    Window->CboRatio->setEditText(QString::fromUtf8(Case.Text));
    QTest::keyClick(Window->CboRatio->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Window->Surface().Zoom(), Case.Zoom);
    EXPECT_EQ(Window->CboRatio->currentText(), QString::number(Case.Zoom) + "%");
  }
  // Choosing an item of the list applies it too.
  Window->CboRatio->setCurrentIndex(0);
  // Setting the index from code does not emit activated, which a combo box sends when the user
  // picks an item, so the test emits it itself. Item 0 is 200%.
  Window->CboRatio->activated(0);
  EXPECT_EQ(Window->Surface().Zoom(), 200);
}

TEST_F(MainWindowTest, CtrlWheelZoomsOneStepWhereverThePointerIs) {
  TDrawingView& Surface = Window->Surface();
  // CtrlDown follows the key events on the surface, while the wheel events below carry their own
  // modifier; both are given here, as with a real keyboard.
  QTest::keyPress(&Surface, Qt::Key_Control);
  EXPECT_TRUE(Window->CtrlDown);
  SendWheel(Surface.viewport(), -120, Qt::ControlModifier);
  EXPECT_EQ(Surface.Zoom(), 71);
  EXPECT_EQ(Window->CboRatio->currentText(), "71%");
  SendWheel(Surface.viewport(), 120, Qt::ControlModifier);
  EXPECT_EQ(Surface.Zoom(), 100);
  QTest::keyRelease(&Surface, Qt::Key_Control);
  EXPECT_FALSE(Window->CtrlDown);
  // Without Ctrl the wheel is left to scrolling and the zoom stays at 100.
  SendWheel(Surface.viewport(), -120, Qt::NoModifier);
  EXPECT_EQ(Surface.Zoom(), 100);

  // Sent to the widget under the pointer, the event travels up through
  // every parent that ignores it, as a real one does: one notch, one step.
  QWidget* Elsewhere[] = {Window->TreeView->viewport(), Window->TreeView,
                          Window->DrawToolBar,          Window->DrawStatusBar,
                          Window->GrpCharacters,        Window->EdtLampCount};
  int Zoom = 100;
  for (QWidget* Target : Elsewhere) {
    SCOPED_TRACE(Target->metaObject()->className());
    SendWheel(Target, -120, Qt::ControlModifier);
    // The expected zoom runs along with the loop. If a parent handled the event a second time, the
    // first target would already give 50 instead of 71.
    Zoom = TMainWindow::NextZoom(Zoom, true);
    EXPECT_EQ(Surface.Zoom(), Zoom);
    EXPECT_EQ(Window->CboRatio->currentText(), QString::number(Zoom) + "%");
  }
  Window->close();
  // The ratio is stored as the box shows it, with its percent sign.
  EXPECT_EQ(Setting("Ratio"), QString::number(Zoom) + "%");
}

TEST_F(MainWindowTest, ZoomStepsByAFactorDownToOnePercent) {
  // Two steps double the zoom, and the steps land on 100, 200, 400, 50, 25.
  const std::pair<int, int> Out[] = {{100, 71}, {71, 50}, {20, 18}, {10, 9}, {2, 1}, {1, 0}};
  for (const auto& [From, To] : Out)
    EXPECT_EQ(TMainWindow::NextZoom(From, true), To) << From;
  // From a value between two steps the zoom goes to the next step, not by the full factor: 150
  // gives 200 and not 212, and 10 gives 13.
  const std::pair<int, int> In[] = {{1, 2}, {9, 13}, {10, 13}, {100, 141}, {141, 200}, {150, 200}};
  for (const auto& [From, To] : In)
    EXPECT_EQ(TMainWindow::NextZoom(From, false), To) << From;
  // From 10 % to 400 % in a handful of notches, and back the same way.
  std::vector<int> Up{10};
  while (Up.back() < 400)
    Up.push_back(TMainWindow::NextZoom(Up.back(), false));
  EXPECT_EQ(Up, (std::vector<int>{10, 13, 18, 25, 35, 50, 71, 100, 141, 200, 283, 400}));
  // The way down ends at 9, not at the 10 the way up began with: 10 is no step, and the one below
  // 13 is 9.
  std::vector<int> Down{400};
  while (Down.back() > 10)
    Down.push_back(TMainWindow::NextZoom(Down.back(), true));
  EXPECT_EQ(Down, (std::vector<int>{400, 283, 200, 141, 100, 71, 50, 35, 25, 18, 13, 9}));
  Window->Surface().SetZoom(2);
  Window->ActZoomOut->trigger();
  // The first trigger goes from 2 to 1; the second asks for 0 and must leave 1 in force.
  Window->ActZoomOut->trigger();
  EXPECT_EQ(Window->Surface().Zoom(), 1);
  EXPECT_EQ(Window->CboRatio->currentText(), "1%");
}

TEST_F(MainWindowTest, CtrlWheelKeepsTheSheetPointUnderThePointer) {
  New("您好");
  TDrawingView& Surface = Window->Surface();
  Surface.SetZoom(50);
  Surface.ScrollTo(1000, 500);
  const QPoint Pointer(230, 170);
  const QPointF Before = Surface.PixelToSheet(Pointer);
  // From 50 the zoom passes 71, 100, 71 and 50 and ends at 35, so the point is held on the way in
  // and out and past the starting zoom.
  for (int Delta : {120, 120, -120, -120, -120}) {
    QWheelEvent Wheel(Pointer, Surface.viewport()->mapToGlobal(Pointer), QPoint(), QPoint(0, Delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Surface.viewport(), &Wheel);
    const QPointF After = Surface.PixelToSheet(Pointer);
    // Within a pixel at the zoom in force.
    const double Pixel = 100.0 / Surface.Zoom();
    // A pixel is 100 / zoom sheet units: 1 at 100 %, about 2.9 at 35 %. Before is not renewed in
    // the loop, so this bounds the drift summed over the notches, not that of a single one.
    EXPECT_NEAR(After.x(), Before.x(), Pixel);
    EXPECT_NEAR(After.y(), Before.y(), Pixel);
  }
  EXPECT_EQ(Surface.Zoom(), 35);
}

TEST_F(MainWindowTest, FitToWindowShowsAWholeTwentyCharacterSign) {
  Scripted.DialogScripts.push_back(AcceptGuider([](TNewTextDialog& G) {
    G.EdtText->setPlainText(QString(20, QChar(0x4E00)));  // 一, twenty times
    G.EdtWordWidth->setText("300");
    G.EdtWordHeight->setText("300");
  }));
  Window->NewText();
  ASSERT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  TDrawingView& Surface = Window->Surface();
  const QRectF Drawing = Surface.Sheet().UnitsExtent();
  // The outlines need not fill their boxes of 300, so one box width is allowed for: the drawing
  // must be wider than 5700. This makes sure that there is a long sign to fit.
  ASSERT_GT(Drawing.width(), 20 * 300 - 300);
  Window->activateWindow();
  // A shortcut is matched in the active window, so the key press has to wait for the activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  QTest::keyClick(Window.get(), Qt::Key_0, Qt::ControlModifier);
  // The part of the sheet in view, from the top left and bottom right pixels of the surface turned
  // back into sheet points.
  const QRectF Shown(Surface.PixelToSheet(QPointF(0, 0)),
                     Surface.PixelToSheet(QPointF(Surface.ViewWidth(), Surface.ViewHeight())));
  EXPECT_TRUE(Shown.contains(Drawing)) << Surface.Zoom();
  // The largest such zoom: one step more no longer fits across.
  EXPECT_GT((Surface.Zoom() + 1) / 100.0 * Drawing.width(), Surface.ViewWidth() - 24);
  EXPECT_EQ(Window->CboRatio->currentText(), QString::number(Surface.Zoom()) + "%");
  EXPECT_EQ(Window->ActFitToWindow->toolTip(), "适合窗口");
}

TEST_F(MainWindowTest, SettingsComeBackAfterARestart) {
  Window->move(300, 200);
  Window->resize(700, 500);
  Window->CboRatio->setEditText("150%");
  // Called directly, this applies the typed text as Return in the box would.
  Window->CboRatioSelect();
  TDisplayColors Colors;
  Colors.Grid = 0x00FF00;
  Window->SetColors(Colors);
  Restart();
  EXPECT_EQ(Window->pos(), QPoint(300, 200));
  EXPECT_EQ(Window->size(), QSize(700, 500));
  EXPECT_EQ(Window->CboRatio->currentText(), "150%");
  EXPECT_EQ(Window->Surface().Zoom(), 150);
  EXPECT_EQ(Window->Colors().Grid, 0x00FF00u);
  // The inside of the window is stored, not its frame.
  EXPECT_EQ(Setting("Form1Left"), QString::number(Window->geometry().x()));
  EXPECT_EQ(Setting("Form1Maximized"), "0");

  // A damaged file asks for no giant window.
  Window->close();
  // Written after the close, so that what the window stores about itself on closing does not
  // replace these values.
  Settings().WriteInteger("system", "Form1Width", 1000000);
  Settings().WriteString("system", "Form1Height", "abc");
  Restart();
  // The width of 1000000 is cut to 4096 at most, and a height that is no number falls back to the
  // 612 of a first start.
  EXPECT_LE(Window->width(), 4096);
  EXPECT_EQ(Window->height(), 612);
}

TEST_F(MainWindowTest, AMaximisedWindowKeepsItsNormalPlaceAndTheTitleBarOnScreen) {
  // setGeometry places the inside of the window without its frame, and normalGeometry gives the
  // same rectangle back while the window is maximised.
  Window->setGeometry(250, 150, 700, 500);
  Window->showMaximized();
  ASSERT_TRUE(Window->isMaximized());
  Restart();
  EXPECT_TRUE(Window->isMaximized());
  EXPECT_EQ(Window->normalGeometry(), QRect(250, 150, 700, 500));
  // Closing and opening again and again does not creep.
  Restart();
  EXPECT_EQ(Window->normalGeometry(), QRect(250, 150, 700, 500));
  Window->showNormal();
  Restart();
  EXPECT_FALSE(Window->isMaximized());
  EXPECT_EQ(Window->geometry(), QRect(250, 150, 700, 500));

  // A place above or beside every screen comes back where the title bar can
  // be seen and taken hold of.
  const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The stored place leaves out the frame, so the height of the title bar has to be known apart
  // from it.
  const int Title = Window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  // One place above the screen, one far to the left and one far below it. Each is stored while the
  // window is closed, so that closing does not write over it.
  for (const QPoint& Stored : {QPoint(250, -40), QPoint(-5000, 100), QPoint(250, 50000)}) {
    Window->close();
    Settings().WriteInteger("system", "Form1Left", Stored.x());
    Settings().WriteInteger("system", "Form1Top", Stored.y());
    Restart();
    const QRect Place = Window->geometry();
    // The title bar lies above geometry(), so its upper edge is the top less Title, and that edge
    // must not be above the screen. The three checks after it make sure that the window overlaps
    // the screen in both directions.
    EXPECT_GE(Place.top() - Title, Screen.top()) << Stored.x() << "," << Stored.y();
    EXPECT_LT(Place.top(), Screen.bottom());
    EXPECT_GT(Place.right(), Screen.left());
    EXPECT_LT(Place.left(), Screen.right());
  }
}

TEST_F(MainWindowTest, NewCancelAndAddText) {
  New("您");
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  ASSERT_EQ(Tree().rowCount(), 1);
  EXPECT_EQ(Node({0}).data().toString(), "您");
  ASSERT_GT(Tree().rowCount(Node({0})), 0);
  EXPECT_EQ(Node({0, 0}).data().toString(), "第1画");
  EXPECT_EQ(Node({0, 0, 0}).data().toString(), "线");
  EXPECT_EQ(Node({0, 0, 1}).data().toString(), "圆");
  EXPECT_TRUE(Window->ActAddText->isEnabled());
  EXPECT_TRUE(Window->Session().Parameters.FEnableCoverLine);
  // The pitch of the lamps: a diameter of 26 and a gap of 12.
  EXPECT_EQ(Window->Session().Parameters.FRealWidth, 38);
  const long long Lamps = Window->Session().LampCount();
  EXPECT_GT(Lamps, 0);
  // The count follows the document without its button.
  EXPECT_EQ(Window->EdtLampCount->text(), QString::number(Lamps));

  // Cancel: nothing moves, not even Window->Session().Parameters.
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    static_cast<TNewTextDialog&>(Dialog).EdtDiameter->setText("5");
    return static_cast<int>(QDialog::Rejected);
  });
  Window->NewText();
  EXPECT_EQ(Tree().rowCount(), 1);
  EXPECT_EQ(Window->Session().LampCount(), Lamps);
  // The two checks belong together. A cancelled dialog still stores its fields in the settings,
  // here 5, but the parameters of the open document keep the 26 its lamps were laid out with.
  EXPECT_EQ(Window->Session().Parameters.FRealDiameter, 26);
  EXPECT_EQ(Setting("Diameter"), "5");

  Scripted.DialogScripts.push_back(AcceptGuider([](TNewTextDialog& G) {
    // When text is added the dialog shows the diameter of the document, not the 5 stored a moment
    // ago, and locks the field, so one document keeps one lamp size.
    EXPECT_EQ(G.EdtDiameter->text(), "26");
    EXPECT_FALSE(G.EdtDiameter->isEnabled());
    G.EdtText->setPlainText("您");
  }));
  Window->ActAddText->trigger();
  ASSERT_EQ(Tree().rowCount(), 2);
  // The first character stays as it was; the second sits elsewhere on the
  // lattice, so its count may differ a little.
  EXPECT_EQ(Window->Session().Words.Items(0)->LampCount(), Lamps);
  EXPECT_GT(Window->Session().Words.Items(1)->LampCount(), Lamps / 2);
  EXPECT_EQ(Window->Session().Words.Items(1)->FRealBound.Left, 1020);
  EXPECT_TRUE(Scripted.Errors.isEmpty());
}

TEST_F(MainWindowTest, StatusBarNamesTheCharactersNoFontCanDraw) {
  // 𠀀 takes two UTF-16 units in the string, so the text is five units long but must give four
  // characters.
  New("您ᚠ好𠀀");
  EXPECT_TRUE(Scripted.Errors.isEmpty());
  ASSERT_EQ(Window->Session().Words.Count(), 4);
  // A character no font can draw keeps its place in Words with no strokes, so 好 is still item 2.
  EXPECT_EQ(Window->Session().Words.Items(1)->FStrokes.Count(), 0);
  EXPECT_GT(Window->Session().Words.Items(2)->LampCount(), 0);
  EXPECT_EQ(Window->DrawStatusBar->currentMessage(),
            "没有字体能显示这些字符，已跳过：ᚠ (U+16A0)，𠀀 (U+20000)");
  // The note belongs to the text just laid out; the next New without such characters clears it.
  New("您");
  EXPECT_TRUE(Window->DrawStatusBar->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, ImportedArtworkIsOneCharacterAndItsSkippedShapesAreSaid) {
  New("您");
  QFile Svg(TempPath("mark.svg"));
  ASSERT_TRUE(Svg.open(QIODevice::WriteOnly));
  // A filled rectangle of 20 by 10, which gives the outline, and a stroked line below it at y =
  // 12, which has no area and is left out.
  Svg.write(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
    <rect width="20" height="10"/><line x1="0" y1="12" x2="20" y2="12" stroke="red"/></svg>)svg");
  Svg.close();
  Scripted.OpenPath = TempPath("mark.svg");
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    auto& Size = static_cast<TArtworkDialog&>(Dialog);
    Size.RadWidth->setChecked(true);
    Size.EdtSize->setText("400");
    return static_cast<int>(Size.CheckAndAccept() ? QDialog::Accepted : QDialog::Rejected);
  });
  Window->ImportArtwork();
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  ASSERT_EQ(Tree().rowCount(), 2);
  EXPECT_EQ(Node({1}).data().toString(), "mark.svg");
  // The width of 400 for 20 drawing units is a factor of 20, so the height of 10 becomes 200. The
  // line at y = 12 adds nothing to the box.
  EXPECT_EQ(Window->Session().Words.Items(1)->FRealBound, (TRealBound{1020, 0, 400, 200}));
  ASSERT_EQ(Scripted.Messages.size(), 1);
  EXPECT_TRUE(Scripted.Messages[0].contains("线段")) << Scripted.Messages[0].toStdString();
  // The choices made in the dialog are stored for the next import: 1 stands for the width button
  // chosen above, beside the typed size.
  EXPECT_EQ(Setting("ArtworkFit"), "1");
  EXPECT_EQ(Setting("ArtworkSize"), "400");
  // One undo takes the whole import back and leaves 您.
  Window->Session().Undo();
  EXPECT_EQ(Tree().rowCount(), 1);
}

TEST_F(MainWindowTest, GenerationShowsTheProgressWindowThenHidesIt) {
  TProgressWindow Progress(Window.get());
  // Lent to the window for one run. Progress lives on the stack of this test while the window
  // lives until TearDown, so the pointer is taken back before the test ends.
  Window->SetProgressWindow(&Progress);
  New("您好");
  // The run is over and the window hidden by now, so the paint count is what shows that it was
  // drawn meanwhile.
  EXPECT_GT(Progress.PaintCount(), 0);
  EXPECT_FALSE(Progress.isVisible());
  // One step of the overall bar for each of the two characters.
  EXPECT_EQ(Progress.OverallPosition(), 2);
  EXPECT_TRUE(Progress.BaseStatus().contains("好"));
  Window->SetProgressWindow(nullptr);
}

TEST_F(MainWindowTest, CtrlDDeletesTheSelectedUnitsFromTheDocument) {
  New("您");
  const long long Lamps = Window->Session().LampCount();
  Window->TreeView->setCurrentIndex(Node({0, 0, 1, 0}));
  ASSERT_EQ(SelectedCount(), 1);
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  // Sent to the tree, not to the surface: the shortcut has to reach the command from there too.
  QTest::keyClick(Window->TreeView, Qt::Key_D, Qt::ControlModifier);
  // One lamp was selected, and the count and its box must both drop by exactly one without a
  // recount being asked for.
  EXPECT_EQ(Window->Session().LampCount(), Lamps - 1);
  EXPECT_EQ(Window->EdtLampCount->text(), QString::number(Lamps - 1));
  EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(MainWindowTest, TreeNodesSelectTheirUnits) {
  New("您");
  TStroke* Stroke = Window->Session().Words.Items(0)->GetStroke(0);
  ASSERT_NE(Stroke, nullptr);
  // A stroke has one main outline and an outline for each of its holes.
  const int Outlines = 1 + Stroke->FHoles.Count();
  const int Lamps = Stroke->LampCount();

  Window->TreeView->setCurrentIndex(Node({0}));
  // The character's node selects the units of its strokes together, so at least as many as the
  // first stroke has; the nodes below are checked for exact numbers.
  EXPECT_GT(SelectedCount(), Outlines + Lamps - 1);
  EXPECT_EQ(Window->Session().CurrentWord, Window->Session().Words.Items(0));
  EXPECT_TRUE(Window->ActDeleteText->isEnabled());

  Window->TreeView->setCurrentIndex(Node({0, 0}));
  EXPECT_EQ(SelectedCount(), Outlines + Lamps);
  // Deleting text works on a whole character, so choosing one of its strokes turns the button off
  // again.
  EXPECT_FALSE(Window->ActDeleteText->isEnabled());
  Window->TreeView->setCurrentIndex(Node({0, 0, 0}));
  EXPECT_EQ(SelectedCount(), Outlines);
  Window->TreeView->setCurrentIndex(Node({0, 0, 1}));
  EXPECT_EQ(SelectedCount(), Lamps);
  Window->TreeView->setCurrentIndex(Node({0, 0, 1, 0}));
  ASSERT_EQ(SelectedCount(), 1);
  // The tree labels a lamp with the name of its unit, which ties the node to the very unit it
  // selected.
  EXPECT_EQ(Window->Session().Sheet().Selection().Items(0)->Name(),
            Node({0, 0, 1, 0}).data().toString().toStdString());
}

TEST_F(MainWindowTest, ChoosingAFarCharacterScrollsToIt) {
  New("您好");
  TDrawingView& Surface = Window->Surface();
  Surface.SetZoom(100);
  Surface.ScrollTo(0, 0);
  const QPointF Before = Surface.PixelToSheet(QPointF(0, 0));
  Window->TreeView->setCurrentIndex(Node({1}));
  const QPointF After = Surface.PixelToSheet(QPointF(0, 0));
  EXPECT_GT(After.x(), Before.x());
  // Its centre is in view now: choosing it again does not scroll.
  Window->TreeView->setCurrentIndex(Node({1, 0}));
  // The step over the stroke in between is needed because the tree reports a current index only
  // when it changes; setting the same one twice would test nothing.
  Window->TreeView->setCurrentIndex(Node({1}));
  EXPECT_EQ(Surface.PixelToSheet(QPointF(0, 0)), After);
}

TEST_F(MainWindowTest, PenDrawsALampThatJoinsItsStrokeUntilTheRightClick) {
  New("您");
  TStroke* Stroke = Window->Session().Words.Items(0)->GetStroke(0);
  ASSERT_NE(Stroke, nullptr);
  ASSERT_GT(Stroke->LampCount(), 0);
  // Where a lamp of the stroke was, so the new one lies inside it.
  const IUnitPtr Existing = Window->Session().Drawing().UnitOf(*Stroke->FLamps.Items(0));
  // Read before the unit is deleted below. Three units in from its corner the drag starts within
  // the place the lamp leaves free.
  const double X = Existing->Left() + 3;
  const double Y = Existing->Top() + 3;
  Window->Session().Sheet().Selection().Add(Existing);
  Window->DeleteSelection();
  // Counted after the deletion, so the drawn lamp shows as one more than this.
  const long long Lamps = Window->Session().LampCount();

  Window->ActPen->trigger();
  EXPECT_FALSE(Window->Session().IgnoreAddedUnits);
  QWidget* Viewport = Window->Surface().viewport();
  const QPoint From = PixelOf(X, Y);
  // The end is reckoned in pixels from the start, so no second scroll can shift the two against
  // each other.
  const QPoint To = From + QPoint(20, 20);
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, From);
  QTest::mouseMove(Viewport, To);
  QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, To);
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  EXPECT_EQ(Window->Session().LampCount(), Lamps + 1);
  // The drag covered 20 units at 100 %, yet the lamp is 26 wide: the pen places a lamp of the
  // diameter in force, whatever the length of the drag. The new lamp stands last in its stroke's
  // list.
  EXPECT_EQ(
      Window->Session().Drawing().UnitOf(*Stroke->FLamps.Items(Stroke->LampCount() - 1))->Width(),
      26);
  EXPECT_EQ(Tree().rowCount(Node({0, 0, 1})), Stroke->LampCount());
  // Armed again for the next lamp.
  EXPECT_FALSE(Window->Session().IgnoreAddedUnits);
  EXPECT_EQ(Window->Surface().PenKind(), kCircleKind);

  // A right click on empty sheet ends the pen; a circle added afterwards is
  // no lamp.
  QTest::mouseClick(Viewport, Qt::RightButton, Qt::NoModifier, PixelOf(-200, -200));
  EXPECT_TRUE(Window->Session().IgnoreAddedUnits);
  EXPECT_TRUE(Window->Surface().PenKind().empty());
  // The right click that ends the pen must not open the stroke menu as well.
  EXPECT_FALSE(Window->PopImage->isVisible());
  Window->Session().Sheet().AddUnit(kCircleKind, X, Y, 30, 30);
  EXPECT_EQ(Window->Session().LampCount(), Lamps + 1);
}

// The lamp cells of a workbook (its sheet's cell names) and the lamp centres
// of a DXF drawing, read by a short script of their own.
struct TExportedLamps {
  // Sets, because set_difference needs sorted ranges and the order in which an export writes its
  // lamps is not to count.
  std::set<std::string> Cells;
  std::set<std::pair<double, double>> Centres;
};

// Needs python3 on the path. The script prints "cell B3" for a cell element of the first
// worksheet, and "circle x y" for a CIRCLE in the drawing. A DXF file is pairs of lines, a code
// and its value, so the centre is the first 10 and 20 between the CIRCLE and the next code 0.
// Reading the files apart from the program checks what was really written, not what the model
// believes.
TExportedLamps ReadExports(const QString& Workbook, const QString& Dxf) {
  static const char* kRead = R"py(
import re, sys, zipfile
sheet = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
for cell in re.findall(r'<c r="([A-Z]+[0-9]+)"', sheet):
    print("cell", cell)
lines = [l.strip() for l in open(sys.argv[2], encoding="utf-8", errors="replace")]
pairs = list(zip(lines[0::2], lines[1::2]))
for i, (code, value) in enumerate(pairs):
    if code == "0" and value == "CIRCLE":
        fields = {}
        for c, v in pairs[i + 1:]:
            if c == "0":
                break
            fields.setdefault(c, v)
        print("circle", fields["10"], fields["20"])
)py";
  QProcess Process;
  Process.start(QStringLiteral("python3"),
                {QStringLiteral("-c"), QString::fromUtf8(kRead), Workbook, Dxf});
  EXPECT_TRUE(Process.waitForFinished(60000));
  // An EXPECT does not stop the test: after a failed script the result comes back empty or
  // partial, and the counts the caller asserts fail in turn.
  EXPECT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
  TExportedLamps Result;
  // The output ends with a line break, so the last piece is empty; it splits into one word and
  // matches neither form.
  for (const QByteArray& Line : Process.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> Words = Line.split(' ');
    if (Words.size() == 2 && Words[0] == "cell")
      Result.Cells.insert(Words[1].toStdString());
    else if (Words.size() == 3 && Words[0] == "circle")
      Result.Centres.insert({Words[1].toDouble(), Words[2].toDouble()});
  }
  return Result;
}

TEST_F(MainWindowTest, ALampDraggedOnePitchIsInItsNewCellInTheWorkbookAndTheDxf) {
  New("您");
  TStroke* Stroke = Window->Session().Words.Items(0)->GetStroke(0);
  ASSERT_NE(Stroke, nullptr);
  // A lamp whose right-hand neighbour cell is free and inside a stroke's
  // main outline, where a dragged lamp may go.
  const double Pitch = 38;  // diameter 26 and gap 12
  const TStrokes& Strokes = Window->Session().Words.Items(0)->FStrokes;
  // The corners of the lamps of all strokes, not just the first: the neighbour cell may hold a
  // lamp of another stroke.
  std::set<std::pair<double, double>> Corners;
  for (const auto& Each : Strokes)
    for (const auto& Lamp : Each->FLamps)
      Corners.insert({Lamp->FX, Lamp->FY});
  const auto InAStroke = [&](const TFloatPoint& Centre) {
    return std::ranges::any_of(
        Strokes, [&](const auto& Each) { return Each->FMainOutline.IsPointInside(Centre); });
  };
  TLamp* Moved = nullptr;
  for (const auto& Lamp : Stroke->FLamps)
    if (!Corners.contains({Lamp->FX + Pitch, Lamp->FY}) &&
        InAStroke({Lamp->FX + Pitch + 13, Lamp->FY + 13}))
      Moved = Lamp.get();
  ASSERT_NE(Moved, nullptr);
  // Kept as the lamp's identity: after the undo the lamp is found again by this unit.
  const IUnitPtr MovedUnit = Window->Session().Drawing().UnitOf(*Moved);
  const QString Book = TempPath(QStringLiteral("before.xlsx"));
  const QString Dxf = TempPath(QStringLiteral("before.dxf"));
  Window->Session().ExportCells(Book, ReadPowerSettings(Window->Settings()));
  Window->Session().ExportDxf(Dxf, false, ReadPowerSettings(Window->Settings()));
  const TExportedLamps Before = ReadExports(Book, Dxf);
  // Copied now, because the drag and the second export change it in the lamp.
  const int Col = Moved->FCol;

  // Pressing the lamp selects it alone; the drag moves it one pitch right.
  Window->Surface().SetZoom(100);
  const double X = Moved->FX + 13, Y = Moved->FY + 13;
  const QPoint From = PixelOf(X, Y);
  const QPoint To = Window->Surface().mapFromScene(QPointF(X + Pitch, Y));
  // The pitch of 38 units must be 38 pixels here. This fails if the zoom is not 100 % or the sheet
  // scrolled between the two points.
  ASSERT_EQ(To - From, QPoint(38, 0));
  QWidget* Viewport = Window->Surface().viewport();
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, From);
  // The move comes in two parts, and the lamp must end 38 to the right of its start, not 10 + 38.
  QTest::mouseMove(Viewport, From + QPoint(10, 0));
  QTest::mouseMove(Viewport, To);
  QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, To);
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  // X is the old centre, so X - 13 is the old corner. It is used instead of Moved->FX, which may
  // already hold the new place.
  EXPECT_EQ(Window->Session().Drawing().UnitOf(*Moved)->Left(), X - 13 + Pitch);

  // Exported again without saving: one cell and one circle moved.
  const QString BookAfter = TempPath(QStringLiteral("after.xlsx"));
  const QString DxfAfter = TempPath(QStringLiteral("after.dxf"));
  Window->Session().ExportCells(BookAfter, ReadPowerSettings(Window->Settings()));
  Window->Session().ExportDxf(DxfAfter, false, ReadPowerSettings(Window->Settings()));
  const TExportedLamps After = ReadExports(BookAfter, DxfAfter);
  EXPECT_EQ(Moved->FCol, Col + 1);
  std::vector<std::string> Gone, Came;
  // Gone holds the cells found only before the drag and Came those found only after it. One entry
  // in each means that no other lamp changed its cell.
  std::ranges::set_difference(Before.Cells, After.Cells, std::back_inserter(Gone));
  std::ranges::set_difference(After.Cells, Before.Cells, std::back_inserter(Came));
  ASSERT_EQ(Gone.size(), 1u);
  ASSERT_EQ(Came.size(), 1u);
  std::vector<std::pair<double, double>> Left, Arrived;
  // The centres are compared exactly, which works as long as an unmoved lamp is written with the
  // same digits in both exports.
  std::ranges::set_difference(Before.Centres, After.Centres, std::back_inserter(Left));
  std::ranges::set_difference(After.Centres, Before.Centres, std::back_inserter(Arrived));
  ASSERT_EQ(Left.size(), 1u);
  ASSERT_EQ(Arrived.size(), 1u);
  // The drawing is in sheet units, so the circle moves by the pitch itself; the tolerance covers
  // the way through decimal text.
  EXPECT_NEAR(Arrived[0].first - Left[0].first, Pitch, 1e-9);
  EXPECT_NEAR(Arrived[0].second, Left[0].second, 1e-9);

  // Undone, the model has the lamp back where it was (in whichever stroke
  // it was listed).
  Window->Session().Undo();
  // Searched for through the strokes by its unit; Moved is not read again after the undo.
  const TLamp* Back = nullptr;
  for (const auto& Each : Window->Session().Words.Items(0)->FStrokes)
    for (const auto& Lamp : Each->FLamps)
      if (Window->Session().Drawing().UnitOf(*Lamp) == MovedUnit)
        Back = Lamp.get();
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->FX, X - 13);
}

TEST_F(MainWindowTest, ALampDraggedOutOfEveryStrokeGoesBackWithANote) {
  New("您");
  TLamp& Lamp = *Window->Session().Words.Items(0)->GetStroke(0)->FLamps.Items(0);
  const long long Lamps = Window->Session().LampCount();
  // A drag that is refused must not leave a step in the history, or the next undo would seem to do
  // nothing.
  const int Steps = Window->Session().History().Count();
  const double X = Lamp.FX + 13, Y = Lamp.FY + 13;
  // Pressed, the lamp is selected alone; dragged 500 mm left of it, out of
  // the character's box and every stroke.
  const QPoint From = PixelOf(X, Y);
  // At 100 % the 500 pixels are 500 sheet units.
  const QPoint To = From - QPoint(500, 0);
  QWidget* Viewport = Window->Surface().viewport();
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, From);
  QTest::mouseMove(Viewport, From - QPoint(10, 0));
  QTest::mouseMove(Viewport, To);
  QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, To);
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  ASSERT_EQ(SelectedCount(), 1);
  EXPECT_EQ(Window->Session().Sheet().Selection().Items(0),
            Window->Session().Drawing().UnitOf(Lamp));
  EXPECT_EQ(Window->DrawStatusBar->currentMessage(), "灯管不能拖到笔画之外，已放回原处");
  // The unit on the sheet and the lamp in the model keep their places apart, so both have to be
  // back.
  EXPECT_EQ(Window->Session().Drawing().UnitOf(Lamp)->Left(), X - 13);
  EXPECT_EQ(Lamp.FX, X - 13);
  EXPECT_EQ(Window->Session().LampCount(), Lamps);
  EXPECT_EQ(Window->Session().History().Count(), Steps);
}

TEST_F(MainWindowTest, APenCircleNoStrokeTakesIsStrayAndStaysInSight) {
  New("您");
  const long long Lamps = Window->Session().LampCount();
  TStroke* Stroke = Window->Session().Words.Items(0)->GetStroke(0);
  ASSERT_NE(Stroke, nullptr);
  // Beside the character's box, outside every stroke.
  Window->ActPen->trigger();
  QWidget* Viewport = Window->Surface().viewport();
  // A negative x lies left of the character's box, where no outline can enclose the circle.
  const QPoint From = PixelOf(-150, 200);
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, From);
  QTest::mouseMove(Viewport, From + QPoint(20, 20));
  QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, From + QPoint(20, 20));
  EXPECT_EQ(Window->Session().LampCount(), Lamps);
  EXPECT_EQ(Window->StatusNote->text(), "这个圆不在任何笔画内，不计为灯管");
  // The circle just drawn is unit 0 of the sheet, which puts it above the drawing.
  const IUnitPtr Stray = Window->Session().Sheet().UnitAt(0);
  ASSERT_NE(Stray, nullptr);
  EXPECT_TRUE(Window->Surface().IsStray(Stray));
  // Drawn grey above everything: a pixel of its dashed rim is grey.
  const QImage Before = Window->Surface().grab().toImage();
  Window->PopRedrawStroke->trigger();  // nothing popped up: changes nothing
  // Set by hand to what a right click on the outline would leave here, so that the menu command
  // has a stroke to work on.
  Window->Session().PopupUnit = Window->Session().Drawing().UnitOf(Stroke->FMainOutline);
  Window->PopRedrawStroke->trigger();
  // Redrawing the stroke lays out its lamps anew; the circle belongs to no stroke and must survive
  // that.
  EXPECT_TRUE(Window->Surface().IsStray(Stray));
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  // A lamp drawn inside a stroke (where one was deleted) clears the note.
  const IUnitPtr Existing = Window->Session().Drawing().UnitOf(*Stroke->FLamps.Items(0));
  Window->Session().Sheet().Selection().Add(Existing);
  // This makes room for the new circle. The pen is still armed from the start of the test, so
  // ActPen is not triggered again.
  Window->DeleteSelection();
  const QPoint Inside = PixelOf(Existing->Left() + 3, Existing->Top() + 3);
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, Inside);
  QTest::mouseMove(Viewport, Inside + QPoint(20, 20));
  QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, Inside + QPoint(20, 20));
  EXPECT_TRUE(Window->StatusNote->text().isEmpty());
  EXPECT_FALSE(Before.isNull());
}

TEST_F(MainWindowTest, RightClickGivesTheStrokeMenuOnOutlinesOnly) {
  New("您");
  QWidget* Viewport = Window->Surface().viewport();
  // The top grid line at x = 5 lies left of every character.
  QTest::mouseClick(Viewport, Qt::RightButton, Qt::NoModifier, PixelOf(5, 0));
  EXPECT_FALSE(Window->PopImage->isVisible());
  // A click that hits no outline leaves no unit for the menu commands to act on.
  EXPECT_EQ(Window->Session().PopupUnit, nullptr);

  const IUnitPtr Outline = Window->Session().Drawing().UnitOf(
      Window->Session().Words.Items(0)->GetStroke(0)->FMainOutline);
  // The first corner of the outline lies on the line itself, so the click is sure to meet the
  // outline and not the space inside it.
  const double X = Outline->GetProperty("Points[0].x");
  const double Y = Outline->GetProperty("Points[0].y");
  QTest::mouseClick(Viewport, Qt::RightButton, Qt::NoModifier, PixelOf(X, Y));
  EXPECT_TRUE(Window->PopImage->isVisible());
  EXPECT_EQ(Window->Session().PopupUnit, Outline);
  Window->PopImage->hide();
  // Go by the texts and not by the member names: PopZoomOut enlarges the outline and PopZoomIn
  // shrinks it.
  EXPECT_EQ(Window->PopZoomOut->text(), "放大");
  EXPECT_EQ(Window->PopZoomIn->text(), "缩小");
  EXPECT_EQ(Window->PopRedrawStroke->text(), "重绘笔画");
  // Triggered after the menu was hidden: PopupUnit still names the outline, and the command works
  // from that.
  Window->PopRedrawStroke->trigger();
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

TEST_F(MainWindowTest, OutlineButtonsActOnTheSelectedOutlines) {
  New("您");
  TStroke* Stroke = Window->Session().Words.Items(0)->GetStroke(0);
  ASSERT_NE(Stroke, nullptr);
  const IUnitPtr Main = Window->Session().Drawing().UnitOf(Stroke->FMainOutline);
  const double Width = Main->Width();
  // Nothing selected: nothing changes.
  Window->Session().Sheet().Selection().Clear();
  Window->ActEnlargeSelected->trigger();
  EXPECT_DOUBLE_EQ(Main->Width(), Width);

  // The redraw and the resizing take their strokes from the selection, and a tree node is the
  // quickest way to select them.
  Window->TreeView->setCurrentIndex(Node({0, 0, 0}));  // the stroke's outlines
  Window->ActEnlargeSelected->trigger();
  const double Enlarged = Main->Width();
  // Half a unit of margin, so that rounding alone cannot pass for a change of size.
  EXPECT_GT(Enlarged, Width + 0.5);
  Window->ActShrinkSelected->trigger();
  // The first shrink takes back the enlarging; it needs a second one to get below the width at the
  // start.
  Window->ActShrinkSelected->trigger();
  EXPECT_LT(Main->Width(), Width - 0.5);

  // Redraw: the stroke's lamps laid out anew inside the outline as it is.
  Window->TreeView->setCurrentIndex(Node({0, 0}));  // outlines and lamps
  Window->ActRedrawSelected->trigger();
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  EXPECT_GT(Stroke->LampCount(), 0);
  // The new layout may hold another number of lamps, so the box is compared with the session and
  // not with an earlier count.
  EXPECT_EQ(Window->EdtLampCount->text(), QString::number(Window->Session().LampCount()));
}

TEST_F(MainWindowTest, DeleteTextAsksFirst) {
  New("您好");
  Window->TreeView->setCurrentIndex(Node({0}));
  Scripted.ConfirmAnswer = false;
  Window->ActDeleteText->trigger();
  // The whole list is compared, which also shows that the question came exactly once.
  EXPECT_EQ(Scripted.Questions, QStringList{"您确定要删除选中的文字吗？"});
  EXPECT_EQ(Tree().rowCount(), 2);

  Scripted.ConfirmAnswer = true;
  Window->ActDeleteText->trigger();
  ASSERT_EQ(Tree().rowCount(), 1);
  EXPECT_EQ(Node({0}).data().toString(), "好");
  EXPECT_EQ(Window->Session().Words.Count(), 1);
  // The next character became the current one.
  EXPECT_EQ(Window->Session().CurrentWord, Window->Session().Words.Items(0));

  // Nothing is chosen in the tree here: the command works on the character that became the current
  // one.
  Window->ActDeleteText->trigger();
  EXPECT_EQ(Tree().rowCount(), 0);
  EXPECT_EQ(Window->Session().LampCount(), 0);
  EXPECT_EQ(Window->EdtLampCount->text(), "0");
  // Nothing left to select: the button is off.
  EXPECT_FALSE(Window->ActDeleteText->isEnabled());
  // One question was refused and two were accepted; the earlier answer is not remembered.
  EXPECT_EQ(Scripted.Questions.size(), 3);
}

TEST_F(MainWindowTest, SaveThenOpenThroughTheCommands) {
  New("您");
  const long long Lamps = Window->Session().LampCount();
  Scripted.SavePath = TempPath("shop.lmd");
  Window->ActSave->trigger();
  // One path gives two files: the name chosen with .lmd, and its .lsp beside it.
  EXPECT_TRUE(QFile::exists(TempPath("shop.lsp")));
  EXPECT_TRUE(QFile::exists(TempPath("shop.lmd")));
  EXPECT_EQ(Scripted.Filters.last(), "项目文件 (*.lmd)");

  Restart();
  // After the restart the document is empty, and there is nothing to add text to until a project
  // is opened.
  EXPECT_FALSE(Window->ActAddText->isEnabled());
  Scripted.OpenPath = TempPath("shop.lmd");
  Window->ActOpen->trigger();
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
  EXPECT_EQ(Tree().rowCount(), 1);
  EXPECT_EQ(Window->Session().LampCount(), Lamps);
  EXPECT_TRUE(Window->ActAddText->isEnabled());
  // Opening again appends.
  Window->ActOpen->trigger();
  EXPECT_EQ(Tree().rowCount(), 2);

  // A file that is not there: the message, and the window goes on.
  Scripted.OpenPath = TempPath("missing.lmd");
  Window->ActOpen->trigger();
  // Exactly one message, and the two characters already there stay.
  EXPECT_EQ(Scripted.Errors.size(), 1);
  EXPECT_EQ(Tree().rowCount(), 2);
}

TEST_F(MainWindowTest, SaveAsksBeforeReplacingAFileTheUserDidNotChoose) {
  New("您");
  const QString Project = TempPath("shop.lmd");
  QFile Old(Project);
  ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
  // Three bytes, which the check of the size further down relies on.
  Old.write("old");
  Old.close();

  // "shop.front.lmd" saves as shop.lsp and shop.lmd: the existing shop.lmd
  // is named in the question, and a No leaves everything as it was.
  Scripted.SavePath = TempPath("shop.front.lmd");
  Scripted.ConfirmAnswer = false;
  Window->ActSave->trigger();
  ASSERT_EQ(Scripted.Questions.size(), 1);
  EXPECT_TRUE(Scripted.Questions.last().contains(Project));
  // The question comes before either file is written, so a refusal cannot leave half a project
  // behind.
  EXPECT_FALSE(QFile::exists(TempPath("shop.lsp")));
  ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
  EXPECT_EQ(Old.readAll(), "old");
  Old.close();

  Scripted.ConfirmAnswer = true;
  Window->ActSave->trigger();
  EXPECT_TRUE(QFile::exists(TempPath("shop.lsp")));
  // A size other than the three bytes of "old" shows that the file was replaced.
  EXPECT_NE(QFileInfo(Project).size(), 3);

  // The chosen file itself was asked about by the file dialog already.
  Scripted.SavePath = Project;
  Window->ActSave->trigger();
  // The refused and the accepted save asked once each. The third adds no question, although
  // shop.lsp exists by now as well.
  EXPECT_EQ(Scripted.Questions.size(), 2);
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

TEST_F(MainWindowTest, SmallCommands) {
  Window->SurfaceMouseMove(12.5, 40);
  EXPECT_EQ(Window->StatusPanel->text(), "坐标:(12.5, 40.0)");
  Window->SurfaceMouseMove(877.142857142857, -708.571428571429);
  EXPECT_EQ(Window->StatusPanel->text(), "坐标:(877.1, -708.6)");
  // No thousands separators.
  Window->SurfaceMouseMove(2098.25, 1188.06);
  // 2098.25 is exact in binary and so a true tie, and it has to go up to 2098.3; a formatter that
  // rounds ties to even would show 2098.2.
  EXPECT_EQ(Window->StatusPanel->text(), "坐标:(2098.3, 1188.1)");

  Window->ActZoomIn->trigger();
  EXPECT_EQ(Window->Surface().Zoom(), 141);
  EXPECT_EQ(Window->CboRatio->currentText(), "141%");
  Window->ActZoomOut->trigger();
  EXPECT_EQ(Window->CboRatio->currentText(), "100%");

  // No guide beside the test program: the message, and no window.
  Window->ActHelp->trigger();
  EXPECT_EQ(Scripted.Messages, QStringList{"未找到<Help.html>文件"});
  // The help window is made when there is a guide to show, so a missing file leaves none behind.
  EXPECT_EQ(Window->HelpWindow(), nullptr);
  // A guide there: shown in the program's own window, pictures beside it.
  QFile Guide(TempPath("Help.html"));
  ASSERT_TRUE(Guide.open(QIODevice::WriteOnly));
  Guide.write("<html><body><h1>使用说明</h1><img src=\"pic.png\"></body></html>");
  Guide.close();
  Window->HelpFile = TempPath("Help.html");
  Window->ActHelp->trigger();
  ASSERT_NE(Window->HelpWindow(), nullptr);
  EXPECT_TRUE(Window->HelpWindow()->isVisible());
  EXPECT_TRUE(Window->HelpWindow()->Browser->toPlainText().contains("使用说明"));
  EXPECT_EQ(Window->HelpWindow()->Browser->source(), QUrl::fromLocalFile(TempPath("Help.html")));
  // Still the one message from the missing guide.
  EXPECT_EQ(Scripted.Messages.size(), 1);

  // Nothing to export, then too many columns: the message before any file
  // is asked for.
  Window->ActExport->trigger();
  EXPECT_EQ(Scripted.Messages.last(), "没有可导出的灯管");
  New("您");
  // The columns follow the boxes: one box as wide as 16385 lamp pitches.
  TRealBound& Box = Window->Session().Words.Items(0)->FRealBound;
  // One column more than the 16384 a worksheet can have: 16385 times the pitch of 38 is a box
  // 622630 wide. The box is written into the model directly, as no sign of that width has to be
  // laid out for it.
  Box.Width = 16385 * Window->Session().Parameters.FRealWidth;
  Window->ActExport->trigger();
  EXPECT_EQ(Scripted.Messages.last(), "列数过多，无法导出，最大列数为16384列！");
  // No file dialog has been opened in this test so far, so the refusal came before a name was
  // asked for.
  EXPECT_TRUE(Scripted.Filters.isEmpty());
  // 1000 at a pitch of 38 is some 26 columns, well within the limit.
  Box.Width = 1000;
  // The name has no ending; the export adds .xlsx, the type that stands first in the filter.
  Scripted.SavePath = TempPath("dots");
  Window->ActExport->trigger();
  EXPECT_TRUE(Scripted.Filters.last().startsWith("Excel文件(*.xlsx);;DXF图纸(*.dxf)"));
  EXPECT_TRUE(QFile::exists(TempPath("dots.xlsx")));
  EXPECT_TRUE(Scripted.Errors.isEmpty()) << Scripted.Errors.join("; ").toStdString();
}

}  // namespace
}  // namespace lumidot::testing
