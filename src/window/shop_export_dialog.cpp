// The export choices dialog.
#include "window/shop_export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/settings_store.h"
#include "settings/shop_settings.h"

namespace lumidot {

// Builds the same widgets for both exports and only hides what a DXF does not ask, so the getters
// and Remember can read them without a null check. The boxes start from the stored choices;
// nothing goes back until Remember is called, as Ok merely accepts the dialog.
TShopExportDialog::TShopExportDialog(bool Pdf, TSettingsStore& Settings, QWidget* Parent)
    : QDialog(Parent), FSettings(Settings) {
  setWindowTitle(Pdf ? QStringLiteral("导出PDF图样") : QStringLiteral("导出DXF图纸"));
  auto* Layout = new QVBoxLayout(this);
  auto* Paper = new QGroupBox(QStringLiteral("纸张（1:1）"), this);
  auto* PaperLayout = new QVBoxLayout(Paper);
  RbPlot = new QRadioButton(QStringLiteral("整幅一页（绘图仪）"), Paper);
  RbA4 = new QRadioButton(QStringLiteral("A4纵向分页"), Paper);
  RbA3 = new QRadioButton(QStringLiteral("A3纵向分页"), Paper);
  // The three buttons share one parent, so Qt keeps them exclusive: checking one clears the
  // others.
  for (QRadioButton* Button : {RbPlot, RbA4, RbA3}) {
    PaperLayout->addWidget(Button);
  }
  const TPaper Last = ReadPdfPaper(FSettings);
  (Last == TPaper::A4 ? RbA4 : Last == TPaper::A3 ? RbA3 : RbPlot)->setChecked(true);
  Paper->setVisible(Pdf);
  Layout->addWidget(Paper);
  ChkWiring = new QCheckBox(QStringLiteral("绘出走线"), this);
  ChkWiring->setChecked(ReadPdfWiring(FSettings));
  ChkWiring->setVisible(Pdf);
  Layout->addWidget(ChkWiring);
  ChkMirror = new QCheckBox(QStringLiteral("左右镜像（从背面画线）"), this);
  ChkMirror->setChecked(FSettings.ReadBool(QString::fromLatin1(kSystemSection),
                                           QString::fromLatin1(kKeyExportMirror),
                                           kDefaultExportMirror));
  Layout->addWidget(ChkMirror);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
}

// Whatever is neither A4 nor A3 is the plot page, so there is an answer even with no button
// checked.
TPaper TShopExportDialog::Paper() const {
  if (RbA4->isChecked()) {
    return TPaper::A4;
  }
  return RbA3->isChecked() ? TPaper::A3 : TPaper::Plot;
}

bool TShopExportDialog::Mirror() const {
  return ChkMirror->isChecked();
}

bool TShopExportDialog::Wiring() const {
  // isVisibleTo asks whether the box itself was hidden, not whether it is on screen, so the answer
  // also holds after the dialog has closed.
  return ChkWiring->isVisibleTo(this) && ChkWiring->isChecked();
}

// A DXF leaves the stored wiring alone, as its box is hidden; its paper goes back as it was read,
// and the mirror is stored for both.
void TShopExportDialog::Remember() const {
  WritePdfPaper(FSettings, Paper());
  if (ChkWiring->isVisibleTo(this)) {
    WritePdfWiring(FSettings, ChkWiring->isChecked());
  }
  FSettings.WriteBool(QString::fromLatin1(kSystemSection), QString::fromLatin1(kKeyExportMirror),
                      Mirror());
}

}  // namespace lumidot
