// The main window under a real X server and window manager (Xvfb and
// openbox), where the keyboard focus is the window manager's to give: the
// window's shortcuts answer right after a New, whose dialog and progress
// window came and went, and after a menu was closed with Esc. The test
// starts both, then runs itself again on
// that display; without them it is skipped, or fails when CI=true.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "app_test_support.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"
#include "window/progress_window.h"

namespace lumidot::testing {
namespace {

bool OnTheDisplay() {
  return qEnvironmentVariableIsSet("LUMIDOT_TEST_DISPLAY");
}

// An X server with a window manager for the length of a test.
class TDisplay {
 public:
  ~TDisplay() {
    for (QProcess* Process : {&FManager, &FServer}) {
      Process->terminate();
      if (!Process->waitForFinished(3000))
        Process->kill();
      Process->waitForFinished(3000);
    }
  }
  // Empty when it started; otherwise what went wrong.
  QString Start(const QString& Server, const QString& Manager) {
    FServer.setProgram(Server);
    // The server picks a free display and writes its number to stdout.
    FServer.setArguments({"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    FServer.start();
    if (!FServer.waitForStarted(5000) || !FServer.waitForReadyRead(10000))
      return "Xvfb did not start";
    FName = ":" + QString::fromLatin1(FServer.readAllStandardOutput()).trimmed();
    // openbox runs its start-up command once it manages the screen.
    const QString Ready = FDir.filePath("ready");
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("DISPLAY", FName);
    FManager.setProcessEnvironment(Environment);
    FManager.setProgram(Manager);
    FManager.setArguments({"--startup", "touch " + Ready});
    FManager.start();
    for (int Waited = 0; !QFile::exists(Ready); Waited += 50) {
      if (Waited > 10000)
        return "openbox did not start";
      QTest::qWait(50);
    }
    return {};
  }
  const QString& Name() const { return FName; }

 private:
  QTemporaryDir FDir;
  QProcess FServer;
  QProcess FManager;
  QString FName;
};

// Runs the tests of this file again on a display of their own.
void RunOnADisplay() {
  const QString Server = QStandardPaths::findExecutable("Xvfb");
  const QString Manager = QStandardPaths::findExecutable("openbox");
  if (Server.isEmpty() || Manager.isEmpty()) {
    if (qgetenv("CI") == "true")
      FAIL() << "Xvfb and openbox are needed (packages xvfb and openbox)";
    GTEST_SKIP() << "Xvfb or openbox is not installed (packages xvfb and openbox): the focus "
                    "under a window manager is not tested";
  }
  TDisplay Display;
  const QString Error = Display.Start(Server, Manager);
  ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
  QProcess Run;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("DISPLAY", Display.Name());
  Environment.insert("LUMIDOT_TEST_DISPLAY", "1");
  Environment.remove("QT_QPA_PLATFORM");
  // The X keyboard library hands strndup buffers without a closing NUL, as
  // strndup allows; strict string checks read on to a NUL and call that an
  // overflow in a library we do not build.
  if (Environment.contains("ASAN_OPTIONS"))
    Environment.insert("ASAN_OPTIONS",
                       Environment.value("ASAN_OPTIONS") + ":strict_string_checks=0");
  Run.setProcessEnvironment(Environment);
  Run.setProcessChannelMode(QProcess::MergedChannels);
  const QString Test =
      QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
  Run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WindowManagerTest." + Test});
  ASSERT_TRUE(Run.waitForFinished(180000));
  const QString Output = QString::fromLocal8Bit(Run.readAll());
  EXPECT_EQ(Run.exitCode(), 0) << Output.toStdString();
  EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.toStdString();
}

class WindowManagerTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    if (!OnTheDisplay())
      return;
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Progress = std::make_unique<TProgressWindow>(Window.get());
    Window->SetProgressWindow(Progress.get());
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  void TearDown() override {
    if (Window)
      Window->SetProgressWindow(nullptr);
    Progress.reset();
    Window.reset();
    TAppTest::TearDown();
  }
  // New through the real dialog and progress window, which come and go as
  // the window manager lets them.
  void New(const QString& Text) {
    Scripted.DialogScripts.push_back([Text](QDialog& Dialog) {
      auto& Guider = static_cast<TNewTextDialog&>(Dialog);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&Guider));
      Guider.EdtText->setPlainText(Text);
      Guider.CheckAndAccept();
      return Guider.result();
    });
    Window->NewText();
  }

  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
  std::unique_ptr<TProgressWindow> Progress;
};

TEST_F(WindowManagerTest, CtrlZRightAfterNewTakesTheNewBack) {
  if (!OnTheDisplay())
    return RunOnADisplay();
  // The window manager's part is a race: several rounds.
  for (int Round = 0; Round < 6; ++Round) {
    SCOPED_TRACE(Round);
    New("您");
    ASSERT_EQ(Window->Session().Words.Count(), 1);
    // The tree shows the character at once.
    EXPECT_TRUE(Window->TreeView->visualRect(Window->Tree().index(0, 0)).isValid());
    // Whatever the window manager does with the focus, it has done by now.
    QTest::qWait(400);
    ASSERT_EQ(QApplication::activeWindow(), Window.get());
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    ASSERT_EQ(Focus->window(), Window.get());
    // The key goes where the window left the focus, as a typed one would.
    QTest::keyClick(Focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window->Session().Words.Count(), 0);
  }
}

TEST_F(WindowManagerTest, CtrlNOpensTheNewTextDialogAfterAMenuClosedWithEsc) {
  if (!OnTheDisplay())
    return RunOnADisplay();
  New("您");
  QTest::qWait(400);
  for (QMenu* Menu : {Window->MenuEdit, Window->MenuFile, Window->MenuEdit}) {
    SCOPED_TRACE(Menu->title().toStdString());
    QMenuBar* Bar = Window->menuBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([Menu] { return Menu->isVisible(); }));
    QTest::keyClick(Menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([Menu] { return !Menu->isVisible(); }));
    QTest::qWait(200);
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    ASSERT_EQ(Focus->window(), Window.get());
    bool Shown = false;
    Scripted.DialogScripts.push_back([&Shown](QDialog& Dialog) {
      Shown = qobject_cast<TNewTextDialog*>(&Dialog) != nullptr;
      return int(QDialog::Rejected);
    });
    QTest::keyClick(Focus, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Shown) << Focus->metaObject()->className();
    Scripted.DialogScripts.clear();
    QTest::qWait(200);
  }
}

}  // namespace
}  // namespace lumidot::testing
