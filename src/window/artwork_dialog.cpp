// The artwork size dialog.
#include "window/artwork_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <exception>

#include "settings/settings_store.h"
#include "window/locale_numbers.h"

namespace lumidot {

namespace {

// The constructor reads both keys from this section and CheckAndAccept writes them back, so the
// two must agree on the names and the fit numbers.
const QString kSection = QStringLiteral("system");
// 0 height, 1 width, 2 own size.
const QString kFitKey = QStringLiteral("ArtworkFit");
// Kept as the text of the field, not as a number, so it comes back as it was typed.
const QString kSizeKey = QStringLiteral("ArtworkSize");
// Shown when the settings hold no size yet, in millimetres and in the locale's number format.
constexpr double kFirstUseArtworkSize = 600;
// The black-and-white result is shown at most this many pixels across.
constexpr int kPreviewPixels = 240;

}  // namespace

// Prompts and Settings are kept as references, so both must outlive the dialog. A null Picture
// leaves the slider, check box and preview pointers null, which Trace relies on.
TArtworkDialog::TArtworkDialog(QWidget* Parent, const TPrompts& Prompts, TSettingsStore& Settings,
                               const QImage& Picture)
    : QDialog(Parent), FPrompts(Prompts), FSettings(Settings) {
  setWindowTitle(Picture.isNull() ? QStringLiteral("导入图形") : QStringLiteral("导入图片"));
  RadHeight = new QRadioButton(QStringLiteral("按高度"), this);
  RadWidth = new QRadioButton(QStringLiteral("按宽度"), this);
  RadOwnSize = new QRadioButton(QStringLiteral("原始尺寸"), this);
  auto* Group = new QButtonGroup(this);
  Group->addButton(RadHeight);
  Group->addButton(RadWidth);
  Group->addButton(RadOwnSize);
  EdtSize = new QLineEdit(this);

  const TSettingsStore& Ini = FSettings;
  // 1 picks the width and 2 the own size; 0, a missing key or any other number falls back to the
  // height.
  const int Fit = Ini.ReadInteger(kSection, kFitKey, 0);
  (Fit == 1 ? RadWidth : Fit == 2 ? RadOwnSize : RadHeight)->setChecked(true);
  EdtSize->setText(Ini.ReadString(kSection, kSizeKey, FormatLocaleNumber(kFirstUseArtworkSize)));
  // Set by hand because the stored choice was checked before the connection below exists, so its
  // toggled signal reached nobody.
  EdtSize->setEnabled(!RadOwnSize->isChecked());
  connect(RadOwnSize, &QRadioButton::toggled, this,
          [this](bool Own) { EdtSize->setEnabled(!Own); });

  auto* Fields = new QGridLayout;
  Fields->addWidget(RadHeight, 0, 0);
  Fields->addWidget(RadWidth, 0, 1);
  Fields->addWidget(RadOwnSize, 0, 2);
  Fields->addWidget(new QLabel(QStringLiteral("尺寸(单位:mm)"), this), 1, 0);
  Fields->addWidget(EdtSize, 1, 1, 1, 2);

  auto* Ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  Ok->setDefault(true);
  auto* Cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  // Goes through CheckAndAccept instead of straight to accept, so a bad size can keep the dialog
  // open.
  connect(Ok, &QPushButton::clicked, this, [this] { CheckAndAccept(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Fields);
  if (!Picture.isNull()) {
    // Otsu's level of the whole picture, for either ground.
    const int Levels[2] = {OtsuLevel(Picture, false), OtsuLevel(Picture, true)};
    // Only shrinks: 1000 × 500 becomes 240 × 120, while a smaller picture is shown as it is.
    // ShowInk runs at every slider step, and this bounds its work. The levels above still come
    // from the full picture.
    FPreview = Picture.width() > kPreviewPixels || Picture.height() > kPreviewPixels
                   ? Picture.scaled(kPreviewPixels, kPreviewPixels, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation)
                   : Picture;
    SldThreshold = new QSlider(Qt::Horizontal, this);
    SldThreshold->setRange(0, 255);
    // Set before the signal is connected, as ShowInk needs LblPreview, which is created further
    // down.
    SldThreshold->setValue(Levels[0]);
    ChkInvert = new QCheckBox(QStringLiteral("反色（浅色图形、深色背景）"), this);
    LblPreview = new QLabel(this);
    LblPreview->setAlignment(Qt::AlignCenter);
    LblPreview->setMinimumSize(kPreviewPixels, kPreviewPixels / 2);
    auto* Threshold = new QHBoxLayout;
    Threshold->addWidget(new QLabel(QStringLiteral("阈值"), this));
    Threshold->addWidget(SldThreshold);
    auto* Value = new QLabel(this);
    Value->setNum(Levels[0]);
    Threshold->addWidget(Value);
    connect(SldThreshold, &QSlider::valueChanged, this, [this, Value](int Level) {
      Value->setNum(Level);
      ShowInk();
    });
    // Levels is captured by value, since the array is gone once the constructor returns. Switching
    // the ground drops a level set by hand in favour of the computed one.
    connect(ChkInvert, &QCheckBox::toggled, this, [this, Levels](bool Invert) {
      SldThreshold->setValue(Levels[Invert ? 1 : 0]);
      // Needed even after setValue: when the slider already stands at the new level, valueChanged
      // is not emitted, yet the inverted result must be shown.
      ShowInk();
    });
    Layout->addLayout(Threshold);
    Layout->addWidget(ChkInvert);
    Layout->addWidget(LblPreview);
    ShowInk();
  }
  Layout->addLayout(Buttons);
  // Ties the window to the layout's size hint, so the user cannot resize it.
  Layout->setSizeConstraint(QLayout::SetFixedSize);
}

TArtworkFit TArtworkDialog::Fit() const {
  if (RadOwnSize->isChecked())
    return TArtworkFit::OwnSize;
  return RadWidth->isChecked() ? TArtworkFit::Width : TArtworkFit::Height;
}

// 0 doubles as the mark of unreadable text, which CheckAndAccept refuses together with a real 0.
double TArtworkDialog::Size() const {
  double Value = 0;
  return ParseLocaleNumber(EdtSize->text(), Value) ? Value : 0;
}

TTraceOptions TArtworkDialog::Trace() const {
  TTraceOptions Options;
  // Without a picture there is no slider, and the options keep their defaults.
  if (SldThreshold != nullptr) {
    Options.Threshold = SldThreshold->value();
    Options.Invert = ChkInvert->isChecked();
  }
  return Options;
}

void TArtworkDialog::ShowInk() {
  LblPreview->setPixmap(QPixmap::fromImage(InkPicture(FPreview, Trace())));
}

bool TArtworkDialog::CheckAndAccept() {
  // The size counts only when it scales the artwork, so whatever stands in the disabled field
  // cannot block the own size. Written as !(Size() > 0), the test also catches a value that is not
  // a number.
  if (Fit() != TArtworkFit::OwnSize && !(Size() > 0)) {
    FPrompts.Inform(this, QStringLiteral("图形的尺寸必须是大于0的数字"));
    EdtSize->setFocus();
    EdtSize->selectAll();
    return false;
  }
  // Both writes share one try: if the first throws, the second is skipped, and accept below still
  // runs.
  try {
    TSettingsStore& Ini = FSettings;
    Ini.WriteInteger(kSection, kFitKey,
                     Fit() == TArtworkFit::Width     ? 1
                     : Fit() == TArtworkFit::OwnSize ? 2
                                                     : 0);
    Ini.WriteString(kSection, kSizeKey, EdtSize->text());
  } catch (const std::exception& E) {
    // A settings file that cannot be written keeps no choice; the import
    // goes on all the same.
    if (FPrompts.Error)
      FPrompts.Error(this, QString::fromUtf8(E.what()));
  }
  accept();
  return true;
}

}  // namespace lumidot
