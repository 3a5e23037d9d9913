// The new-text dialog: first-use values, the checks in order with their
// messages and focus, the settings written on close, the border type rule,
// add-text mode and a damaged font setting.
#include "window/new_text_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app_test_support.h"
#include "outline/glyph_outlines.h"

namespace lumidot::testing {
namespace {

// The tests act on the real dialog through its public fields and buttons and read the outcome from
// its getters, from the messages and errors recorded in Scripted, or from the stored settings.
// Settings outlive a dialog within one test, so a second dialog opened later shows what the first
// one left behind.
class NewTextDialogTest : public TAppTest {
 protected:
  // The mode is set before the window is shown. The caller owns the dialog, and the moment it is
  // destroyed matters: the tests look at the stored settings only after that.
  std::unique_ptr<TNewTextDialog> Open(int Mode) {
    auto Dialog =
        std::make_unique<TNewTextDialog>(nullptr, Scripted.Prompts, Settings(), Parameters);
    Dialog->SetMode(Mode);
    Dialog->show();
    return Dialog;
  }
  // The dialogs are locals of the test bodies, so this member outlives them. It also lasts for the
  // whole test, so messages from one dialog stay in it until they are cleared.
  TScriptedPrompts Scripted;
  // The document's parameters, which add-text mode shows.
  TLayoutParameters Parameters;
};

// No setting is written beforehand, so the fields can only show the dialog's own starting values.
// Accepting them untouched then proves that these values pass the dialog's checks.
TEST_F(NewTextDialogTest, FirstUseShowsTheDesignedValuesAndStoresThemOnClose) {
  auto Dialog = Open(TNewTextDialog::kNewTextMode);
  EXPECT_EQ(Dialog->EdtIntervalV->text(), "12");
  EXPECT_EQ(Dialog->EdtIntervalH->text(), "12");
  EXPECT_EQ(Dialog->EdtDiameter->text(), "26");
  EXPECT_EQ(Dialog->EdtText->toPlainText(), "您");
  EXPECT_EQ(Dialog->EdtWordWidth->text(), "1000");
  EXPECT_EQ(Dialog->EdtWordHeight->text(), "1000");
  // Only the start is compared, because the field may go on with an arrow and the name of the face
  // that really draws.
  EXPECT_TRUE(Dialog->EdtFontName->text().startsWith("宋体"));
  EXPECT_TRUE(Dialog->GetFont().Bold());
  EXPECT_EQ(Dialog->GetFont().Height(), -56);
  EXPECT_EQ(Dialog->EdtMargin->text(), "1");
  EXPECT_FALSE(Dialog->ChkUseMargin->isChecked());
  EXPECT_EQ(Dialog->GetBorderType(), 0);
  // 宋体 is not the font that offers a choice of border, so the group is off and the type stays 0.
  EXPECT_FALSE(Dialog->GrpBorderType->isEnabled());
  EXPECT_TRUE(Dialog->EdtDiameter->isEnabled());
  EXPECT_TRUE(Scripted.Errors.isEmpty());

  EXPECT_TRUE(Dialog->CheckAndAccept());
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  const TNewTextParams Params = Dialog->GetParams();
  EXPECT_EQ(Params.Text, "您");
  EXPECT_EQ(Params.Diameter, 26);
  EXPECT_EQ(Params.Margin, 1);
  // The dialog has to be gone before the settings are read, since they are written on closing.
  Dialog.reset();
  EXPECT_EQ(Setting("IntervalV"), "12");
  EXPECT_EQ(Setting("Word"), "您");
  EXPECT_EQ(Setting("Margin"), "1");
  EXPECT_EQ(Setting("UseMargin"), "0");
  EXPECT_EQ(Setting("Border"), "0");
  // The font text only has to exist; its exact form is not fixed here.
  EXPECT_NE(Setting("WordFont"), "<absent>");
}

// Each case spoils a single field of an otherwise valid dialog and expects exactly one message, so
// checking must stop at the first failure. A diameter of -5 is also below the margin of 1, yet
// only the diameter message may appear, which puts the sign check before the margin check.
TEST_F(NewTextDialogTest, TheFirstBadFieldIsReportedFocusedAndSelected) {
  struct TCase {
    const char* Name;
    // A pointer to member names the field without a dialog, because every case opens a new one.
    QLineEdit* TNewTextDialog::*Field;
    const char* Text;
    const char* Message;
    QLineEdit* TNewTextDialog::*Focus;  // nullptr: the focus does not move
  };
  // Some values sit at a limit. 1e999 is too large for a double and counts as no number. The
  // first-use box is 1000 mm on both sides, so half of it is 500 and a line spacing of -500.5 is
  // just too low. A diameter of 0.5 is positive but smaller than the first-use margin of 1; there
  // the focus goes to the margin, not to the field that was edited.
  const TCase Cases[] = {
      {"comma in a point locale", &TNewTextDialog::EdtIntervalV, "1,5",
       "灯管垂直距离中输入了非法数字", &TNewTextDialog::EdtIntervalV},
      {"horizontal gap", &TNewTextDialog::EdtIntervalH, "12mm", "灯管水平距离中输入了非法数字",
       &TNewTextDialog::EdtIntervalH},
      {"diameter", &TNewTextDialog::EdtDiameter, "", "灯管直径中输入了非法数字",
       &TNewTextDialog::EdtDiameter},
      {"height", &TNewTextDialog::EdtWordHeight, "abc", "字高输入了非法数字",
       &TNewTextDialog::EdtWordHeight},
      {"width", &TNewTextDialog::EdtWordWidth, "1e999", "字宽中输入了非法数字",
       &TNewTextDialog::EdtWordWidth},
      {"thousands separator", &TNewTextDialog::EdtWordWidth, "1,000", "字宽中输入了非法数字",
       &TNewTextDialog::EdtWordWidth},
      {"width zero", &TNewTextDialog::EdtWordWidth, "0", "字符宽度和高度必须大于0",
       &TNewTextDialog::EdtWordWidth},
      {"mirrored width", &TNewTextDialog::EdtWordWidth, "-1000", "字符宽度和高度必须大于0",
       &TNewTextDialog::EdtWordWidth},
      {"height zero", &TNewTextDialog::EdtWordHeight, "0", "字符宽度和高度必须大于0",
       &TNewTextDialog::EdtWordHeight},
      {"diameter zero", &TNewTextDialog::EdtDiameter, "0", "灯管直径必须大于0",
       &TNewTextDialog::EdtDiameter},
      {"negative diameter", &TNewTextDialog::EdtDiameter, "-5", "灯管直径必须大于0",
       &TNewTextDialog::EdtDiameter},
      {"negative vertical gap", &TNewTextDialog::EdtIntervalV, "-2", "间距不能为负数",
       &TNewTextDialog::EdtIntervalV},
      {"negative horizontal gap", &TNewTextDialog::EdtIntervalH, "-25.5", "间距不能为负数",
       &TNewTextDialog::EdtIntervalH},
      {"letter spacing", &TNewTextDialog::EdtLetterSpacing, "5 mm", "字距中输入了非法数字",
       &TNewTextDialog::EdtLetterSpacing},
      {"line spacing past half a box", &TNewTextDialog::EdtLineSpacing, "-500.5",
       "行距不能小于半个字框的负值（-500 毫米）", &TNewTextDialog::EdtLineSpacing},
      {"diameter below the margin", &TNewTextDialog::EdtDiameter, "0.5", "边距过大！",
       &TNewTextDialog::EdtMargin},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Scripted is shared by all cases; without this the second case would find two messages in the
    // list.
    Scripted.Messages.clear();
    // Stored fields may hold invalid text, as the cancel test shows. Without a fresh start the
    // "1,5" of the first case could be loaded again and be reported in place of the later cases'
    // own bad field.
    ForgetSettings();
    auto Dialog = Open(TNewTextDialog::kNewTextMode);
    // The focus starts on a field that no case in the table names as its target, so finding it
    // elsewhere proves that the check moved it.
    Dialog->EdtText->setFocus();
    (Dialog.get()->*Case.Field)->setText(QString::fromUtf8(Case.Text));
    EXPECT_FALSE(Dialog->CheckAndAccept());
    EXPECT_EQ(Scripted.Messages, QStringList{QString::fromUtf8(Case.Message)});
    EXPECT_NE(Dialog->result(), QDialog::Accepted);
    if (Case.Focus != nullptr) {
      QLineEdit* Focused = Dialog.get()->*Case.Focus;
      EXPECT_EQ(Dialog->focusWidget(), Focused);
      // The whole content must be selected, so that typing replaces it. In the case with the empty
      // diameter both sides are empty strings.
      EXPECT_EQ(Focused->selectedText(), Focused->text());
    } else {
      EXPECT_EQ(Dialog->focusWidget(), static_cast<QWidget*>(Dialog->EdtText));
    }
  }
  // The text field is no line edit: an empty text is refused on its own.
  auto Dialog = Open(TNewTextDialog::kNewTextMode);
  // The list still holds the message of the last case. The settings are not forgotten here, so
  // this dialog opens with whatever that case left stored.
  Scripted.Messages.clear();
  Dialog->EdtText->setPlainText("");
  // The focus starts away from the text field, so that the move to it can be seen.
  Dialog->EdtDiameter->setFocus();
  EXPECT_FALSE(Dialog->CheckAndAccept());
  EXPECT_EQ(Scripted.Messages, QStringList{"请输入文字"});
  EXPECT_EQ(Dialog->focusWidget(), static_cast<QWidget*>(Dialog->EdtText));
}

TEST_F(NewTextDialogTest, LinesAndArrangementGoToTheSettingsAndComeBack) {
  {
    auto Dialog = Open(TNewTextDialog::kNewTextMode);
    EXPECT_TRUE(Dialog->RadHorizontal->isChecked());
    // The text contains a line break and ends in a backslash, the two characters that need
    // escaping when stored.
    Dialog->EdtText->setPlainText("欢迎\n光临\\");
    Dialog->RadVertical->setChecked(true);
    Dialog->EdtLetterSpacing->setText("-20");
    Dialog->EdtLineSpacing->setText("35");
    EXPECT_TRUE(Dialog->CheckAndAccept());
    const TNewTextParams Params = Dialog->GetParams();
    EXPECT_EQ(Params.Text, "欢迎\n光临\\");
    // The flow carries the direction, then the letter spacing of -20 and the line spacing of 35. A
    // negative letter spacing is accepted.
    EXPECT_EQ(Params.Flow, (TTextFlow{TTextDirection::Vertical, -20, 35, true}));
  }
  // The stored text holds a backslash and the letter n for the line break, and two backslashes for
  // the typed one. Doubling is what lets the reader tell a typed backslash followed by n from a
  // line break.
  EXPECT_EQ(Setting("Word"), "欢迎\\n光临\\\\");
  EXPECT_EQ(Setting("Direction"), "1");
  auto Next = Open(TNewTextDialog::kNewTextMode);
  EXPECT_EQ(Next->EdtText->toPlainText(), "欢迎\n光临\\");
  EXPECT_TRUE(Next->RadVertical->isChecked());
  EXPECT_EQ(Next->EdtLineSpacing->text(), "35");
}

TEST_F(NewTextDialogTest, MarginIsOfferedAndCommaWorksWhereItIsTheSeparator) {
  {
    auto Dialog = Open(TNewTextDialog::kNewTextMode);
    EXPECT_TRUE(Dialog->EdtMargin->isVisible());
    EXPECT_TRUE(Dialog->EdtMargin->isEnabled());
    EXPECT_TRUE(Dialog->ChkUseMargin->isVisible());
    Dialog->EdtMargin->setText("3");
    Dialog->ChkUseMargin->setChecked(true);
    // Zero is the lowest gap allowed: only negative gaps are refused.
    Dialog->EdtIntervalV->setText("0");
    EXPECT_TRUE(Dialog->CheckAndAccept());
    EXPECT_EQ(Dialog->GetParams().Margin, 3);
    EXPECT_TRUE(Dialog->GetParams().UseMargin);
  }
  // The default locale belongs to the whole process, so it is saved here and put back below, after
  // the German dialog has closed. The EXPECT checks in between do not leave the test when they
  // fail, so the restoring line is still reached.
  const QLocale Saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    auto Dialog = Open(TNewTextDialog::kNewTextMode);
    // The same text is refused as a number in the table of bad fields, where the decimal separator
    // is a point; here it reads as 1.5.
    Dialog->EdtIntervalV->setText("1,5");
    EXPECT_TRUE(Dialog->CheckAndAccept());
    EXPECT_EQ(Dialog->GetIntervalV(), 1.5);
  }
  QLocale::setDefault(Saved);
  EXPECT_TRUE(Scripted.Messages.isEmpty());
}

// The text "x7" comes back exactly as typed, so the settings keep the text of the field and not a
// parsed number. The next dialog must therefore cope with stored text that is no number.
TEST_F(NewTextDialogTest, CancelStillStoresTheFieldsInvalidOnesIncluded) {
  {
    auto Dialog = Open(TNewTextDialog::kNewTextMode);
    Dialog->EdtIntervalV->setText("x7");
    Dialog->EdtText->setPlainText("好");
    Dialog->reject();
  }
  auto Next = Open(TNewTextDialog::kNewTextMode);
  EXPECT_EQ(Next->EdtIntervalV->text(), "x7");
  EXPECT_EQ(Next->EdtText->toPlainText(), "好");
}

// A font drawn by a substitute shows both names joined by an arrow, and one that draws itself
// shows its name alone. The substitutions have to be installed before the names are looked up.
TEST_F(NewTextDialogTest, FontFieldNamesTheFaceThatDraws) {
  InstallFontSubstitutions();
  TFont Font;
  Font.SetName("宋体");
  EXPECT_EQ(FontFieldText(Font), "宋体 → AR PL UMing CN");
  Font.SetName("AR PL UMing CN");
  EXPECT_EQ(FontFieldText(Font), "AR PL UMing CN");
  auto Dialog = Open(TNewTextDialog::kNewTextMode);
  EXPECT_EQ(Dialog->EdtFontName->text(), "宋体 → AR PL UMing CN");
  // The substitute is for display only; the font handed on keeps the name that was chosen.
  EXPECT_EQ(Dialog->GetFont().Name(), "宋体");
}

TEST_F(NewTextDialogTest, OnlyTheSplineFontEnablesTheBorderType) {
  auto Dialog = Open(TNewTextDialog::kNewTextMode);
  // The name is set before the click, because the font prompt is answered from it while the click
  // is being handled.
  Scripted.FontName = "华文行楷";
  Dialog->BtnFont->click();
  EXPECT_TRUE(Dialog->EdtFontName->text().startsWith("华文行楷"));
  EXPECT_TRUE(Dialog->GrpBorderType->isEnabled());
  Dialog->RadSpline->setChecked(true);
  Dialog.reset();

  // The stored spline choice comes back with the font.
  Dialog = Open(TNewTextDialog::kNewTextMode);
  EXPECT_TRUE(Dialog->EdtFontName->text().startsWith("华文行楷"));
  EXPECT_EQ(Dialog->GetBorderType(), 1);
  EXPECT_TRUE(Dialog->GrpBorderType->isEnabled());

  // Picking another font must do more than disable the group: the restored spline choice falls
  // back to type 0 as well.
  Scripted.FontName = "黑体";
  Dialog->BtnFont->click();
  EXPECT_FALSE(Dialog->GrpBorderType->isEnabled());
  EXPECT_EQ(Dialog->GetBorderType(), 0);
  EXPECT_EQ(Dialog->GetFont().Name(), "黑体");
}

TEST_F(NewTextDialogTest, AddTextModeShowsTheProjectAndWritesNothing) {
  Parameters.SetRealInterH(12);
  // In doubles this sum is slightly more than 0.3 (0.30000000000000004), so the expected "0.3"
  // shows that the field rounds away such noise.
  Parameters.SetRealInterV(0.1 + 0.2);
  Parameters.SetRealDiameter(26.5);
  Parameters.FWordWidth = 800;
  Parameters.FWordHeight = 1000;
  // The border type is 1 although the font is 黑体. In this mode the dialog shows the document's
  // value as it is and does not reset it by the font rule.
  Parameters.FBorderType = 1;
  TFont Font;
  Font.SetName("黑体");
  Parameters.SetFont(Font);
  {
    auto Dialog = Open(TNewTextDialog::kAddTextMode);
    EXPECT_EQ(Dialog->EdtIntervalH->text(), "12");
    EXPECT_EQ(Dialog->EdtIntervalV->text(), "0.3");
    EXPECT_EQ(Dialog->EdtDiameter->text(), "26.5");
    EXPECT_EQ(Dialog->EdtWordWidth->text(), "800");
    EXPECT_EQ(Dialog->EdtText->toPlainText(), "");
    EXPECT_TRUE(Dialog->EdtFontName->text().startsWith("黑体"));
    EXPECT_EQ(Dialog->GetBorderType(), 1);
    EXPECT_FALSE(Dialog->EdtDiameter->isEnabled());
    EXPECT_FALSE(Dialog->BtnFont->isEnabled());
    EXPECT_TRUE(Dialog->EdtText->isEnabled());
    // Add-text mode starts with an empty text, which the checks refuse, so something has to be
    // typed before accepting.
    Dialog->EdtText->setPlainText("好");
    EXPECT_TRUE(Dialog->CheckAndAccept());
    EXPECT_EQ(Dialog->GetText(), "好");
  }
  // Nothing in this test writes a setting beforehand, so a missing file proves that neither
  // accepting nor closing stored anything.
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(NewTextDialogTest, ADamagedFontSettingIsReportedAndTheDialogStillOpens) {
  // The settings are written before the dialog is opened, because it loads them while opening.
  Settings().WriteString("system", "WordFont", "0123456789");
  Settings().WriteString("system", "Margin", "5");
  Settings().WriteString("system", "Diameter", "30");
  auto Dialog = Open(TNewTextDialog::kNewTextMode);
  EXPECT_EQ(Scripted.Errors, QStringList{"字体文本太短，不是有效的字体格式"});
  EXPECT_EQ(Dialog->EdtDiameter->text(), "30");
  // The stored diameter of 30 was taken, but the margin shows neither the stored 5 nor the
  // first-use 1. The border group is likewise enabled, although 宋体 disables it on first use.
  EXPECT_EQ(Dialog->EdtMargin->text(), "0");
  EXPECT_TRUE(Dialog->GrpBorderType->isEnabled());
  Dialog.reset();
  // Closing writes a good font text over the damaged one.
  TFont Read;
  Settings().ReadFont("system", "WordFont", Read, Read);
  // The setting is decoded as a font instead of compared as text, so this also shows that the new
  // text can be read.
  EXPECT_EQ(Read.Name(), "宋体");
}

}  // namespace
}  // namespace lumidot::testing
