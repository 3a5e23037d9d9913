// The progress window, the colour settings dialog, the font chooser, the
// about box and Qt's own dialogs as the program shows them.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app_test_support.h"
#include "outline/glyph_outlines.h"
#include "window/about_dialog.h"
#include "window/font_chooser.h"
#include "window/gui.h"
#include "window/progress_window.h"
#include "window/settings_dialog.h"

namespace lumidot::testing {
namespace {

using DialogsTest = TAppTest;

// The bar's paints are held to a time budget rather than one per step, so a long run of small
// steps doesn't spend its time on repainting.
TEST_F(DialogsTest, ProgressShowsStatusAndBarsAndPaintsSparingly) {
  TProgressWindow Progress;
  // The designed 358 × 70 and a band for the 取消 button.
  EXPECT_EQ(Progress.size(), QSize(358, 102));
  EXPECT_EQ(Progress.StatusLabel->text(), "正在寻找最优布点方法");
  Progress.Begin();
  EXPECT_TRUE(Progress.isVisible());
  Progress.AppendStatus("笔画");
  Progress.Refresh();
  // Begin has dropped the opening text, and the appended word arrives with a space before it.
  EXPECT_EQ(Progress.StatusLabel->text(), " 笔画");

  Progress.SetInnerMax(3);
  Progress.SetInnerPosition(0);
  // The count so far is taken off, so paints caused by showing the window and setting up the bar
  // don't use up the allowance.
  const int PaintsBefore = Progress.PaintCount();
  QElapsedTimer Clock;
  Clock.start();
  constexpr int kSteps = 20000;
  for (int I = 0; I < kSteps; ++I)
    Progress.StepInner();
  const int Paints = Progress.PaintCount() - PaintsBefore;
  // The allowance is two paints plus one for each repaint interval that passed: a loop lasting
  // three intervals may paint at most 5 times, though it makes 20000 steps.
  EXPECT_LE(Paints, 2 + Clock.elapsed() / TProgressWindow::kRepaintInterval);
  Progress.Finish();
  EXPECT_FALSE(Progress.isVisible());
  // Past the maximum the bar stays full.
  EXPECT_EQ(Progress.InnerBar->value(), Progress.InnerBar->maximum());
}

// The dialog writes to the caller's Colors as soon as a colour is chosen and reports through the
// callback. Cancel therefore has to put the opening values back and report once more.
TEST_F(DialogsTest, ColourChosenShowsAtOnceAndCancelBringsBackTheOpeningOnes) {
  TScriptedPrompts Scripted;
  TDisplayColors Colors;
  int Changes = 0;
  TSettingsDialog Config(nullptr, Scripted.Prompts, Colors, TWiringSettings{},
                         [&Changes] { ++Changes; });
  EXPECT_EQ(Config.windowTitle(), "设置");
  Config.show();
  // The first-use look: white background, silver grid, black outlines.
  EXPECT_EQ(Config.Swatches[0]->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(Config.Swatches[1]->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(Config.Swatches[2]->palette().color(QPalette::Window), QColor(Qt::black));

  Config.ChooseColor(1);  // the chooser is cancelled
  // 12632256 is 0xC0C0C0, which is 192 in each channel, the same silver the swatch shows.
  EXPECT_EQ(Colors.Grid, 12632256u);
  EXPECT_EQ(Changes, 0);
  Scripted.HasColor = true;
  // Pure green reads the same whether red or blue is the low byte, so this number doesn't depend
  // on the channel order.
  Scripted.NextColor = 0x00FF00;
  Config.ChooseButtons[1]->click();
  EXPECT_EQ(Colors.Grid, 0x00FF00u);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Config.Swatches[1]->palette().color(QPalette::Window), QColor(0, 255, 0));
  Config.BtnCancel->click();
  EXPECT_EQ(Colors.Grid, 12632256u);
  // The restore counts as a change too: one call for the choice and one for Cancel. The cancelled
  // chooser made none.
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Config.Swatches[1]->palette().color(QPalette::Window), QColor(192, 192, 192));
}

TEST_F(DialogsTest, QtsOwnDialogsSpeakChinese) {
  ASSERT_TRUE(InstallQtTranslations());
  QFileDialog Save(nullptr);
  // A native dialog would have no Qt buttons or labels for findChildren to collect.
  Save.setOption(QFileDialog::DontUseNativeDialog);
  Save.setAcceptMode(QFileDialog::AcceptSave);
  Save.show();
  QStringList Buttons;
  for (const QPushButton* Button : Save.findChildren<QPushButton*>())
    Buttons << Button->text();
  // Both wordings pass, with or without the "&S" that marks the access key.
  EXPECT_TRUE(Buttons.contains("保存(&S)") || Buttons.contains("保存"))
      << Buttons.join(",").toStdString();
  EXPECT_TRUE(Buttons.contains("取消")) << Buttons.join(",").toStdString();
  QStringList Labels;
  for (const QLabel* Label : Save.findChildren<QLabel*>())
    Labels << Label->text();
  EXPECT_TRUE(Labels.contains("文件名称(&N):") || Labels.join("").contains("文件名"))
      << Labels.join(",").toStdString();

  // The kinds of files too.
  const TChineseFileTypes Types;
  EXPECT_EQ(Types.type(QFileInfo(QDir::tempPath())), "文件夹");
  // The test never creates shop.lmd, so this kind must come from the suffix in the name alone.
  EXPECT_EQ(Types.type(QFileInfo("shop.lmd")), "LMD 文件");

  QMessageBox Box(QMessageBox::Question, "Lumidot", "?", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(Box.button(QMessageBox::Ok)->text(), "确定");
  EXPECT_EQ(Box.button(QMessageBox::Cancel)->text(), "取消");
}

TEST_F(DialogsTest, FontChooserListsTheNamesTheProgramSubstitutesFirst) {
  InstallFontSubstitutions();
  const QStringList Families = ChineseFontFamilies();
  for (const char* Name : {"宋体", "黑体", "楷体"})
    EXPECT_TRUE(Families.contains(QString::fromUtf8(Name))) << Name;
  // indexOf gives -1 for a missing name. 宋体 is known to be listed by now, so this also fails when
  // "AR PL UMing CN" is absent.
  EXPECT_LT(Families.indexOf("宋体"), Families.indexOf("AR PL UMing CN"));
  // removeDuplicates works on a temporary copy and returns how many entries it removed, so 0 means
  // each face is listed once.
  EXPECT_EQ(QStringList(Families).removeDuplicates(), 0);
  TFont Font;
  Font.SetName("黑体");
  TFontChooser Chooser(Font);
  EXPECT_EQ(Chooser.LstFamilies->currentItem()->text(), "黑体");
  // Typed into the face field, the first face that starts so is chosen.
  Chooser.show();
  // With the old name selected, the typed character replaces 黑体 instead of joining it.
  Chooser.EdtFamily->selectAll();
  TypeText(Chooser.EdtFamily, "楷");
  EXPECT_EQ(Chooser.LstFamilies->currentItem()->text(), "楷体");
  EXPECT_EQ(Chooser.Chosen().Name(), "楷体");
}

TEST_F(DialogsTest, AboutBoxStartsWithTheRequestLine) {
  TAboutDialog About(TempPath("Help.html"), SettingsPath());
  EXPECT_TRUE(About.Text->toPlainText().startsWith("如有新的需求或建议，请联系\n\n"));
  EXPECT_TRUE(About.Text->isReadOnly());
  EXPECT_EQ(About.BtnOk->text(), "确定(&O)");
}

}  // namespace
}  // namespace lumidot::testing
