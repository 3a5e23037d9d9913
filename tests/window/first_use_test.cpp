// The main window as a new user meets it in the first minutes: the tree
// filled by the first New without a resize, the window's shortcuts
// answering from any widget, the file name kept across undoing a New.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "window/main_window.h"
#include "window/new_text_dialog.h"
#include "app_test_support.h"
#include "surface/drawing_view.h"

namespace lumidot::testing {
namespace {

class FirstUseTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Window = std::make_unique<TMainWindow>(Scripted.Prompts);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // The views lay out the empty window before anything is done.
    QApplication::processEvents();
  }
  void TearDown() override {
    Window.reset();
    TAppTest::TearDown();
  }
  void New(const QString& Text) {
    Scripted.DialogScripts.push_back([Text](QDialog& Dialog) {
      auto& Guider = static_cast<TNewTextDialog&>(Dialog);
      Guider.EdtText->setText(Text);
      Guider.CheckAndAccept();
      return Guider.result();
    });
    Window->NewText();
    QApplication::processEvents();
  }
  // Keys pressed with the keyboard focus in Target.
  void Press(QWidget* Target, int Key, Qt::KeyboardModifiers Modifiers) {
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Target->setFocus();
    QTest::keyClick(Target, static_cast<Qt::Key>(Key), Modifiers);
  }

  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(FirstUseTest, FirstNewShowsTheCharacterInTheTreeWithoutAResize) {
  const QSize Size = Window->TreeView->size();
  New("您");
  EXPECT_EQ(Window->TreeView->size(), Size);
  const QModelIndex Character = Window->Tree().index(0, 0);
  ASSERT_TRUE(Character.isValid());
  const QRect Row = Window->TreeView->visualRect(Character);
  ASSERT_TRUE(Row.isValid());
  EXPECT_EQ(Window->TreeView->indexAt(Row.center()), Character);
  // A click on the row selects the character on the sheet.
  Window->Session().Sheet().Selection().Clear();
  QTest::mouseClick(Window->TreeView->viewport(), Qt::LeftButton, {}, Row.center());
  EXPECT_GT(Window->Session().Sheet().Selection().Count(), 0);
}

TEST_F(FirstUseTest, WindowShortcutsAnswerWhateverWidgetHasTheFocus) {
  QWidget* Targets[] = {Window->CboRatio->lineEdit(), Window->TreeView, &Window->Surface(),
                        Window->EdtLampCount};
  for (QWidget* Target : Targets) {
    SCOPED_TRACE(Target->metaObject()->className());
    New("口");
    const int Done = Window->Session().History().DoneCount();
    Press(Target, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window->Session().History().DoneCount(), Done - 1);
    Press(Target, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Window->Session().History().DoneCount(), Done);
    Window->Surface().SetZoom(300);
    Press(Target, Qt::Key_0, Qt::ControlModifier);
    EXPECT_LT(Window->Surface().Zoom(), 300);
  }
  // Keys that are no window shortcut still edit the ratio box.
  QLineEdit* Ratio = Window->CboRatio->lineEdit();
  Ratio->setText("125%");
  Press(Ratio, Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(Ratio->text(), "125");
}

TEST_F(FirstUseTest, UndoingNewBringsBackTheDocumentWithItsFile) {
  New("口");
  Scripted.SavePath = TempPath("B.lmd");
  ASSERT_TRUE(Window->SaveProject());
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
  ASSERT_TRUE(Window->SaveProject());
  Window->Undo();
  EXPECT_EQ(Window->ProjectPath(), TempPath("B.lmd"));
  Window->Redo();
  EXPECT_EQ(Window->ProjectPath(), TempPath("C.lmd"));
  EXPECT_FALSE(Window->isWindowModified());

  // Opened into an empty window, the file goes with the Open.
  Window = std::make_unique<TMainWindow>(Scripted.Prompts);
  Window->show();
  Scripted.OpenPath = TempPath("C.lmd");
  Window->OpenProject();
  EXPECT_EQ(Window->ProjectPath(), TempPath("C.lmd"));
  Window->Undo();
  EXPECT_TRUE(Window->ProjectPath().isEmpty());
}

}  // namespace
}  // namespace lumidot::testing
