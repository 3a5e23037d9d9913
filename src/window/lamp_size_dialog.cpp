// The lamp size dialog of the relayout of the whole sign.
#include "window/lamp_size_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/locale_numbers.h"

namespace lumidot {

// Asks for a lamp diameter and two gaps as locale-formatted text and lets the dialog close with OK
// only after the values pass two rounds of checks. The constructor fills the fields and routes OK
// to CheckAndAccept, which parses each field and then tests the numbers from Size() together with
// FMargin. The caller reads Size() again after the dialog is accepted. FPrompts is kept as a
// reference, so the prompts object must outlive the dialog.
TLampSizeDialog::TLampSizeDialog(QWidget* Parent, const TPrompts& Prompts, const TLampSize& Current,
                                 double Margin)
    : QDialog(Parent), FPrompts(Prompts), FMargin(Margin) {
  setWindowTitle(QStringLiteral("全部重新布灯"));
  EdtDiameter = new QLineEdit(FormatLocaleNumber(Current.Diameter), this);
  EdtGapH = new QLineEdit(FormatLocaleNumber(Current.GapH), this);
  EdtGapV = new QLineEdit(FormatLocaleNumber(Current.GapV), this);

  auto* Fields = new QGridLayout;
  Fields->addWidget(new QLabel(QStringLiteral("灯管直径(单位:mm)"), this), 0, 0);
  Fields->addWidget(EdtDiameter, 0, 1);
  Fields->addWidget(new QLabel(QStringLiteral("水平间距"), this), 1, 0);
  Fields->addWidget(EdtGapH, 1, 1);
  Fields->addWidget(new QLabel(QStringLiteral("垂直间距"), this), 2, 0);
  Fields->addWidget(EdtGapV, 2, 1);
  auto* Note = new QLabel(
      QStringLiteral("每个笔画按原来的字形重新布灯，手工改动的灯管将被重新排列。"), this);
  Note->setWordWrap(true);

  auto* Ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  // Enter in a field presses this button, so it runs the same checks as a click.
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
  Layout->addWidget(Note);
  Layout->addLayout(Buttons);
}

TLampSize TLampSizeDialog::Size() const {
  const auto Number = [](const QLineEdit* Field) {
    // Value stays out of the result when parsing fails, so "abc" or an empty field yields 0.
    double Value = 0;
    return ParseLocaleNumber(Field->text(), Value) ? Value : 0.0;
  };
  return {Number(EdtDiameter), Number(EdtGapH), Number(EdtGapV)};
}

bool TLampSizeDialog::CheckAndAccept() {
  QLineEdit* Failed = nullptr;
  QString Message;
  for (const auto& [Field, Text] : {std::pair{EdtDiameter, "灯管直径中输入了非法数字"},
                                    std::pair{EdtGapH, "灯管水平距离中输入了非法数字"},
                                    std::pair{EdtGapV, "灯管垂直距离中输入了非法数字"}}) {
    double Value = 0;
    if (!ParseLocaleNumber(Field->text(), Value)) {
      Failed = Field;
      Message = QString::fromUtf8(Text);
      break;
    }
  }
  // The range check waits until all three texts parse: Size() turns "abc" into 0, which would be
  // judged as a size instead of being reported as an illegal number.
  if (Failed == nullptr)
    if (const std::optional<TLayoutProblem> Problem = CheckLampSize(Size(), FMargin)) {
      Message = Problem->Message;
      // A problem in anything but the two intervals puts the focus on the diameter.
      Failed = Problem->Field == TLayoutField::IntervalH   ? EdtGapH
               : Problem->Field == TLayoutField::IntervalV ? EdtGapV
                                                           : EdtDiameter;
    }
  if (Failed != nullptr) {
    FPrompts.Inform(this, Message);
    Failed->setFocus();
    Failed->selectAll();
    return false;
  }
  accept();
  return true;
}

}  // namespace lumidot
