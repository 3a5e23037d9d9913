// Undo in the main window: Ctrl+D on a stroke taken back with Ctrl+Z, the
// 编辑 menu naming the step, the modified mark in the title, Save writing
// to the current file, and the save question before New and closing.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "app_test_support.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"

namespace lumidot::testing {
namespace {

class UndoWindowTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
  }
  void TearDown() override {
    Window.reset();
    TAppTest::TearDown();
  }
  void New(const QString& Text) {
    Scripted.DialogScripts.push_back(AcceptText(Text));
    Window->NewText();
  }
  void Key(int KeyCode, Qt::KeyboardModifiers Modifiers) {
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window->TreeView, static_cast<Qt::Key>(KeyCode), Modifiers);
  }
  QByteArray FileBytes(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }

  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(UndoWindowTest, CtrlDOnAStrokeIsTakenBackByCtrlZ) {
  New("您好");
  TDocumentSession& Session = Window->Session();
  const long long Lamps = Session.LampCount();
  const int Strokes = Session.Words.Items(0)->FStrokes.Count();
  Window->TreeView->setCurrentIndex(Window->Tree().index(0, 0, Window->Tree().index(0, 0)));
  Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_LT(Session.LampCount(), Lamps);
  EXPECT_EQ(Session.Words.Items(0)->FStrokes.Count(), Strokes - 1);
  EXPECT_EQ(Window->ActUndo->text(), "撤销 删除选择");
  EXPECT_TRUE(Window->MenuEdit->actions().contains(Window->ActUndo));

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Session.LampCount(), Lamps);
  EXPECT_EQ(Session.Words.Items(0)->FStrokes.Count(), Strokes);
  EXPECT_EQ(Window->ActRedo->text(), "重做 删除选择");
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_LT(Session.LampCount(), Lamps);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Session.LampCount(), Lamps);
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_LT(Session.LampCount(), Lamps);
}

TEST_F(UndoWindowTest, TitleMarksChangesAndSaveWritesTheCurrentFile) {
  EXPECT_FALSE(Window->isWindowModified());
  New("口");
  EXPECT_TRUE(Window->isWindowModified());
  EXPECT_EQ(Window->windowTitle(), "Lumidot[*]");

  Scripted.SavePath = TempPath("shop.lmd");
  EXPECT_TRUE(Window->SaveProject());
  EXPECT_EQ(Window->windowTitle(), "Lumidot - shop.lmd[*]");
  EXPECT_FALSE(Window->isWindowModified());
  const QByteArray Saved = FileBytes(TempPath("shop.lmd"));

  // The second save asks nothing; 另存为 always asks.
  Window->Session().Sheet().SelectAll();
  Window->DeleteSelection();
  EXPECT_TRUE(Window->isWindowModified());
  Scripted.SavePath.clear();
  EXPECT_TRUE(Window->SaveProject());
  EXPECT_EQ(Scripted.Filters.size(), 1);
  EXPECT_NE(FileBytes(TempPath("shop.lmd")), Saved);
  EXPECT_FALSE(Window->SaveProjectAs());
  EXPECT_EQ(Scripted.Filters.size(), 2);

  // Undo back past the save: modified; redo to it: not.
  Window->Undo();
  EXPECT_TRUE(Window->isWindowModified());
  ASSERT_TRUE(QDir().mkpath(TempPath("again")));
  Window->Session().SaveProject(TempPath("again/shop.lmd"));
  EXPECT_EQ(FileBytes(TempPath("again/shop.lmd")), Saved);
  Window->Redo();
  EXPECT_FALSE(Window->isWindowModified());
}

TEST_F(UndoWindowTest, NewAndClosingAskToSaveFirst) {
  New("口");
  const QString Question = "当前项目已修改，是否保存？";

  // 取消: New shows no dialog, closing does not close.
  Scripted.SaveChoice = TSaveChoice::Cancel;
  Window->NewText();
  EXPECT_EQ(Scripted.Questions, QStringList{Question});
  EXPECT_EQ(Window->Session().Words.Count(), 1);
  EXPECT_FALSE(Window->close());
  EXPECT_TRUE(Window->isVisible());

  // 保存 with a file chooser cancelled: nothing saved, the window stays.
  Scripted.SaveChoice = TSaveChoice::Save;
  EXPECT_FALSE(Window->close());
  EXPECT_EQ(Scripted.Questions.size(), 3);

  // 保存 with a file: written, then closed.
  Scripted.SavePath = TempPath("last.lmd");
  EXPECT_TRUE(Window->close());
  EXPECT_FALSE(FileBytes(TempPath("last.lmd")).isEmpty());
}

TEST_F(UndoWindowTest, DiscardClosesAndAnUnchangedWindowAsksNothing) {
  EXPECT_TRUE(Window->close());
  EXPECT_TRUE(Scripted.Questions.isEmpty());
  Window->show();
  New("口");
  Scripted.SaveChoice = TSaveChoice::Discard;
  EXPECT_TRUE(Window->close());
  EXPECT_EQ(Scripted.Questions.size(), 1);
}

}  // namespace
}  // namespace lumidot::testing
