// The colour settings dialog.
#include "window/settings_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/display_colors.h"

namespace lumidot {

namespace {

TColor& RowColor(int Row) {
  switch (Row) {
    case 0:
      return GBackColor;
    case 1:
      return GGridColor;
    default:
      return GWordColor;
  }
}

}  // namespace

TSettingsDialog::TSettingsDialog(QWidget* Parent, const TPrompts& Prompts)
    : QDialog(Parent), FPrompts(Prompts) {
  setWindowTitle(QStringLiteral("设置"));

  auto* Group = new QGroupBox(QStringLiteral("示意图颜色配置"), this);
  auto* Grid = new QGridLayout(Group);
  const QString Captions[3] = {QStringLiteral("背景"), QStringLiteral("网格"),
                               QStringLiteral("文字")};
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

  BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
  BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BtnOk);
  Buttons->addWidget(BtnCancel);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Group);
  Layout->addLayout(Buttons);
  setFixedSize(sizeHint());
}

void TSettingsDialog::showEvent(QShowEvent* Event) {
  for (int Row = 0; Row < 3; ++Row)
    ShowSwatch(Row);
  QDialog::showEvent(Event);
}

void TSettingsDialog::ChooseColor(int Row) {
  TColor Color = RowColor(Row);
  if (!FPrompts.ChooseColor(this, Color))
    return;
  RowColor(Row) = Color;
  ShowSwatch(Row);
}

void TSettingsDialog::ShowSwatch(int Row) {
  QPalette Palette = Swatches[Row]->palette();
  Palette.setColor(QPalette::Window, ToQColor(RowColor(Row)));
  Swatches[Row]->setPalette(Palette);
}

}  // namespace lumidot
