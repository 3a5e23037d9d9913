// The main window in a new user's first hour: nothing changes unless asked
// (the font chooser, Open, 设置 → 取消), every shortcut answers after a
// menu closed with Esc, the view follows undo and the night view follows
// the zoom, the tree and its buttons agree, the file choosers remember
// their folder, and what the window shows fits the first-start size.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "app_test_support.h"
#include "outline/glyph_outlines.h"
#include "surface/drawing_view.h"
#include "surface/sheet.h"
#include "tree_test_support.h"
#include "window/about_dialog.h"
#include "window/font_chooser.h"
#include "window/help_window.h"
#include "window/main_window.h"
#include "window/new_text_dialog.h"
#include "window/settings_dialog.h"
#include "window/stats_dialog.h"

namespace lumidot::testing {
namespace {

class FirstHourTest : public TAppTest {
 protected:
  void SetUp() override {
    TAppTest::SetUp();
    Start();
  }
  void TearDown() override {
    Window.reset();
    TAppTest::TearDown();
  }
  void Start() {
    Window = std::make_unique<TMainWindow>(SettingsPath(), Scripted.Prompts);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    QApplication::processEvents();
  }
  void Restart() {
    Window->close();
    Window.reset();
    Start();
  }
  void New(const QString& Text) {
    Scripted.DialogScripts.push_back(AcceptText(Text));
    Window->NewText();
    QApplication::processEvents();
  }
  void Activate() {
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  // The key typed where the keyboard focus is now.
  void Type(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QWidget* Focus = QApplication::focusWidget();
    QTest::keyClick(Focus != nullptr ? Focus : Window.get(), Key, Modifiers);
  }
  // Opens Menu with a click on the menu bar, then closes it with Esc.
  void OpenAndEscape(QMenu* Menu) {
    QMenuBar* Bar = Window->menuBar();
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([Menu] { return Menu->isVisible(); }));
    QTest::keyClick(Menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([Menu] { return !Menu->isVisible(); }));
  }
  // Script for a modal dialog of the window: remembers its class name and
  // closes it.
  void ExpectDialog(QStringList& Shown) {
    Scripted.DialogScripts.push_back([&Shown](QDialog& Dialog) {
      Shown << QString::fromLatin1(Dialog.metaObject()->className());
      return int(QDialog::Rejected);
    });
  }

  TScriptedPrompts Scripted;
  std::unique_ptr<TMainWindow> Window;
};

// Runs Inside on the modal dialog that the next call opens, then closes it
// with Return (OK); Inside gets the dialog.
template <typename TDialogClass>
void WhenShown(const std::function<void(TDialogClass&)>& Inside) {
  QTimer::singleShot(0, [Inside] {
    QWidget* Modal = QApplication::activeModalWidget();
    auto* Dialog = qobject_cast<TDialogClass*>(Modal);
    if (Dialog == nullptr) {
      ADD_FAILURE() << "no such dialog is shown";
      if (Modal != nullptr)
        Modal->close();
      return;
    }
    Inside(*Dialog);
    QWidget* Focus = Dialog->focusWidget();
    QTest::keyClick(Focus != nullptr ? Focus : Dialog, Qt::Key_Return);
  });
}

TEST_F(FirstHourTest, FontChooserOpensOnTheFontAndOkWithoutAChangeChangesNothing) {
  InstallFontSubstitutions();
  TScriptedPrompts Real;
  Real.Prompts.ChooseFont = TPrompts::Interactive().ChooseFont;
  TNewTextDialog Guider(nullptr, Real.Prompts, Settings(), Window->Session().Parameters);
  Guider.SetMode(TNewTextDialog::kNewTextMode);
  Guider.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Guider));
  const TFont Before = Guider.GetFont();
  const QString Field = Guider.EdtFontName->text();
  ASSERT_EQ(Before.Name(), "宋体");
  ASSERT_TRUE(Before.Bold());

  WhenShown<TFontChooser>([&](TFontChooser& Chooser) {
    ASSERT_NE(Chooser.LstFamilies->currentItem(), nullptr);
    EXPECT_EQ(Chooser.LstFamilies->currentItem()->text(), "宋体");
    EXPECT_EQ(Chooser.EdtFamily->text(), "宋体");
    ASSERT_NE(Chooser.LstStyles->currentItem(), nullptr);
    EXPECT_EQ(Chooser.LstStyles->currentItem()->text(), "粗体");
    EXPECT_EQ(Chooser.EdtSize->text(), QString::number(Before.Size()));
    // The listed faces that write Chinese, the substituted names first.
    EXPECT_GT(Chooser.LstFamilies->count(), 3);
  });
  QTest::mouseClick(Guider.BtnFont, Qt::LeftButton);
  EXPECT_EQ(Guider.GetFont(), Before);
  EXPECT_EQ(Guider.EdtFontName->text(), Field);

  // A face and a size typed: those change, the style stays.
  WhenShown<TFontChooser>([](TFontChooser& Chooser) {
    Chooser.EdtFamily->selectAll();
    TypeText(Chooser.EdtFamily, "黑体");
    EXPECT_EQ(Chooser.LstFamilies->currentItem()->text(), "黑体");
    Chooser.EdtSize->selectAll();
    QTest::keyClicks(Chooser.EdtSize, "36");
    Chooser.EdtFamily->setFocus();
  });
  QTest::mouseClick(Guider.BtnFont, Qt::LeftButton);
  EXPECT_EQ(Guider.GetFont().Name(), "黑体");
  EXPECT_EQ(Guider.GetFont().Size(), 36);
  EXPECT_TRUE(Guider.GetFont().Bold());
}

TEST_F(FirstHourTest, FontChooserKeepsAFaceNoListHolds) {
  TFont Font;
  Font.SetName("No Such Face");
  Font.SetHeight(20);  // a cell height: no point size of its own
  TFontChooser Chooser(Font);
  EXPECT_EQ(Chooser.LstFamilies->currentItem()->text(), "No Such Face");
  EXPECT_EQ(Chooser.LstStyles->currentItem()->text(), "常规");
  EXPECT_EQ(Chooser.Chosen(), Font);
}

TEST_F(FirstHourTest, OpenSelectsNothingAndADeleteNextDeletesNothing) {
  New("欢");
  Scripted.SavePath = TempPath("one.lmd");
  ASSERT_TRUE(Window->SaveProject());
  Window->Session().History().Clear();
  Window->Session().History().SetClean();
  Restart();
  Scripted.OpenPath = TempPath("one.lmd");
  Window->ActOpen->trigger();
  const long long Lamps = Window->Session().LampCount();
  ASSERT_GT(Lamps, 0);
  // The focus comes back to the tree, as when the file chooser closes.
  Activate();
  Window->CboRatio->lineEdit()->setFocus();
  Window->TreeView->setFocus(Qt::ActiveWindowFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(Window->TreeView->hasFocus());
  EXPECT_EQ(Window->Session().Sheet().Selection().Count(), 0);
  EXPECT_FALSE(Window->TreeView->currentIndex().isValid());
  EXPECT_FALSE(Window->ActDeleteText->isEnabled());
  Type(Qt::Key_Delete);
  EXPECT_EQ(Window->Session().LampCount(), Lamps);
  // A click on the row still chooses the character.
  const QRect Row = Window->TreeView->visualRect(Window->Tree().index(0, 0));
  QTest::mouseClick(Window->TreeView->viewport(), Qt::LeftButton, {}, Row.center());
  EXPECT_GT(Window->Session().Sheet().Selection().Count(), 0);
  EXPECT_TRUE(Window->ActDeleteText->isEnabled());
}

TEST_F(FirstHourTest, ShortcutsAnswerAfterAMenuIsClosedWithEsc) {
  New("口");
  Activate();
  struct TCase {
    const char* Menu;
    Qt::Key Key;
  };
  for (const TCase& Case : {TCase{"编辑", Qt::Key_N}, TCase{"文件", Qt::Key_N},
                            TCase{"文件", Qt::Key_O}, TCase{"编辑", Qt::Key_S}}) {
    SCOPED_TRACE(std::string(Case.Menu) + " " + QKeySequence(Case.Key).toString().toStdString());
    QMenu* Menu = QString::fromUtf8(Case.Menu) == "编辑" ? Window->MenuEdit : Window->MenuFile;
    OpenAndEscape(Menu);
    QStringList Shown;
    const qsizetype Asked = Scripted.Filters.size();
    if (Case.Key == Qt::Key_N)
      ExpectDialog(Shown);
    Type(Case.Key, Qt::ControlModifier);
    if (Case.Key == Qt::Key_N)
      EXPECT_EQ(Shown, QStringList{"lumidot::TNewTextDialog"});
    else
      EXPECT_EQ(Scripted.Filters.size(), Asked + 1);  // a file chooser was asked for
    Scripted.DialogScripts.clear();
  }
  // Undo, fit and the zoom keys too; Ctrl+= and Ctrl+- step the zoom.
  OpenAndEscape(Window->MenuEdit);
  Window->Surface().SetZoom(100);
  Type(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(Window->Surface().Zoom(), 141);
  Type(Qt::Key_Minus, Qt::ControlModifier);
  Type(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Window->Surface().Zoom(), 71);
  const int Done = Window->Session().History().DoneCount();
  OpenAndEscape(Window->MenuFile);
  Type(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Window->Session().History().DoneCount(), Done - 1);
}

TEST_F(FirstHourTest, UndoingAndRedoingNewFitTheDocumentInForce) {
  TDrawingView& Surface = Window->Surface();
  New("欢迎光临本店");
  const int Wide = Surface.Zoom();
  New("口");
  const int Single = Surface.Zoom();
  ASSERT_GT(Single, Wide);
  Window->ActUndo->trigger();
  EXPECT_EQ(Surface.Zoom(), Wide);
  const QRectF Shown = Surface.mapToScene(Surface.viewport()->rect()).boundingRect();
  EXPECT_TRUE(Shown.contains(Surface.Sheet().UnitsExtent()));
  Window->ActRedo->trigger();
  // Fitted again, give or take the scroll bars the first fit had.
  EXPECT_NEAR(Surface.Zoom(), Single, 1);
  // Other steps leave the view as it is.
  Surface.SetZoom(300);
  Window->Session().Sheet().Selection().Add(Window->Session().Drawing().UnitOf(
      *Window->Session().Words.Items(0)->GetStroke(0)->FLamps.Items(0)));
  Window->ActDelete->trigger();
  Window->ActUndo->trigger();
  EXPECT_EQ(Surface.Zoom(), 300);
}

TEST_F(FirstHourTest, CancelInSettingsBringsBackTheColoursItOpenedWith) {
  New("您");
  const TDisplayColors Opened = Window->Colors();
  Scripted.HasColor = true;
  Scripted.NextColor = 0x00E0FFFF;
  for (const bool Esc : {false, true}) {
    SCOPED_TRACE(Esc ? "Esc" : "取消");
    Scripted.DialogScripts.push_back([&](QDialog& Dialog) {
      auto& Config = static_cast<TSettingsDialog&>(Dialog);
      Config.ChooseButtons[0]->click();
      // Tried on the drawing at once.
      EXPECT_EQ(Window->Colors().Back, 0x00E0FFFFu);
      if (Esc)
        QTest::keyClick(&Config, Qt::Key_Escape);
      else
        QTest::mouseClick(Config.BtnCancel, Qt::LeftButton);
      EXPECT_EQ(Config.Swatches[0]->palette().color(QPalette::Window), ToQColor(Opened.Back));
      return Config.result();
    });
    Window->ActSettings->trigger();
    EXPECT_TRUE(Window->Colors() == Opened);
    EXPECT_EQ(Window->Surface().backgroundBrush().color(), ToQColor(Opened.Back));
  }
  // OK keeps them.
  Scripted.DialogScripts.push_back([](QDialog& Dialog) {
    static_cast<TSettingsDialog&>(Dialog).ChooseButtons[0]->click();
    return int(QDialog::Accepted);
  });
  Window->ActSettings->trigger();
  EXPECT_EQ(Window->Colors().Back, 0x00E0FFFFu);
}

TEST_F(FirstHourTest, AfterAnUndoTheTreeRowAndDeleteTextAgree) {
  New("欢迎光临本店");
  QTreeView* Tree = Window->TreeView;
  const auto Click = [Tree](const QModelIndex& Node) {
    Tree->scrollTo(Node);
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Node).center());
  };
  // A lamp of 欢 deleted, then the row of 店 chosen.
  Tree->setCurrentIndex(TreeNode(Window->Tree(), {0, 0, 1, 0}));
  Window->ActDelete->trigger();
  const QModelIndex Shop = Window->Tree().index(5, 0);
  Click(Shop);
  ASSERT_TRUE(Window->ActDeleteText->isEnabled());
  Window->ActUndo->trigger();
  QApplication::processEvents();
  // The undo chose nothing: no row is highlighted, 字× is off.
  EXPECT_FALSE(Window->ActDeleteText->isEnabled());
  EXPECT_FALSE(Tree->selectionModel()->hasSelection());
  // The same row clicked again is chosen again.
  Click(Window->Tree().index(5, 0));
  EXPECT_TRUE(Window->ActDeleteText->isEnabled());
  EXPECT_TRUE(Tree->selectionModel()->isSelected(Window->Tree().index(5, 0)));
}

TEST_F(FirstHourTest, NightViewFollowsTheZoom) {
  New("您好");
  Window->ActNight->trigger();
  ASSERT_TRUE(Window->NightArea->isVisible());
  Window->Surface().SetZoom(10);
  const QSize Small = Window->NightView->pixmap().size();
  ASSERT_FALSE(Small.isEmpty());
  Window->ActZoomIn->trigger();
  Window->ActZoomIn->trigger();
  const int Zoom = Window->Surface().Zoom();
  EXPECT_EQ(Window->CboRatio->currentText(), QString::number(Zoom) + "%");
  const QSize Large = Window->NightView->pixmap().size();
  EXPECT_NEAR(Large.width(), Small.width() * Zoom / 10.0, 4) << Zoom;
  // Fit shows the whole picture in the area.
  Window->ActFitToWindow->trigger();
  EXPECT_LE(Window->NightView->width(), Window->NightArea->viewport()->width() + 2);
  Window->ActNight->trigger();
  EXPECT_TRUE(Window->Surface().isVisible());
}

TEST_F(FirstHourTest, FileChoosersStartInTheFolderLastUsed) {
  ASSERT_TRUE(QDir(TempPath("")).mkpath("signs"));
  New("口");
  Window->ActOpen->trigger();  // cancelled: nothing remembered
  EXPECT_EQ(Scripted.Folders.last(), "");
  Scripted.SavePath = TempPath("signs/one.lmd");
  ASSERT_TRUE(Window->SaveProjectAs());
  Window->ActOpen->trigger();
  EXPECT_EQ(Scripted.Folders.last(), TempPath("signs"));
  // Kept in the settings for the next start.
  Restart();
  Window->ActOpen->trigger();
  EXPECT_EQ(Scripted.Folders.last(), TempPath("signs"));
  // A folder that is gone is not offered.
  ASSERT_TRUE(QDir(TempPath("signs")).removeRecursively());
  Window->ActOpen->trigger();
  EXPECT_EQ(Scripted.Folders.last(), "");
}

TEST_F(FirstHourTest, AboutSaysTheVersionTheGuideAndTheSettingsFile) {
  Window->HelpFile = TempPath("Help.html");
  QStringList Texts;
  Scripted.DialogScripts.push_back([&Texts](QDialog& Dialog) {
    Texts << static_cast<TAboutDialog&>(Dialog).Text->toPlainText();
    return int(QDialog::Accepted);
  });
  Window->ActContact->trigger();
  ASSERT_EQ(Texts.size(), 1);
  const QString Text = Texts.front();
  EXPECT_TRUE(Text.startsWith("如有新的需求或建议，请联系\n\n"));
  EXPECT_TRUE(Text.contains("版本 " LUMIDOT_VERSION));
  EXPECT_TRUE(Text.contains(QDir::toNativeSeparators(TempPath("Help.html")) + "（此文件不存在）"))
      << Text.toStdString();
  EXPECT_TRUE(Text.contains(QDir::toNativeSeparators(SettingsPath()))) << Text.toStdString();
  for (const char* Source : {"README", ".cpp", "源代码"})
    EXPECT_FALSE(Text.contains(Source)) << Source;
}

TEST_F(FirstHourTest, StatisticsShowEveryRowOfTheLowerTables) {
  New("欢迎光临");
  bool Checked = false;
  Scripted.DialogScripts.push_back([&Checked](QDialog& Dialog) {
    auto& Stats = static_cast<TStatsDialog&>(Dialog);
    QApplication::processEvents();
    for (QTableWidget* Grid : {Stats.GridSupplies, Stats.GridChains}) {
      // Up to eight rows are in sight; more scroll.
      const int Last = std::min(Grid->rowCount(), 8) - 1;
      EXPECT_GT(Last, 1);
      if (Last < 0)
        continue;
      EXPECT_LE(Grid->rowViewportPosition(Last) + Grid->rowHeight(Last), Grid->viewport()->height())
          << Grid->rowCount() << " rows";
      EXPECT_GE(Grid->rowViewportPosition(0), 0);
    }
    Checked = true;
    return int(QDialog::Rejected);
  });
  Window->ActStats->trigger();
  EXPECT_TRUE(Checked);
}

TEST_F(FirstHourTest, TheLampCountIsInSightAtTheFirstStartSize) {
  ASSERT_EQ(Window->size(), QSize(TMainWindow::kDesignWidth, TMainWindow::kDesignHeight));
  New("您好");
  EXPECT_TRUE(Window->EdtLampCount->isVisible());
  EXPECT_FALSE(Window->EdtLampCount->visibleRegion().isEmpty());
  EXPECT_EQ(Window->EdtLampCount->text(), QString::number(Window->Session().LampCount()));
  // Every tool of the drawing tool bar is on it, none behind a ">>".
  for (QToolBar* Bar : Window->findChildren<QToolBar*>())
    for (QAction* Action : Bar->actions()) {
      QWidget* Shown = Bar->widgetForAction(Action);
      if (Shown != nullptr && Action->isVisible() && !Action->isSeparator()) {
        EXPECT_TRUE(Shown->isVisible()) << Action->toolTip().toStdString();
      }
    }
}

TEST_F(FirstHourTest, HelpOpensReadableWithPicturesInsideThePage) {
  const QString Guide =
      QFileInfo(QStringLiteral(LUMIDOT_EXECUTABLE)).dir().filePath(QStringLiteral("Help.html"));
  ASSERT_TRUE(QFileInfo::exists(Guide));
  Window->HelpFile = Guide;
  Window->ActHelp->trigger();
  THelpWindow* Help = Window->HelpWindow();
  ASSERT_NE(Help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Help));
  QApplication::processEvents();
  const QSize Screen = Help->screen()->availableGeometry().size();
  EXPECT_GE(Help->width(), std::min(900, Screen.width() * 8 / 10));
  EXPECT_GE(Help->height(), std::min(700, Screen.height() * 8 / 10));
  const auto Pictures = [Help] {
    std::vector<QTextImageFormat> Found;
    const QTextDocument* Page = Help->Browser->document();
    for (QTextBlock Block = Page->begin(); Block.isValid(); Block = Block.next())
      for (auto It = Block.begin(); !It.atEnd(); ++It)
        if (It.fragment().charFormat().isImageFormat())
          Found.push_back(It.fragment().charFormat().toImageFormat());
    return Found;
  };
  for (const QSize Size : {Help->size(), QSize(420, 400)}) {
    SCOPED_TRACE(Size.width());
    Help->resize(Size);
    QApplication::processEvents();
    const auto Found = Pictures();
    EXPECT_GE(Found.size(), 5u);
    for (const QTextImageFormat& Picture : Found) {
      EXPECT_GT(Picture.width(), 0) << Picture.name().toStdString();
      EXPECT_LE(Picture.width(), Help->PictureRoom()) << Picture.name().toStdString();
      // Shown large enough to read: the window's pictures at least half
      // the page wide.
      if (Picture.name() == "screenshot.png") {
        EXPECT_GE(Picture.width(), Help->PictureRoom() / 2);
      }
    }
  }
  // A section by its name: the wiring is far down the page.
  Help->ShowFile(Guide, QStringLiteral("route"));
  EXPECT_GT(Help->Browser->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace lumidot::testing
