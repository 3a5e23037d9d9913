// The new-text dialog.
#include "app/frm_guider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "app/ini_file_mgr.h"
#include "app/locale_numbers.h"
#include "document/hole.h"

namespace lumidot {

namespace {

// Section shared by ShowNewTextFields, which reads it, and WriteSettings, which writes it. The key
// names are spelled out in both, so renaming a key in one of them alone loses the stored value.
const QString kSection = QStringLiteral("system");
// Only this face has a spline outline worth choosing.
const QString kSplineFont = QStringLiteral("华文行楷");
// The centre distance is the diameter plus a gap, so a negative gap can pass: 26 with -25 gives 1
// and is accepted, 26 with -25.5 gives 0.5 and is refused.
const QString kBadPitch = QStringLiteral("灯管中心距不能小于1毫米");

// Text that does not parse gives 0, just like a typed zero. CheckAndAccept therefore parses the
// fields itself instead of relying on this result.
double NumberOf(const QLineEdit* Edit) {
  double Value = 0;
  return ParseLocaleNumber(Edit->text(), Value) ? Value : 0;
}

// The font button's picture: a large character in the button's own font.
QIcon FontButtonIcon() {
  QPixmap Pixmap(32, 32);
  // A new pixmap starts with undefined content, so it is cleared before the painter draws on it.
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  QFont Font = Painter.font();
  Font.setPixelSize(26);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.drawText(Pixmap.rect(), Qt::AlignCenter, QStringLiteral("字"));
  return QIcon(Pixmap);
}

}  // namespace

// Builds the fields with fixed starting values; the first showEvent replaces them according to the
// mode. The widgets have Qt parents, which delete them. Prompts must supply ChooseFont and Inform,
// which are called without a test, while Error may be left empty.
TFrmGuider::TFrmGuider(QWidget* Parent, const TPrompts& Prompts)
    : QDialog(Parent), FPrompts(Prompts) {
  setWindowTitle(QString());

  // FButtonFont keeps this font for good: it draws the button and is the fallback when the
  // settings hold no font. FFont starts equal to it and then follows the user's choice.
  FButtonFont.SetName(QStringLiteral("宋体"));
  FButtonFont.SetHeight(-56);
  FButtonFont.SetBold(true);
  FFont = FButtonFont;

  auto* LampGroup = new QGroupBox(QStringLiteral("灯管设置(单位：mm)"), this);
  EdtIntervalV = new QLineEdit(QStringLiteral("12"), LampGroup);
  EdtIntervalH = new QLineEdit(QStringLiteral("12"), LampGroup);
  EdtDiameter = new QLineEdit(QStringLiteral("26"), LampGroup);
  auto* LampLayout = new QGridLayout(LampGroup);
  LampLayout->addWidget(new QLabel(QStringLiteral("灯管垂直间距"), LampGroup), 0, 0);
  LampLayout->addWidget(EdtIntervalV, 0, 1);
  LampLayout->addWidget(new QLabel(QStringLiteral("水平间距"), LampGroup), 0, 2);
  LampLayout->addWidget(EdtIntervalH, 0, 3);
  LampLayout->addWidget(new QLabel(QStringLiteral("灯管直径"), LampGroup), 1, 0);
  LampLayout->addWidget(EdtDiameter, 1, 1);

  EdtText = new QLineEdit(QStringLiteral("您"), this);
  EdtWordWidth = new QLineEdit(QStringLiteral("1000"), this);
  EdtWordHeight = new QLineEdit(QStringLiteral("1000"), this);
  EdtFontName = new QLineEdit(this);
  // Read-only, so the name changes only together with FFont and the border rule, which compares
  // this text, stays in step with the font.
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

  GrpBorderType = new QGroupBox(QStringLiteral("边线类型"), this);
  RadPolyline = new QRadioButton(QStringLiteral("多段线"), GrpBorderType);
  RadSpline = new QRadioButton(QStringLiteral("样条曲线"), GrpBorderType);
  FBorderGroup = new QButtonGroup(this);
  // The ids equal the border kinds in TNewTextParams: 0 polyline, 1 spline.
  FBorderGroup->addButton(RadPolyline, 0);
  FBorderGroup->addButton(RadSpline, 1);
  RadPolyline->setChecked(true);
  auto* BorderLayout = new QHBoxLayout(GrpBorderType);
  BorderLayout->addWidget(RadPolyline);
  BorderLayout->addWidget(RadSpline);

  // The margin is kept and passed on but not offered: its group holds only
  // hidden fields, so it is hidden with them.
  auto* MarginGroup = new QGroupBox(QStringLiteral("边框"), this);
  EdtMargin = new QLineEdit(QStringLiteral("0"), MarginGroup);
  ChkUseMargin = new QCheckBox(QStringLiteral("使用边距"), MarginGroup);
  auto* MarginLayout = new QHBoxLayout(MarginGroup);
  MarginLayout->addWidget(new QLabel(QStringLiteral("边距(单位:mm)"), MarginGroup));
  MarginLayout->addWidget(EdtMargin);
  MarginLayout->addWidget(ChkUseMargin);
  EdtMargin->setEnabled(false);
  ChkUseMargin->setEnabled(false);
  // Hiding the field itself makes its isHidden() true, which CheckAndAccept tests before it moves
  // the focus.
  EdtMargin->hide();
  ChkUseMargin->hide();
  MarginGroup->hide();

  BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  // OK goes through the checks rather than straight to accept(), so a refused entry leaves the
  // dialog open.
  connect(BtnOk, &QPushButton::clicked, this, [this] { CheckAndAccept(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnFont, &QPushButton::clicked, this, [this] { ChooseFont(); });
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BtnOk);
  Buttons->addWidget(BtnCancel);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(LampGroup);
  Layout->addLayout(TextLayout);
  Layout->addWidget(GrpBorderType);
  Layout->addWidget(MarginGroup);
  Layout->addLayout(Buttons);
  Layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Stores the fields however the dialog was closed, Cancel included, but only in new-text mode; the
// add-text fields come from GHole and must not replace the stored values. The child widgets can
// still be read here because QWidget's destructor deletes them later.
TFrmGuider::~TFrmGuider() {
  if (FMode != kNewTextMode)
    return;
  // An exception leaving a destructor would end the program, so it is reported here, over the
  // parent window because this dialog is going away.
  try {
    WriteSettings();
  } catch (const std::exception& E) {
    if (FPrompts.Error)
      FPrompts.Error(parentWidget(), QString::fromUtf8(E.what()));
  }
}

// Call this before the dialog is first shown, since FormShow picks the values by mode only once.
// The text field is left out because it stays editable in either mode, and the border group
// because ApplyBorderRule governs it.
void TFrmGuider::SetMode(int Mode) {
  FMode = Mode;
  const bool Editable = Mode == kNewTextMode;
  for (QWidget* Field :
       std::initializer_list<QWidget*>{EdtIntervalV, EdtIntervalH, EdtDiameter, EdtFontName,
                                       EdtWordWidth, EdtWordHeight, BtnFont})
    Field->setEnabled(Editable);
}

// The numeric getters read the fields live and give 0 for unreadable text; their values are
// dependable once CheckAndAccept has returned true.
double TFrmGuider::GetIntervalV() const {
  return NumberOf(EdtIntervalV);
}
double TFrmGuider::GetIntervalH() const {
  return NumberOf(EdtIntervalH);
}
double TFrmGuider::GetDiameter() const {
  return NumberOf(EdtDiameter);
}
double TFrmGuider::GetWordWidth() const {
  return NumberOf(EdtWordWidth);
}
double TFrmGuider::GetWordHeight() const {
  return NumberOf(EdtWordHeight);
}
double TFrmGuider::GetMargin() const {
  return NumberOf(EdtMargin);
}
QString TFrmGuider::GetText() const {
  return EdtText->text();
}
bool TFrmGuider::GetUseMargin() const {
  return ChkUseMargin->isChecked();
}
int TFrmGuider::GetBorderType() const {
  return RadSpline->isChecked() ? 1 : 0;
}

// Collects the fields as they stand, without checking them, so use it after the dialog was
// accepted and before it is destroyed.
TNewTextParams TFrmGuider::GetParams() const {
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
  return Params;
}

void TFrmGuider::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (FShown)
    return;
  // Show events can come again, for instance after hiding and showing, and a second filling would
  // discard what the user typed. The flag is set before FormShow, so a failed filling is not
  // retried either.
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

void TFrmGuider::FormShow() {
  if (FMode == kNewTextMode)
    ShowNewTextFields();
  else if (FMode == kAddTextMode)
    ShowAddTextFields();
  // Must follow the filling, because it reads the font name just shown.
  ApplyBorderRule();
}

// Numbers are copied as stored text and not parsed until OK, so an unreadable stored value appears
// in its field and is refused there.
void TFrmGuider::ShowNewTextFields() {
  const TIniFileMgr& Ini = GIniFileMgr;
  EdtFontName->setText(FButtonFont.Name());
  FFont = FButtonFont;
  EdtIntervalV->setText(
      Ini.ReadString(kSection, QStringLiteral("IntervalV"), QStringLiteral("12")));
  EdtIntervalH->setText(
      Ini.ReadString(kSection, QStringLiteral("IntervalH"), QStringLiteral("12")));
  EdtDiameter->setText(Ini.ReadString(kSection, QStringLiteral("Diameter"), QStringLiteral("26")));
  EdtText->setText(Ini.ReadString(kSection, QStringLiteral("Word"), QStringLiteral("您")));
  EdtWordWidth->setText(
      Ini.ReadString(kSection, QStringLiteral("WordWidth"), QStringLiteral("1000")));
  EdtWordHeight->setText(
      Ini.ReadString(kSection, QStringLiteral("WordHeight"), QStringLiteral("1000")));
  // FFont is both the fallback and the target of ReadFont, so the fallback is passed as a separate
  // copy.
  const TFont Default = FFont;
  // If this throws, the six fields filled above keep their stored values, while the margin and
  // border keep those from the constructor.
  Ini.ReadFont(kSection, QStringLiteral("WordFont"), FFont, Default);
  EdtFontName->setText(FFont.Name());
  EdtMargin->setText(Ini.ReadString(kSection, QStringLiteral("Margin"), QStringLiteral("1")));
  ChkUseMargin->setChecked(Ini.ReadBool(kSection, QStringLiteral("UseMargin"), false));
  // A stored spline counts only with the spline face: Border 1 stored with 宋体 still shows the
  // polyline.
  if (EdtFontName->text() != kSplineFont)
    SetBorderType(0);
  else
    SetBorderType(Ini.ReadInteger(kSection, QStringLiteral("Border"), 0));
}

// Shows the current document's parameters from GHole, formatted for the locale because
// CheckAndAccept parses them back the same way. Only the text starts empty.
void TFrmGuider::ShowAddTextFields() {
  EdtFontName->setText(GHole.FFont.Name());
  FFont = GHole.FFont;
  EdtIntervalV->setText(FormatLocaleNumber(GHole.FRealInterV));
  EdtIntervalH->setText(FormatLocaleNumber(GHole.FRealInterH));
  EdtDiameter->setText(FormatLocaleNumber(GHole.FRealDiameter));
  EdtWordWidth->setText(FormatLocaleNumber(GHole.FWordWidth));
  EdtWordHeight->setText(FormatLocaleNumber(GHole.FWordHeight));
  EdtMargin->setText(FormatLocaleNumber(GHole.FMargin));
  EdtText->clear();
  ChkUseMargin->setChecked(GHole.FUseMargin);
  SetBorderType(GHole.FBorderType);
}

// Checking one button is enough, as the exclusive group unchecks the other.
void TFrmGuider::SetBorderType(int Index) {
  // A stored index outside the two items shows the first.
  (Index == 1 ? RadSpline : RadPolyline)->setChecked(true);
}

// Only enables or disables the group and leaves the selection alone; ChooseFont resets that
// separately.
void TFrmGuider::ApplyBorderRule() {
  GrpBorderType->setEnabled(EdtFontName->text() == kSplineFont);
}

void TFrmGuider::ChooseFont() {
  // The prompt edits a copy, so cancelling it leaves FFont and the shown name as they were.
  TFont Chosen = FFont;
  if (!FPrompts.ChooseFont(this, Chosen))
    return;
  FFont = Chosen;
  EdtFontName->setText(FFont.Name());
  ApplyBorderRule();
  // Without this, a spline chosen for the earlier font would stay selected in the disabled group
  // and still reach GetParams and the settings.
  if (!GrpBorderType->isEnabled())
    SetBorderType(0);
}

// Stops at the first failing check, so one message appears at a time; the dialog closes only when
// all pass.
bool TFrmGuider::CheckAndAccept() {
  struct TCheck {
    QLineEdit* Edit;
    const char* Message;
  };
  // The order decides which message appears when several fields are wrong.
  const TCheck Checks[] = {
      {EdtIntervalV, "灯管垂直距离中输入了非法数字"},
      {EdtIntervalH, "灯管水平距离中输入了非法数字"},
      {EdtDiameter, "灯管直径中输入了非法数字"},
      {EdtWordHeight, "字高输入了非法数字"},
      {EdtMargin, "边距中输入了非法数字"},
      {EdtWordWidth, "字宽中输入了非法数字"},
  };
  const auto Refuse = [this](QLineEdit* Edit, const QString& Message) {
    FPrompts.Inform(this, Message);
    // The margin field is hidden and cannot take the focus.
    if (Edit != nullptr && !Edit->isHidden()) {
      Edit->setFocus();
      Edit->selectAll();
    }
    // Lets each failing check return the refusal directly.
    return false;
  };
  for (const TCheck& Check : Checks) {
    double Value = 0;
    if (!ParseLocaleNumber(Check.Edit->text(), Value))
      return Refuse(Check.Edit, QString::fromUtf8(Check.Message));
  }
  // From here on every field has parsed, so a 0 from a getter is a real zero.
  const double Diameter = GetDiameter();
  // A margin equal to the diameter passes: with margin 1, diameter 1 is accepted and 0.5 refused.
  if (Diameter < GetMargin())
    return Refuse(EdtMargin, QStringLiteral("边距过大！"));
  // A pitch below 1 mm cannot be laid out; New would empty the document
  // before the layout refused it.
  if (Diameter + GetIntervalH() < 1 || Diameter + GetIntervalV() < 1)
    return Refuse(EdtDiameter, kBadPitch);
  accept();
  return true;
}

// Writes the texts as typed, unchecked, so after Cancel even an unreadable entry comes back at the
// next opening.
void TFrmGuider::WriteSettings() {
  TIniFileMgr& Ini = GIniFileMgr;
  Ini.WriteString(kSection, QStringLiteral("IntervalV"), EdtIntervalV->text());
  Ini.WriteString(kSection, QStringLiteral("IntervalH"), EdtIntervalH->text());
  Ini.WriteString(kSection, QStringLiteral("Diameter"), EdtDiameter->text());
  Ini.WriteString(kSection, QStringLiteral("Word"), EdtText->text());
  Ini.WriteString(kSection, QStringLiteral("WordWidth"), EdtWordWidth->text());
  Ini.WriteString(kSection, QStringLiteral("WordHeight"), EdtWordHeight->text());
  Ini.WriteFont(kSection, QStringLiteral("WordFont"), FFont);
  Ini.WriteString(kSection, QStringLiteral("Margin"), EdtMargin->text());
  Ini.WriteBool(kSection, QStringLiteral("UseMargin"), ChkUseMargin->isChecked());
  Ini.WriteInteger(kSection, QStringLiteral("Border"), GetBorderType());
}

}  // namespace lumidot
