// Not tests: the pictures of the window that the user guide shows, taken
// from the window itself, so a change of its tool bars or dialogs retakes
// them with one command (scripts/retake-guide-pictures). They are disabled;
// the script runs them with LUMIDOT_PICTURES naming the folder to write.
//
// Retake: the guide's pictures of the window, drawn offscreen.
// FirstHour: the window at its first-start size, the font chooser of the
// new-text dialog and the help window on the wiring, as a new user sees
// them; on a display with a window manager the frames are taken too.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "app_test_support.h"
#include "outline/glyph_outlines.h"
#include "surface/drawing_view.h"
#include "tree_test_support.h"
#include "window/font_chooser.h"
#include "window/gui.h"
#include "window/help_window.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"

namespace lumidot::testing {
namespace {

class GuidePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = qEnvironmentVariable("LUMIDOT_PICTURES");
    if (Folder.isEmpty())
      GTEST_SKIP() << "LUMIDOT_PICTURES names no folder to write the pictures to";
    ASSERT_TRUE(QDir().mkpath(Folder));
    ASSERT_TRUE(Dir.isValid());
    InstallFontSubstitutions();
    InstallQtTranslations();
    // A first start: no settings file yet.
    Window = std::make_unique<TMainWindow>(Dir.filePath("System.ini"), Scripted.Prompts);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Settle();
  }
  void TearDown() override {
    if (Window) {
      Window->Session().History().SetClean();
      Window->close();
    }
    Window.reset();
  }
  static void Settle() {
    for (int I = 0; I < 5; ++I) {
      QApplication::processEvents();
      QTest::qWait(40);
    }
  }
  void New(const QString& Text) {
    Window->Session().History().SetClean();
    Scripted.DialogScripts.push_back(AcceptText(Text));
    Window->NewText();
    Settle();
  }
  // On a display with a window manager the screen as it shows Widget, its
  // frame included; elsewhere the widget as it draws itself.
  static QImage Picture(QWidget* Widget) {
    Settle();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      if (QScreen* Screen = Widget->screen()) {
        const QRect Frame = Widget->frameGeometry();
        return Screen->grabWindow(0, Frame.x(), Frame.y(), Frame.width(), Frame.height()).toImage();
      }
    return Widget->grab().toImage();
  }
  void Save(const QImage& Image, const QString& Name) {
    const QString Path = QDir(Folder).filePath(Name);
    EXPECT_TRUE(Image.save(Path)) << Path.toStdString();
  }

  QString Folder;
  QTemporaryDir Dir;
  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

TEST_F(GuidePictures, DISABLED_Retake) {
  // The window after New on 您好, 您 chosen and opened in the tree.
  New("您好");
  Window->TreeView->expand(Window->Tree().index(0, 0));
  Window->TreeView->setCurrentIndex(Window->Tree().index(0, 0));
  Save(Picture(Window.get()), "screenshot.png");

  // The edit menu after a stroke was deleted (its main outline chosen).
  Window->TreeView->setCurrentIndex(TreeNode(Window->Tree(), {0, 1, 0, 0}));
  Window->ActDelete->trigger();
  Settle();
  QMenuBar* Bar = Window->menuBar();
  const QRect Entry = Bar->actionGeometry(Window->MenuEdit->menuAction());
  Window->MenuEdit->popup(Bar->mapToGlobal(Entry.bottomLeft()));
  Settle();
  QImage Menu = Picture(Window.get());
  {
    QPainter Painter(&Menu);
    Painter.drawPixmap(Window->mapFromGlobal(Window->MenuEdit->pos()), Window->MenuEdit->grab());
  }
  Window->MenuEdit->hide();
  Save(Menu, "undo_menu.png");

  // The route and the night view of 欢迎光临.
  New("欢迎光临");
  Window->ActWiring->setChecked(true);
  Settle();
  Save(Picture(Window.get()), "route_window.png");
  Window->ActWiring->setChecked(false);
  Window->ActNight->setChecked(true);
  Window->FitToWindow();
  Save(Picture(Window.get()), "night_view.png");
  Window->ActNight->setChecked(false);

  // A sign of twenty characters, fitted.
  New("欢迎光临本店新品上市优惠多多品质保证童叟");
  Window->FitToWindow();
  Save(Picture(Window.get()), "fit_to_window.png");

  // The save dialog in a folder of projects.
  QTemporaryDir Projects;
  for (const char* Name : {"招牌.lmd", "招牌.lsp", "门头.lmd", "门头.lsp"}) {
    QFile File(Projects.filePath(QString::fromUtf8(Name)));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  }
  QFileDialog Chooser(Window.get(), QString(), Projects.path(), QStringLiteral("项目文件 (*.lmd)"));
  Chooser.setOption(QFileDialog::DontUseNativeDialog);
  TChineseFileTypes Types;
  Chooser.setIconProvider(&Types);
  Chooser.setAcceptMode(QFileDialog::AcceptSave);
  Chooser.resize(700, 420);
  Chooser.show();
  Settle();
  Save(Picture(&Chooser), "save_dialog_zh.png");
}

TEST_F(GuidePictures, DISABLED_FirstHour) {
  // The first-start size with a sign, its lamp count in sight.
  New("欢迎光临");
  Save(Picture(Window.get()), "first_start_843x612.png");

  // The font chooser of the new-text dialog, opened on the font in force.
  Scripted.Prompts.ChooseFont = TPrompts::Interactive().ChooseFont;
  TNewTextDialog Guider(Window.get(), Scripted.Prompts, Window->Settings(),
                        Window->Session().Parameters);
  Guider.SetMode(TNewTextDialog::kNewTextMode);
  Guider.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Guider));
  QTimer::singleShot(300, [this] {
    auto* Chooser = qobject_cast<TFontChooser*>(QApplication::activeModalWidget());
    if (Chooser == nullptr) {
      ADD_FAILURE() << "the font chooser is not shown";
      return;
    }
    Save(Picture(Chooser), "font_chooser.png");
    Chooser->reject();
  });
  Guider.BtnFont->click();
  Guider.hide();

  // The help window on the wiring.
  const QString Guide =
      QFileInfo(QStringLiteral(LUMIDOT_EXECUTABLE)).dir().filePath(QStringLiteral("Help.html"));
  ASSERT_TRUE(QFileInfo::exists(Guide));
  Window->HelpFile = Guide;
  Window->ShowHelp();
  ASSERT_NE(Window->HelpWindow(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window->HelpWindow()));
  Window->HelpWindow()->ShowFile(Guide, QStringLiteral("route"));
  Save(Picture(Window->HelpWindow()), "help_route.png");
}

}  // namespace
}  // namespace lumidot::testing
