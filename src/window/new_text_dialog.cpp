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
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "settings/settings_store.h"
#include "window/locale_numbers.h"

namespace lumidot {

namespace {

const QString kSection = QStringLiteral("system");
// Only this face has a spline outline worth choosing.
const QString kSplineFont = QStringLiteral("华文行楷");

double NumberOf(const QLineEdit* Edit) {
  double Value = 0;
  return ParseLocaleNumber(Edit->text(), Value) ? Value : 0;
}

// The font button's picture: a large character in the button's own font.
QIcon FontButtonIcon() {
  QPixmap Pixmap(32, 32);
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

QString FontFieldText(const TFont& Font) {
  const QString Used = QFontInfo(Font.ToQFont()).family();
  if (Used.isEmpty() || Used.compare(Font.Name(), Qt::CaseInsensitive) == 0)
    return Font.Name();
  return Font.Name() + QStringLiteral(" → ") + Used;
}

TNewTextDialog::TNewTextDialog(QWidget* Parent, const TPrompts& Prompts)
    : QDialog(Parent), FPrompts(Prompts) {
  setWindowTitle(QString());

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

  EdtText = new QLineEdit(QStringLiteral("您"), this);
  EdtWordWidth = new QLineEdit(FormatLocaleNumber(kFirstUseWordWidth), this);
  EdtWordHeight = new QLineEdit(FormatLocaleNumber(kFirstUseWordHeight), this);
  EdtFontName = new QLineEdit(this);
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

TNewTextDialog::~TNewTextDialog() {
  if (FMode != kNewTextMode)
    return;
  try {
    try {
      WriteSettings();
    } catch (const std::exception& E) {
      if (FPrompts.Error)
        FPrompts.Error(parentWidget(), QString::fromUtf8(E.what()));
    }
  } catch (...) {
    // Nothing leaves a destructor, not even a failing message box.
  }
}

void TNewTextDialog::SetMode(int Mode) {
  FMode = Mode;
  const bool Editable = Mode == kNewTextMode;
  for (QWidget* Field : std::initializer_list<QWidget*>{EdtIntervalV, EdtIntervalH, EdtDiameter,
                                                        EdtFontName, EdtWordWidth, EdtWordHeight,
                                                        BtnFont, EdtMargin, ChkUseMargin})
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
  return EdtText->text();
}
bool TNewTextDialog::GetUseMargin() const {
  return ChkUseMargin->isChecked();
}
int TNewTextDialog::GetBorderType() const {
  return RadSpline->isChecked() ? 1 : 0;
}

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
  return Params;
}

void TNewTextDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (FShown)
    return;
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

void TNewTextDialog::FormShow() {
  if (FMode == kNewTextMode)
    ShowNewTextFields();
  else if (FMode == kAddTextMode)
    ShowAddTextFields();
  ApplyBorderRule();
}

void TNewTextDialog::ShowNewTextFields() {
  const TSettingsStore& Ini = GSettingsStore;
  EdtFontName->setText(FontFieldText(FButtonFont));
  FFont = FButtonFont;
  const auto ReadNumberText = [&Ini](const char* Key, double Default) {
    return Ini.ReadString(kSection, QLatin1String(Key), FormatLocaleNumber(Default));
  };
  EdtIntervalV->setText(ReadNumberText("IntervalV", kFirstUseIntervalV));
  EdtIntervalH->setText(ReadNumberText("IntervalH", kFirstUseIntervalH));
  EdtDiameter->setText(ReadNumberText("Diameter", kFirstUseDiameter));
  EdtText->setText(
      Ini.ReadString(kSection, QStringLiteral("Word"), QString::fromUtf8(kDefaultWord)));
  EdtWordWidth->setText(ReadNumberText("WordWidth", kFirstUseWordWidth));
  EdtWordHeight->setText(ReadNumberText("WordHeight", kFirstUseWordHeight));
  const TFont Default = FFont;
  Ini.ReadFont(kSection, QStringLiteral("WordFont"), FFont, Default);
  EdtFontName->setText(FontFieldText(FFont));
  EdtMargin->setText(ReadNumberText("Margin", kFirstUseMargin));
  ChkUseMargin->setChecked(Ini.ReadBool(kSection, QStringLiteral("UseMargin"), kFirstUseUseMargin));
  if (FFont.Name() != kSplineFont)
    SetBorderType(0);
  else
    SetBorderType(Ini.ReadInteger(kSection, QStringLiteral("Border"), kFirstUseBorderType));
}

void TNewTextDialog::ShowAddTextFields() {
  EdtFontName->setText(FontFieldText(GHole.FFont));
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

void TNewTextDialog::SetBorderType(int Index) {
  // A stored index outside the two items shows the first.
  (Index == 1 ? RadSpline : RadPolyline)->setChecked(true);
}

void TNewTextDialog::ApplyBorderRule() {
  GrpBorderType->setEnabled(FFont.Name() == kSplineFont);
}

void TNewTextDialog::ChooseFont() {
  TFont Chosen = FFont;
  if (!FPrompts.ChooseFont(this, Chosen))
    return;
  FFont = Chosen;
  EdtFontName->setText(FontFieldText(FFont));
  ApplyBorderRule();
  if (!GrpBorderType->isEnabled())
    SetBorderType(0);
}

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
      case TLayoutField::Text:
        return EdtText;
    }
    return nullptr;
  };
  const auto ReadNumber = [&EditOf](TLayoutField Field) -> std::optional<double> {
    double Value = 0;
    if (!ParseLocaleNumber(EditOf(Field)->text(), Value))
      return std::nullopt;
    return Value;
  };
  TNewTextParams Params = GetParams();
  const std::optional<TLayoutProblem> Problem = ReadLayoutParameters(ReadNumber, Params);
  if (Problem) {
    FPrompts.Inform(this, Problem->Message);
    QLineEdit* Edit = EditOf(Problem->Field);
    if (Edit != nullptr && Edit->isEnabled()) {
      Edit->setFocus();
      Edit->selectAll();
    }
    return false;
  }
  accept();
  return true;
}

void TNewTextDialog::WriteSettings() {
  TSettingsStore& Ini = GSettingsStore;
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
