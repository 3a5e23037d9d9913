// The main window as a new user meets it in the first minutes: the tree
// filled by the first New without a resize, the window's shortcuts
// answering from any widget, the file name kept across undoing a New,
// Delete, the pen refused on a lamp, the display colours and New in view.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "app_test_support.h"
#include "surface/drawing_view.h"
#include "surface/sheet.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"
#include "window/settings_dialog.h"

namespace lumidot::testing {
namespace {

// Drives a real main window through menu actions, key presses and mouse clicks, then checks the
// session, the views and the stored settings behind it. Modal dialogs and file or colour choosers
// are answered by Scripted, so a test has to queue a script or set a path before the call that
// asks for it. Tests that check a later start replace Window with a new one on the same settings
// path, and references taken from the old window end there. The last test needs no window and
// checks the guide's pictures on disk.
class FirstUseTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // The views lay out the empty window before anything is done.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes before the base class tears down, while the fixture it was built on still
    // stands.
    Window.reset();
    TAppTest::TearDown();
  }
  void New(const QString& Text) {
    // The script must be waiting before NewText runs, because the dialog is answered inside that
    // call.
    Scripted.DialogScripts.push_back(AcceptText(Text));
    Window->NewText();
    QApplication::processEvents();
  }
  // Keys pressed with the keyboard focus in Target.
  void Press(QWidget* Target, int Key, Qt::KeyboardModifiers Modifiers) {
    Window->activateWindow();
    // ASSERT leaves only this helper: if the window doesn't become active, no key is sent and the
    // calling test goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Target->setFocus();
    QTest::keyClick(Target, static_cast<Qt::Key>(Key), Modifiers);
  }

  // Members are destroyed in reverse order, so declaring this before Window lets it outlive the
  // window built with its Prompts.
  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(FirstUseTest, FirstNewShowsTheCharacterInTheTreeWithoutAResize) {
  // A resize would lay the tree out again and could hide a row that New failed to show, so the
  // size is compared before and after.
  const QSize Size = Window->TreeView->size();
  New("您");
  EXPECT_EQ(Window->TreeView->size(), Size);
  const QModelIndex Character = Window->Tree().index(0, 0);
  ASSERT_TRUE(Character.isValid());
  const QRect Row = Window->TreeView->visualRect(Character);
  ASSERT_TRUE(Row.isValid());
  // The row is looked up both ways, from index to rectangle and from the rectangle's centre back
  // to the index, which shows that the view has really laid it out.
  EXPECT_EQ(Window->TreeView->indexAt(Row.center()), Character);
  // A click on the row selects the character on the sheet.
  Window->Session().Sheet().Selection().Clear();
  QTest::mouseClick(Window->TreeView->viewport(), Qt::LeftButton, {}, Row.center());
  EXPECT_GT(Window->Session().Sheet().Selection().Count(), 0);
}

// The line edits among the targets have their own undo and redo, so Ctrl+Z and Ctrl+Y must reach
// the document's history even from there.
TEST_F(FirstUseTest, WindowShortcutsAnswerWhateverWidgetHasTheFocus) {
  QWidget* Targets[] = {Window->CboRatio->lineEdit(), Window->TreeView, &Window->Surface(),
                        Window->EdtLampCount};
  for (QWidget* Target : Targets) {
    SCOPED_TRACE(Target->metaObject()->className());
    // A fresh New in each pass guarantees a step to undo, whatever the previous target did.
    New("口");
    const int Done = Window->Session().History().DoneCount();
    Press(Target, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window->Session().History().DoneCount(), Done - 1);
    Press(Target, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Window->Session().History().DoneCount(), Done);
    // The zoom is set well above the fitted one so that Ctrl+0 has a visible effect: anything
    // below 300 shows that the view was fitted.
    Window->Surface().SetZoom(300);
    Press(Target, Qt::Key_0, Qt::ControlModifier);
    EXPECT_LT(Window->Surface().Zoom(), 300);
  }
  // Keys that are no window shortcut still edit the ratio box.
  QLineEdit* Ratio = Window->CboRatio->lineEdit();
  Ratio->setText("125%");
  // setText leaves the cursor at the end and Press selects nothing, so Backspace takes just the
  // percent sign.
  Press(Ratio, Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(Ratio->text(), "125");
}

// The file path and the saved state travel with the undo steps. Undoing a New must bring back the
// old path together with the old drawing, or the next save would go to the wrong file.
TEST_F(FirstUseTest, UndoingNewBringsBackTheDocumentWithItsFile) {
  New("口");
  Scripted.SavePath = TempPath("B.lmd");
  ASSERT_TRUE(Window->SaveProject());
  // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unresolved, so the
  // changed state is checked separately through isWindowModified().
  EXPECT_EQ(Window->windowTitle(), "Lumidot - B.lmd[*]");

  New("您");
  EXPECT_EQ(Window->windowTitle(), "Lumidot[*]");
  EXPECT_TRUE(Window->ProjectPath().isEmpty());
  Window->Undo();
  EXPECT_EQ(Window->windowTitle(), "Lumidot - B.lmd[*]");
  EXPECT_FALSE(Window->isWindowModified());
  EXPECT_EQ(Window->ProjectPath(), TempPath("B.lmd"));
  Window->Redo();
  EXPECT_EQ(Window->windowTitle(), "Lumidot[*]");

  // The new document saved under its own name keeps it on redo.
  Scripted.SavePath = TempPath("C.lmd");
  // The redone document has no path, so the save asks for one and gets C.lmd. From here undo leads
  // to B.lmd and redo to C.lmd.
  ASSERT_TRUE(Window->SaveProject());
  Window->Undo();
  EXPECT_EQ(Window->ProjectPath(), TempPath("B.lmd"));
  Window->Redo();
  EXPECT_EQ(Window->ProjectPath(), TempPath("C.lmd"));
  EXPECT_FALSE(Window->isWindowModified());

  // Opened into an empty window, the file goes with the Open.
  Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
  Window->show();
  Scripted.OpenPath = TempPath("C.lmd");
  Window->OpenProject();
  EXPECT_EQ(Window->ProjectPath(), TempPath("C.lmd"));
  // Open is itself an undoable step, and undoing it returns to the empty document, which has no
  // file.
  Window->Undo();
  EXPECT_TRUE(Window->ProjectPath().isEmpty());
}

TEST_F(FirstUseTest, DeleteAndCtrlDDeleteTheSelection) {
  New("您");
  TDocumentSession& Session = Window->Session();
  // The lamp is looked up at each call, so after a deletion this picks the one that is now first
  // in the stroke.
  const auto SelectALamp = [&Session] {
    Session.Sheet().Selection().Clear();
    Session.Sheet().Selection().Add(
        Session.Drawing().UnitOf(*Session.Words.Items(0)->GetStroke(0)->FLamps.Items(0)));
  };
  // Shift alone changes nothing; the call is there for Press's activating and focusing, so the
  // keys below can be sent directly.
  Press(&Window->Surface(), Qt::Key_Shift, Qt::NoModifier);
  for (const int Key : {int(Qt::Key_Delete), int(Qt::Key_D)}) {
    SCOPED_TRACE(Key);
    const long long Lamps = Session.LampCount();
    SelectALamp();
    QTest::keyClick(&Window->Surface(), static_cast<Qt::Key>(Key),
                    Key == Qt::Key_Delete ? Qt::NoModifier : Qt::ControlModifier);
    EXPECT_EQ(Session.LampCount(), Lamps - 1);
  }
  // In the ratio box Delete edits the text.
  QLineEdit* Ratio = Window->CboRatio->lineEdit();
  Press(Ratio, Qt::Key_Shift, Qt::NoModifier);
  const long long Lamps = Session.LampCount();
  // A lamp is selected on purpose: if Delete reached the drawing instead of the box, the lamp
  // count would drop.
  SelectALamp();
  Ratio->setText("125%");
  Ratio->setCursorPosition(0);
  QTest::keyClick(Ratio, Qt::Key_Delete);
  EXPECT_EQ(Ratio->text(), "25%");
  EXPECT_EQ(Session.LampCount(), Lamps);
}

TEST_F(FirstUseTest, PenOnALampIsRefusedWithANote) {
  New("您");
  TDocumentSession& Session = Window->Session();
  const long long Lamps = Session.LampCount();
  const IUnitPtr Existing =
      Session.Drawing().UnitOf(*Session.Words.Items(0)->GetStroke(0)->FLamps.Items(0));
  const int Units = static_cast<int>(Window->Surface().Sheet().UnitCount());
  Window->ActPen->trigger();
  TDrawingView& Surface = Window->Surface();
  // Mouse positions are given in viewport coordinates, so the lamp has to be scrolled into view
  // before its corners are mapped.
  Surface.ScrollTo(Existing->Left(), Existing->Top());
  // Both ends of the drag are 2 units inside the lamp's edges, so the new shape would lie wholly
  // on the existing one.
  const QPoint From = Surface.mapFromScene(QPointF(Existing->Left() + 2, Existing->Top() + 2));
  const QPoint To = Surface.mapFromScene(
      QPointF(Existing->Left() + Existing->Width() - 2, Existing->Top() + Existing->Height() - 2));
  QTest::mousePress(Surface.viewport(), Qt::LeftButton, Qt::NoModifier, From);
  QTest::mouseMove(Surface.viewport(), To);
  QTest::mouseRelease(Surface.viewport(), Qt::LeftButton, Qt::NoModifier, To);
  EXPECT_EQ(Session.LampCount(), Lamps);
  EXPECT_EQ(Surface.Sheet().UnitCount(), Units);
  EXPECT_EQ(Window->StatusNote->text(), "这里已有灯管，没有再画一个");
  // The undo text still names the New, so the refused drag left no step in the history.
  EXPECT_EQ(Window->ActUndo->text(), "撤销 新建");
  // The pen stays armed for the next lamp.
  EXPECT_EQ(Surface.PenKind(), kCircleKind);
}

TEST_F(FirstUseTest, ColoursApplyAtOnceAndAtStart) {
  New("您");
  // Looks for one pixel of exactly this colour in what the view paints. Smoothed edges are blended
  // and don't count. Window is read at each call, so the check also works after the restart below.
  const auto Has = [this](const QColor& Color) {
    const QImage Shown = Window->Surface().viewport()->grab().toImage();
    for (int Y = 0; Y < Shown.height(); ++Y)
      for (int X = 0; X < Shown.width(); ++X)
        if (Shown.pixelColor(X, Y) == Color)
          return true;
    return false;
  };
  const QColor Back(255, 255, 224), Grid(0, 160, 0), Word(0, 0, 255);
  // Without this check, a colour that was on screen from the start would pass the later tests
  // unnoticed.
  EXPECT_FALSE(Has(Back));
  EXPECT_FALSE(Has(Word));
  // 设置: each row's "..." with a colour chosen.
  Scripted.HasColor = true;
  Scripted.DialogScripts.push_back([&](QDialog& Dialog) {
    auto& Settings = static_cast<TSettingsDialog&>(Dialog);
    const QColor Chosen[3] = {Back, Grid, Word};
    for (int Row = 0; Row < 3; ++Row) {
      // The click asks for the colour at once, so the next one must be set before it.
      Scripted.NextColor = FromQColor(Chosen[Row]);
      Settings.ChooseButtons[Row]->click();
    }
    return int(QDialog::Accepted);
  });
  Window->ActSettings->trigger();
  EXPECT_TRUE(Has(Back));
  EXPECT_TRUE(Has(Grid));
  EXPECT_TRUE(Has(Word));

  // Kept in the settings and in force at the next start, where the
  // dialog's swatches show them.
  Window->close();
  // The new window is constructed before the assignment destroys the old one, so the colours must
  // already be stored by the time close() returns.
  Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  EXPECT_EQ(ToQColor(Window->Colors().Word), Word);
  // The word colour shows only where something is drawn, so the empty window needs a character
  // first.
  New("您");
  EXPECT_TRUE(Has(Back));
  EXPECT_TRUE(Has(Word));
  Scripted.DialogScripts.push_back([&](QDialog& Dialog) {
    auto& Settings = static_cast<TSettingsDialog&>(Dialog);
    EXPECT_EQ(Settings.Swatches[0]->palette().color(QPalette::Window), Back);
    EXPECT_EQ(Settings.Swatches[2]->palette().color(QPalette::Window), Word);
    return int(QDialog::Rejected);
  });
  Window->ActSettings->trigger();
}

TEST_F(FirstUseTest, NewAndOpenShowTheWholeDocument) {
  TDrawingView& Surface = Window->Surface();
  const auto AllShown = [&Surface] {
    const QRectF Shown = Surface.mapToScene(Surface.viewport()->rect()).boundingRect();
    return Shown.contains(Surface.Sheet().UnitsExtent());
  };
  // Zoomed far in and scrolled away, the view can show the whole drawing only if New changes both
  // zoom and position.
  Surface.SetZoom(800);
  Surface.ScrollTo(-5000, 3000);
  New("您好吗");
  EXPECT_TRUE(AllShown()) << Surface.Zoom();

  Scripted.SavePath = TempPath("three.lmd");
  ASSERT_TRUE(Window->SaveProject());
  Window->Session().History().Clear();
  Window->Undo();
  Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  // AllShown refers to the first window's view, which is gone now, so the same check is written
  // out below for the new one.
  TDrawingView& Again = Window->Surface();
  Again.SetZoom(900);
  Scripted.OpenPath = TempPath("three.lmd");
  Window->OpenProject();
  const QRectF Shown = Again.mapToScene(Again.viewport()->rect()).boundingRect();
  EXPECT_TRUE(Shown.contains(Again.Sheet().UnitsExtent())) << Again.Zoom();
}

// Help opens the guide beside the program: every picture it shows is there.
TEST(UserGuideTest, EveryPictureOfTheGuideLiesBesideTheProgram) {
  const QDir Beside = QFileInfo(QStringLiteral(LUMIDOT_EXECUTABLE)).dir();
  QFile Guide(Beside.filePath(QStringLiteral("Help.html")));
  ASSERT_TRUE(Guide.open(QIODevice::ReadOnly));
  const QString Text = QString::fromUtf8(Guide.readAll());
  // Matches only tags with src as the first attribute, in double quotes, and captures the path:
  // <img src="screenshot.png" gives screenshot.png.
  const QRegularExpression Picture(QStringLiteral("<img src=\"([^\"]+)\""));
  int Pictures = 0;
  for (const QRegularExpressionMatch& Match : Picture.globalMatch(Text)) {
    ++Pictures;
    EXPECT_TRUE(QFileInfo::exists(Beside.filePath(Match.captured(1))))
        << Match.captured(1).toStdString();
  }
  // If the pattern matched nothing, the loop would check nothing and pass. The minimum catches
  // that; a picture used twice counts twice.
  EXPECT_GE(Pictures, 5);
}

}  // namespace
}  // namespace lumidot::testing
