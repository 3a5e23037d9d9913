// The new-text dialog.
#include "window/new_text_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "document/text_flow.h"
#include "files/font_file.h"
#include "settings/settings_store.h"
#include "window/locale_numbers.h"

namespace lumidot {

namespace {

// Gathers what a text needs before it is laid out: the characters, font, word size, lamp spacing,
// flow, margin and border type. SetMode has to run before the dialog is first shown, because the
// first showEvent fills the fields through FormShow, from the settings for a new text or from
// FCurrent and FDocumentFlow for an added one. OK goes through CheckAndAccept, which keeps the
// dialog open until the values pass; GetParams then collects them. The chosen font lives in FFont,
// not in its read-only field. In new-text mode the destructor writes the fields back to the
// settings.
const QString kSection = QStringLiteral("system");
// Only this face has a spline outline worth choosing.
const QString kSplineFont = QStringLiteral("华文行楷");

// Unreadable text counts as 0, so a caller cannot tell it from a typed 0. CheckAndAccept therefore
// parses the texts itself before it accepts.
double NumberOf(const QLineEdit* Edit) {
  double Value = 0;
  return ParseLocaleNumber(Edit->text(), Value) ? Value : 0;
}

// The font button's picture: a large character in the button's own font.
QIcon FontButtonIcon() {
  QPixmap Pixmap(32, 32);
  // A new QPixmap has undefined contents, so it is cleared before the character is drawn.
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  QFont Font = Painter.font();
  // Pixels rather than points keep the 26-pixel character inside the 32-pixel square whatever the
  // screen's resolution.
  Font.setPixelSize(26);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.drawText(Pixmap.rect(), Qt::AlignCenter, QStringLiteral("字"));
  return QIcon(Pixmap);
}

}  // namespace

// Qt silently substitutes another face for one that is not installed, and QFontInfo tells which
// face is really used. With the name "A" and the face "B" the field reads "A → B"; with "a" in
// place of "B" it reads just "A", since case is ignored. The result is for display only and must
// not be taken back as a font name.
QString FontFieldText(const TFont& Font) {
  const QString Used = QFontInfo(Font.ToQFont()).family();
  if (Used.isEmpty() || Used.compare(Font.Name(), Qt::CaseInsensitive) == 0)
    return Font.Name();
  return Font.Name() + QStringLiteral(" → ") + Used;
}

// The values set here are first-use ones that stay only where FormShow does not replace them.
TNewTextDialog::TNewTextDialog(QWidget* Parent, const TPrompts& Prompts, TSettingsStore& Settings,
                               const TLayoutParameters& Current)
    : QDialog(Parent), FPrompts(Prompts), FSettings(Settings), FCurrent(Current) {
  setWindowTitle(QString());

  // FButtonFont keeps the first-use font as the fallback for the settings, while FFont follows the
  // user's choice.
  FButtonFont = FirstUseFont();
  FFont = FButtonFont;

  auto* LampGroup = new QGroupBox(QStringLiteral("灯管设置(单位：mm)"), this);
  EdtIntervalV = new QLineEdit(FormatLocaleNumber(kFirstUseIntervalV), LampGroup);
  EdtIntervalH = new QLineEdit(FormatLocaleNumber(kFirstUseIntervalH), LampGroup);
  EdtDiameter = new QLineEdit(FormatLocaleNumber(kFirstUseDiameter), LampGroup);
  auto* LampLayout = new QGridLayout(LampGroup);
  LampLayout->addWidget(new QLabel(QStringLiteral("灯管垂直间距"), LampGroup), 0, 0);
  LampLayout->addWidget(EdtIntervalV, 0, 1);
  LampLayout->addWidget(new QLabel(QStringLiteral("水平间距"), LampGroup), 0, 2);
  LampLayout->addWidget(EdtIntervalH, 0, 3);
  LampLayout->addWidget(new QLabel(QStringLiteral("灯管直径"), LampGroup), 1, 0);
  LampLayout->addWidget(EdtDiameter, 1, 1);
  // Lamps on the lattice along thin parts the lattice misses.
  ChkFillThinParts = new QCheckBox(QStringLiteral("细笔画补灯"), LampGroup);
  ChkFillThinParts->setChecked(kFirstUseFillThinParts);
  LampLayout->addWidget(ChkFillThinParts, 1, 2, 1, 2);

  // Several lines: each is a row of boxes (a column when vertical).
  EdtText = new QPlainTextEdit(QStringLiteral("您"), this);
  // Without this the Tab key would type a tab into the text instead of moving on to the next
  // field.
  EdtText->setTabChangesFocus(true);
  // Room for three lines plus 12 pixels for the frame and margins: a line spacing of 16 gives 60
  // pixels.
  EdtText->setFixedHeight(EdtText->fontMetrics().lineSpacing() * 3 + 12);
  EdtWordWidth = new QLineEdit(FormatLocaleNumber(kFirstUseWordWidth), this);
  EdtWordHeight = new QLineEdit(FormatLocaleNumber(kFirstUseWordHeight), this);
  EdtFontName = new QLineEdit(this);
  // Only the two font buttons change the font, so FFont and this field are always set by code.
  EdtFontName->setReadOnly(true);
  BtnFont = new QPushButton(this);
  BtnFont->setFont(FButtonFont.ToQFont());
  BtnFont->setIcon(FontButtonIcon());
  BtnFont->setIconSize(QSize(32, 32));
  auto* TextLayout = new QGridLayout;
  TextLayout->addWidget(new QLabel(QStringLiteral("字符串"), this), 0, 0);
  TextLayout->addWidget(EdtText, 0, 1, 1, 3);
  TextLayout->addWidget(new QLabel(QStringLiteral("字宽(单位:mm)"), this), 1, 0);
  TextLayout->addWidget(EdtWordWidth, 1, 1);
  TextLayout->addWidget(new QLabel(QStringLiteral("字高"), this), 1, 2);
  TextLayout->addWidget(EdtWordHeight, 1, 3);
  TextLayout->addWidget(EdtFontName, 2, 0, 1, 3);
  TextLayout->addWidget(BtnFont, 2, 3);
  BtnFontFile = new QPushButton(QStringLiteral("字体文件..."), this);
  TextLayout->addWidget(BtnFontFile, 3, 3);

  // How the boxes follow each other.
  auto* FlowGroup = new QGroupBox(QStringLiteral("排列"), this);
  // The two buttons exclude each other because they share FlowGroup as parent; a further radio
  // button in this group would join the same choice.
  RadHorizontal = new QRadioButton(QStringLiteral("横排"), FlowGroup);
  RadVertical = new QRadioButton(QStringLiteral("竖排"), FlowGroup);
  RadHorizontal->setChecked(true);
  EdtLetterSpacing = new QLineEdit(FormatLocaleNumber(0), FlowGroup);
  EdtLineSpacing = new QLineEdit(FormatLocaleNumber(0), FlowGroup);
  auto* FlowLayout = new QGridLayout(FlowGroup);
  FlowLayout->addWidget(RadHorizontal, 0, 0);
  FlowLayout->addWidget(RadVertical, 0, 1);
  FlowLayout->addWidget(new QLabel(QStringLiteral("字距(单位:mm)"), FlowGroup), 1, 0);
  FlowLayout->addWidget(EdtLetterSpacing, 1, 1);
  FlowLayout->addWidget(new QLabel(QStringLiteral("行距"), FlowGroup), 1, 2);
  FlowLayout->addWidget(EdtLineSpacing, 1, 3);
  // Letters and digits at their own width in a horizontal text.
  ChkProportional = new QCheckBox(QStringLiteral("比例字宽"), FlowGroup);
  ChkProportional->setChecked(true);
  FlowLayout->addWidget(ChkProportional, 0, 2, 1, 2);

  GrpBorderType = new QGroupBox(QStringLiteral("边线类型"), this);
  RadPolyline = new QRadioButton(QStringLiteral("多段线"), GrpBorderType);
  RadSpline = new QRadioButton(QStringLiteral("样条曲线"), GrpBorderType);
  // The ids 0 and 1 are the same numbers that GetBorderType returns and SetBorderType takes.
  FBorderGroup = new QButtonGroup(this);
  FBorderGroup->addButton(RadPolyline, 0);
  FBorderGroup->addButton(RadSpline, 1);
  RadPolyline->setChecked(true);
  auto* BorderLayout = new QHBoxLayout(GrpBorderType);
  BorderLayout->addWidget(RadPolyline);
  BorderLayout->addWidget(RadSpline);

  // The lamp-to-edge clearance the push-out keeps when the box is ticked.
  auto* MarginGroup = new QGroupBox(QStringLiteral("边框"), this);
  EdtMargin = new QLineEdit(QStringLiteral("0"), MarginGroup);
  ChkUseMargin = new QCheckBox(QStringLiteral("使用边距"), MarginGroup);
  auto* MarginLayout = new QHBoxLayout(MarginGroup);
  MarginLayout->addWidget(new QLabel(QStringLiteral("边距(单位:mm)"), MarginGroup));
  MarginLayout->addWidget(EdtMargin);
  MarginLayout->addWidget(ChkUseMargin);

  BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  // The dialog is accepted only from within CheckAndAccept, so a refused value leaves it open with
  // the entries intact.
  connect(BtnOk, &QPushButton::clicked, this, [this] { CheckAndAccept(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnFont, &QPushButton::clicked, this, [this] { ChooseFont(); });
  connect(BtnFontFile, &QPushButton::clicked, this, [this] { ChooseFontFile(); });
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BtnOk);
  Buttons->addWidget(BtnCancel);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(LampGroup);
  // TextLayout was made without a parent; adding it here hands its ownership to the dialog's
  // layout.
  Layout->addLayout(TextLayout);
  Layout->addWidget(FlowGroup);
  Layout->addWidget(GrpBorderType);
  Layout->addWidget(MarginGroup);
  Layout->addLayout(Buttons);
  // The dialog keeps the size its layout asks for, and the user cannot resize it.
  Layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Only a new text updates the stored values; an added text shows the document's own, which must
// not replace them. The result is not looked at, so the entries are remembered after Cancel as
// well.
TNewTextDialog::~TNewTextDialog() {
  if (FMode != kNewTextMode)
    return;
  try {
    try {
      // The fields can still be read here, since Qt deletes child widgets only after this
      // destructor's body has run.
      WriteSettings();
    } catch (const std::exception& E) {
      // The message gets the parent as its owner because the dialog itself is already going away.
      if (FPrompts.Error)
        FPrompts.Error(parentWidget(), QString::fromUtf8(E.what()));
    }
  } catch (...) {
    // Nothing leaves a destructor, not even a failing message box.
  }
}

// Outside new-text mode the listed fields are locked, as an added text takes these values from the
// document. EdtText stays open, and the border group is left to ApplyBorderRule. Only the enabled
// state changes here: the contents follow FMode once, at the first show, so a later call would not
// refill them.
void TNewTextDialog::SetMode(int Mode) {
  FMode = Mode;
  const bool Editable = Mode == kNewTextMode;
  for (QWidget* Field : std::initializer_list<QWidget*>{
           EdtIntervalV, EdtIntervalH, EdtDiameter, EdtFontName, EdtWordWidth, EdtWordHeight,
           BtnFont, BtnFontFile, EdtMargin, ChkUseMargin, RadHorizontal, RadVertical,
           EdtLetterSpacing, EdtLineSpacing, ChkProportional, ChkFillThinParts})
    Field->setEnabled(Editable);
}

double TNewTextDialog::GetIntervalV() const {
  return NumberOf(EdtIntervalV);
}
double TNewTextDialog::GetIntervalH() const {
  return NumberOf(EdtIntervalH);
}
double TNewTextDialog::GetDiameter() const {
  return NumberOf(EdtDiameter);
}
double TNewTextDialog::GetWordWidth() const {
  return NumberOf(EdtWordWidth);
}
double TNewTextDialog::GetWordHeight() const {
  return NumberOf(EdtWordHeight);
}
double TNewTextDialog::GetMargin() const {
  return NumberOf(EdtMargin);
}
QString TNewTextDialog::GetText() const {
  return EdtText->toPlainText();
}
bool TNewTextDialog::GetUseMargin() const {
  return ChkUseMargin->isChecked();
}
int TNewTextDialog::GetBorderType() const {
  return RadSpline->isChecked() ? 1 : 0;
}

// A spacing that does not parse becomes 0 here, which is why CheckAndAccept parses both spacing
// fields before it relies on this.
TTextFlow TNewTextDialog::GetFlow() const {
  TTextFlow Flow;
  Flow.Direction = RadVertical->isChecked() ? TTextDirection::Vertical : TTextDirection::Horizontal;
  Flow.LetterSpacing = NumberOf(EdtLetterSpacing);
  Flow.LineSpacing = NumberOf(EdtLineSpacing);
  Flow.Proportional = ChkProportional->isChecked();
  return Flow;
}

// Takes the fields as they stand, without checking them; CheckAndAccept starts from this result
// and does the checking.
TNewTextParams TNewTextDialog::GetParams() const {
  TNewTextParams Params;
  Params.Text = GetText();
  Params.Font = GetFont();
  Params.WordWidth = GetWordWidth();
  Params.WordHeight = GetWordHeight();
  Params.Diameter = GetDiameter();
  Params.IntervalH = GetIntervalH();
  Params.IntervalV = GetIntervalV();
  Params.Margin = GetMargin();
  Params.UseMargin = GetUseMargin();
  Params.BorderType = GetBorderType();
  Params.Flow = GetFlow();
  Params.FillThinParts = ChkFillThinParts->isChecked();
  return Params;
}

void TNewTextDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A show event also comes when a hidden or minimised window returns. Filling the fields again
  // then would discard what the user has typed.
  if (FShown)
    return;
  // Set before the filling, so a failed FormShow is not tried again at the next show.
  FShown = true;
  // A font text in the settings that does not decode stops the filling
  // here; the dialog opens all the same, with the rest as designed.
  try {
    FormShow();
  } catch (const std::exception& E) {
    if (FPrompts.Error)
      FPrompts.Error(this, QString::fromUtf8(E.what()));
  }
}

// The border rule comes last because it depends on FFont, which the filling sets. In a mode other
// than these two the fields keep the constructor's values.
void TNewTextDialog::FormShow() {
  if (FMode == kNewTextMode)
    ShowNewTextFields();
  else if (FMode == kAddTextMode)
    ShowAddTextFields();
  ApplyBorderRule();
}

// A key not yet stored falls back to its first-use value. Numbers go into the fields as stored
// text, so an unreadable one stays visible and is refused at OK rather than silently replaced.
void TNewTextDialog::ShowNewTextFields() {
  const TSettingsStore& Ini = FSettings;
  // Field and FFont are put in agreement first, so that they still match a usable font if reading
  // WordFont throws further down.
  EdtFontName->setText(FontFieldText(FButtonFont));
  FFont = FButtonFont;
  // The default is formatted for the locale, as ParseLocaleNumber will read it back from the
  // field.
  const auto ReadNumberText = [&Ini](const char* Key, double Default) {
    return Ini.ReadString(kSection, QLatin1String(Key), FormatLocaleNumber(Default));
  };
  EdtIntervalV->setText(ReadNumberText("IntervalV", kFirstUseIntervalV));
  EdtIntervalH->setText(ReadNumberText("IntervalH", kFirstUseIntervalH));
  EdtDiameter->setText(ReadNumberText("Diameter", kFirstUseDiameter));
  // The settings hold one line: line breaks are kept as "\n".
  EdtText->setPlainText(UnescapeLineBreaks(
      Ini.ReadString(kSection, QStringLiteral("Word"), QString::fromUtf8(kDefaultWord))));
  EdtWordWidth->setText(ReadNumberText("WordWidth", kFirstUseWordWidth));
  EdtWordHeight->setText(ReadNumberText("WordHeight", kFirstUseWordHeight));
  // A separate copy, so that the fallback does not change while ReadFont writes to FFont.
  const TFont Default = FFont;
  Ini.ReadFont(kSection, QStringLiteral("WordFont"), FFont, Default);
  EdtFontName->setText(FontFieldText(FFont));
  EdtMargin->setText(ReadNumberText("Margin", kFirstUseMargin));
  ChkUseMargin->setChecked(Ini.ReadBool(kSection, QStringLiteral("UseMargin"), kFirstUseUseMargin));
  // Just 1 means vertical; a stored 0 or 7 both give horizontal.
  const bool Vertical = Ini.ReadInteger(kSection, QStringLiteral("Direction"), 0) == 1;
  (Vertical ? RadVertical : RadHorizontal)->setChecked(true);
  EdtLetterSpacing->setText(ReadNumberText("LetterSpacing", 0));
  EdtLineSpacing->setText(ReadNumberText("LineSpacing", 0));
  ChkProportional->setChecked(Ini.ReadBool(kSection, QStringLiteral("Proportional"), true));
  ChkFillThinParts->setChecked(
      Ini.ReadBool(kSection, QStringLiteral("FillThinParts"), kFirstUseFillThinParts));
  // The stored border type counts only for the spline face; with another face the choice is
  // polyline even if 1 is stored. FFont must have been read by now.
  if (FFont.Name() != kSplineFont)
    SetBorderType(0);
  else
    SetBorderType(Ini.ReadInteger(kSection, QStringLiteral("Border"), kFirstUseBorderType));
}

// Shows the document's parameters, with an empty text for the user to fill in. FDocumentFlow has
// to be set before the first show for the flow fields to be right.
void TNewTextDialog::ShowAddTextFields() {
  EdtFontName->setText(FontFieldText(FCurrent.FFont));
  FFont = FCurrent.FFont;
  EdtIntervalV->setText(FormatLocaleNumber(FCurrent.FRealInterV));
  EdtIntervalH->setText(FormatLocaleNumber(FCurrent.FRealInterH));
  EdtDiameter->setText(FormatLocaleNumber(FCurrent.FRealDiameter));
  EdtWordWidth->setText(FormatLocaleNumber(FCurrent.FWordWidth));
  EdtWordHeight->setText(FormatLocaleNumber(FCurrent.FWordHeight));
  EdtMargin->setText(FormatLocaleNumber(FCurrent.FMargin));
  EdtText->clear();
  ChkUseMargin->setChecked(FCurrent.FUseMargin);
  // Add text follows the document's flow, which the fields show.
  (FDocumentFlow.Direction == TTextDirection::Vertical ? RadVertical : RadHorizontal)
      ->setChecked(true);
  EdtLetterSpacing->setText(FormatLocaleNumber(FDocumentFlow.LetterSpacing));
  EdtLineSpacing->setText(FormatLocaleNumber(FDocumentFlow.LineSpacing));
  ChkProportional->setChecked(FDocumentFlow.Proportional);
  ChkFillThinParts->setChecked(FCurrent.FFillThinParts);
  SetBorderType(FCurrent.FBorderType);
}

// Checking one button unchecks the other, so nothing needs clearing first.
void TNewTextDialog::SetBorderType(int Index) {
  // A stored index outside the two items shows the first.
  (Index == 1 ? RadSpline : RadPolyline)->setChecked(true);
}

// Only locks or unlocks the group; the checked type stays as it is. Code that changes the font
// must therefore also reset the type when the group ends up locked.
void TNewTextDialog::ApplyBorderRule() {
  GrpBorderType->setEnabled(FFont.Name() == kSplineFont);
}

void TNewTextDialog::ChooseFont() {
  // The prompt works on a copy, so cancelling leaves FFont as it was.
  TFont Chosen = FFont;
  if (!FPrompts.ChooseFont(this, Chosen))
    return;
  FFont = Chosen;
  EdtFontName->setText(FontFieldText(FFont));
  ApplyBorderRule();
  // Going from the spline face to another would otherwise leave spline checked in a locked group,
  // and GetBorderType would go on returning 1.
  if (!GrpBorderType->isEnabled())
    SetBorderType(0);
}

void TNewTextDialog::ChooseFontFile() {
  // Both spellings of each extension are listed because file name filters can be case-sensitive.
  const QString Path = ChooseOpenFile(
      FPrompts, this, FSettings, QStringLiteral("字体文件(*.ttf *.otf *.ttc *.TTF *.OTF *.TTC)"));
  if (Path.isEmpty())
    return;
  try {
    // Only the name changes; the other properties of FFont stay. LoadFontFile runs before SetName,
    // so if it throws the earlier font remains in force.
    FFont.SetName(LoadFontFile(Path));
  } catch (const std::exception& E) {
    FPrompts.Inform(this, QString::fromUtf8(E.what()));
    return;
  }
  EdtFontName->setText(FontFieldText(FFont));
  ApplyBorderRule();
  if (!GrpBorderType->isEnabled())
    SetBorderType(0);
}

// Checks the layout values first, then, for a new text, the flow. It stops at the first problem,
// says it and moves the focus to the field concerned. Returns true only when the dialog was
// accepted.
bool TNewTextDialog::CheckAndAccept() {
  const auto EditOf = [this](TLayoutField Field) -> QLineEdit* {
    switch (Field) {
      case TLayoutField::IntervalV:
        return EdtIntervalV;
      case TLayoutField::IntervalH:
        return EdtIntervalH;
      case TLayoutField::Diameter:
        return EdtDiameter;
      case TLayoutField::WordHeight:
        return EdtWordHeight;
      case TLayoutField::Margin:
        return EdtMargin;
      case TLayoutField::WordWidth:
        return EdtWordWidth;
      // The text has no QLineEdit. The null returned for it tells Refuse to turn to EdtText.
      case TLayoutField::Text:
        break;
    }
    return nullptr;
  };
  // Unlike NumberOf this keeps unreadable text apart from 0: "abc" gives no value, "0" gives 0.
  const auto ReadNumber = [&EditOf](TLayoutField Field) -> std::optional<double> {
    double Value = 0;
    const QLineEdit* Edit = EditOf(Field);
    if (Edit == nullptr || !ParseLocaleNumber(Edit->text(), Value))
      return std::nullopt;
    return Value;
  };
  // Returns false so that a check can show its message and leave in one statement. A locked field
  // gets the message but no focus, since the user could not correct it there.
  const auto Refuse = [this](const QString& Message, QLineEdit* Edit) {
    FPrompts.Inform(this, Message);
    if (Edit != nullptr && Edit->isEnabled()) {
      Edit->setFocus();
      Edit->selectAll();
    } else if (Edit == nullptr) {
      EdtText->setFocus();
      EdtText->selectAll();
    }
    return false;
  };
  TNewTextParams Params = GetParams();
  const std::optional<TLayoutProblem> Problem = ReadLayoutParameters(ReadNumber, Params);
  if (Problem)
    return Refuse(Problem->Message, EditOf(Problem->Field));
  // For an added text the flow fields are locked and show the document's flow, so there is nothing
  // of the user's to check.
  if (FMode == kNewTextMode) {
    // Spacing only receives the parsed value for the test; GetFlow reads both fields again below.
    double Spacing = 0;
    if (!ParseLocaleNumber(EdtLetterSpacing->text(), Spacing))
      return Refuse(QStringLiteral("字距中输入了非法数字"), EdtLetterSpacing);
    if (!ParseLocaleNumber(EdtLineSpacing->text(), Spacing))
      return Refuse(QStringLiteral("行距中输入了非法数字"), EdtLineSpacing);
    const TTextFlow Flow = GetFlow();
    if (const std::optional<QString> Bad =
            CheckTextFlow(Flow, Params.WordWidth, Params.WordHeight)) {
      // Finds which spacing to blame by checking again with a line spacing of 0. If that passes,
      // the letter spacing is fine alone and the focus goes to the line spacing; if it still
      // fails, it goes to the letter spacing, also when both are bad. So Letter is true when the
      // letter spacing is not at fault.
      const bool Letter = !CheckTextFlow({Flow.Direction, Flow.LetterSpacing, 0}, Params.WordWidth,
                                         Params.WordHeight)
                               .has_value();
      return Refuse(*Bad, Letter ? EdtLineSpacing : EdtLetterSpacing);
    }
  }
  accept();
  return true;
}

// The keys and their meanings must stay in step with ShowNewTextFields, which reads them back.
// Numbers are stored as typed, without a check, because this also runs after Cancel.
void TNewTextDialog::WriteSettings() {
  TSettingsStore& Ini = FSettings;
  Ini.WriteString(kSection, QStringLiteral("IntervalV"), EdtIntervalV->text());
  Ini.WriteString(kSection, QStringLiteral("IntervalH"), EdtIntervalH->text());
  Ini.WriteString(kSection, QStringLiteral("Diameter"), EdtDiameter->text());
  // Escaped to fit the one line a setting can hold; ShowNewTextFields undoes it with
  // UnescapeLineBreaks.
  Ini.WriteString(kSection, QStringLiteral("Word"), EscapeLineBreaks(GetText()));
  Ini.WriteString(kSection, QStringLiteral("WordWidth"), EdtWordWidth->text());
  Ini.WriteString(kSection, QStringLiteral("WordHeight"), EdtWordHeight->text());
  // Written from FFont, as the field's text may carry the arrow and the substitute's name.
  Ini.WriteFont(kSection, QStringLiteral("WordFont"), FFont);
  Ini.WriteString(kSection, QStringLiteral("Margin"), EdtMargin->text());
  Ini.WriteBool(kSection, QStringLiteral("UseMargin"), ChkUseMargin->isChecked());
  Ini.WriteBool(kSection, QStringLiteral("FillThinParts"), ChkFillThinParts->isChecked());
  Ini.WriteInteger(kSection, QStringLiteral("Border"), GetBorderType());
  // 1 for vertical and 0 for horizontal, matching the test on reading.
  Ini.WriteInteger(kSection, QStringLiteral("Direction"), RadVertical->isChecked() ? 1 : 0);
  Ini.WriteString(kSection, QStringLiteral("LetterSpacing"), EdtLetterSpacing->text());
  Ini.WriteString(kSection, QStringLiteral("LineSpacing"), EdtLineSpacing->text());
  Ini.WriteBool(kSection, QStringLiteral("Proportional"), ChkProportional->isChecked());
}

}  // namespace lumidot
