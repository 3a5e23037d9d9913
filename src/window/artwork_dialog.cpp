// The artwork size dialog.
#include "window/artwork_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "settings/settings_store.h"
#include "window/locale_numbers.h"

namespace lumidot {

namespace {

const QString kSection = QStringLiteral("system");
// 0 height, 1 width, 2 own size.
const QString kFitKey = QStringLiteral("ArtworkFit");
const QString kSizeKey = QStringLiteral("ArtworkSize");
constexpr double kFirstUseArtworkSize = 600;

}  // namespace

TArtworkDialog::TArtworkDialog(QWidget* Parent, const TPrompts& Prompts, TSettingsStore& Settings)
    : QDialog(Parent), FPrompts(Prompts), FSettings(Settings) {
  setWindowTitle(QStringLiteral("导入图形"));
  RadHeight = new QRadioButton(QStringLiteral("按高度"), this);
  RadWidth = new QRadioButton(QStringLiteral("按宽度"), this);
  RadOwnSize = new QRadioButton(QStringLiteral("原始尺寸"), this);
  auto* Group = new QButtonGroup(this);
  Group->addButton(RadHeight);
  Group->addButton(RadWidth);
  Group->addButton(RadOwnSize);
  EdtSize = new QLineEdit(this);

  const TSettingsStore& Ini = FSettings;
  const int Fit = Ini.ReadInteger(kSection, kFitKey, 0);
  (Fit == 1 ? RadWidth : Fit == 2 ? RadOwnSize : RadHeight)->setChecked(true);
  EdtSize->setText(Ini.ReadString(kSection, kSizeKey, FormatLocaleNumber(kFirstUseArtworkSize)));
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
  connect(Ok, &QPushButton::clicked, this, [this] { CheckAndAccept(); });
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(Ok);
  Buttons->addWidget(Cancel);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Fields);
  Layout->addLayout(Buttons);
  Layout->setSizeConstraint(QLayout::SetFixedSize);
}

TArtworkFit TArtworkDialog::Fit() const {
  if (RadOwnSize->isChecked())
    return TArtworkFit::OwnSize;
  return RadWidth->isChecked() ? TArtworkFit::Width : TArtworkFit::Height;
}

double TArtworkDialog::Size() const {
  double Value = 0;
  return ParseLocaleNumber(EdtSize->text(), Value) ? Value : 0;
}

bool TArtworkDialog::CheckAndAccept() {
  if (Fit() != TArtworkFit::OwnSize && !(Size() > 0)) {
    FPrompts.Inform(this, QStringLiteral("图形的尺寸必须是大于0的数字"));
    EdtSize->setFocus();
    EdtSize->selectAll();
    return false;
  }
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
