// The settings dialog: colours and wiring.
#include "window/settings_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "settings/settings_store.h"
#include "settings/shop_settings.h"

namespace lumidot {

namespace {

// The order here is the order of the combo box entries, and Wiring turns an index back into a
// corner through the same array. A further corner also needs the bound of 4 in the constructor's
// loop raised.
constexpr TWireStart kCorners[] = {TWireStart::TopLeft, TWireStart::TopRight,
                                   TWireStart::BottomLeft, TWireStart::BottomRight};

}  // namespace

// Colors is held by reference and edited in place, while FOpened copies it at construction as the
// state to go back to. Colors and Prompts must therefore outlive the dialog; Stored is only read
// here.
TSettingsDialog::TSettingsDialog(QWidget* Parent, const TPrompts& Prompts, TDisplayColors& Colors,
                                 const TWiringSettings& Stored, std::function<void()> Changed)
    : QDialog(Parent),
      FPrompts(Prompts),
      FColors(Colors),
      FOpened(Colors),
      FChanged(std::move(Changed)) {
  setWindowTitle(QStringLiteral("设置"));

  auto* Group = new QGroupBox(QStringLiteral("示意图颜色配置"), this);
  auto* Grid = new QGridLayout(Group);
  const QString Captions[3] = {QStringLiteral("背景"), QStringLiteral("网格"),
                               QStringLiteral("文字")};
  // One row number links swatch, button, caption and the colour FColors.Row returns, so the
  // captions must keep that order. The lambda captures Row by value because the loop variable is
  // gone when a click arrives.
  for (int Row = 0; Row < 3; ++Row) {
    Swatches[Row] = new QLabel(Group);
    Swatches[Row]->setFixedSize(48, 20);
    Swatches[Row]->setAutoFillBackground(true);
    Swatches[Row]->setFrameShape(QFrame::Box);
    ChooseButtons[Row] = new QPushButton(QStringLiteral("..."), Group);
    ChooseButtons[Row]->setFixedWidth(32);
    Grid->addWidget(Swatches[Row], Row, 0);
    Grid->addWidget(new QLabel(Captions[Row], Group), Row, 1);
    Grid->addWidget(ChooseButtons[Row], Row, 2);
    connect(ChooseButtons[Row], &QPushButton::clicked, this, [this, Row] { ChooseColor(Row); });
  }

  auto* Wires = new QGroupBox(QStringLiteral("走线"), this);
  auto* WireForm = new QFormLayout(Wires);
  CboWireStart = new QComboBox(Wires);
  for (const TWireStart Corner : kCorners) {
    CboWireStart->addItem(WireStartCaption(Corner));
  }
  EdtPortLamps = new QSpinBox(Wires);
  // The ranges must be set before the values, since a spin box clamps to its range: a stored 0
  // would show as 1 here.
  EdtPortLamps->setRange(1, static_cast<int>(kMaxPortLamps));
  EdtPortLamps->setSuffix(QStringLiteral(" 个灯"));
  EdtInjectEvery = new QSpinBox(Wires);
  EdtInjectEvery->setRange(0, static_cast<int>(kMaxPortLamps));
  EdtInjectEvery->setSuffix(QStringLiteral(" 个灯"));
  // The special text replaces the number at the minimum, so it appears for 0 only because the
  // range starts there.
  EdtInjectEvery->setSpecialValueText(QStringLiteral("不注入"));
  // If no corner matches the stored one, the box stays on its first entry, top left.
  for (int I = 0; I < 4; ++I) {
    if (kCorners[I] == Stored.Start) {
      CboWireStart->setCurrentIndex(I);
    }
  }
  EdtPortLamps->setValue(static_cast<int>(Stored.PortLamps));
  EdtInjectEvery->setValue(static_cast<int>(Stored.InjectEvery));
  WireForm->addRow(QStringLiteral("每个字的起点："), CboWireStart);
  WireForm->addRow(QStringLiteral("每个控制器端口："), EdtPortLamps);
  WireForm->addRow(QStringLiteral("电源注入间隔："), EdtInjectEvery);

  BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
  BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  // reject is virtual, so the button runs this class's version, which restores the colours.
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BtnOk);
  Buttons->addWidget(BtnCancel);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Group);
  Layout->addWidget(Wires);
  Layout->addLayout(Buttons);
  // Comes last because the size hint depends on the finished layout.
  setFixedSize(sizeHint());
}

// The constructor leaves the swatches uncoloured; they take the current colours at each show.
void TSettingsDialog::showEvent(QShowEvent* Event) {
  for (int Row = 0; Row < 3; ++Row)
    ShowSwatch(Row);
  QDialog::showEvent(Event);
}

TWiringSettings TSettingsDialog::Wiring() const {
  TWiringSettings Settings;
  // An empty selection has index -1, which max turns into 0 to stay inside the array; index 2
  // gives BottomLeft.
  Settings.Start = kCorners[std::max(CboWireStart->currentIndex(), 0)];
  Settings.PortLamps = EdtPortLamps->value();
  Settings.InjectEvery = EdtInjectEvery->value();
  return Settings;
}

void TSettingsDialog::ChooseColor(int Row) {
  // The prompt edits a copy, so a cancel leaves the live colour alone. Row must be 0 to 2.
  TColor Color = FColors.Row(Row);
  if (!FPrompts.ChooseColor(this, Color))
    return;
  FColors.Row(Row) = Color;
  ShowSwatch(Row);
  // Called after the colour is stored, so a listener that reads the colours sees the new one. The
  // callback may be empty.
  if (FChanged)
    FChanged();
}

void TSettingsDialog::reject() {
  // Compares values, not clicks: a colour changed and then set back causes no call. The colours
  // are restored before FChanged runs. OK has no counterpart, as the choices are already in
  // FColors.
  if (!(FColors == FOpened)) {
    FColors = FOpened;
    for (int Row = 0; Row < 3; ++Row)
      ShowSwatch(Row);
    if (FChanged)
      FChanged();
  }
  QDialog::reject();
}

void TSettingsDialog::ShowSwatch(int Row) {
  QPalette Palette = Swatches[Row]->palette();
  // Window is the role that the label's automatic background fill paints with.
  Palette.setColor(QPalette::Window, ToQColor(FColors.Row(Row)));
  Swatches[Row]->setPalette(Palette);
}

}  // namespace lumidot
