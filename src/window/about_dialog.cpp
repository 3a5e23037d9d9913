// The about window.
#include "window/about_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumidot {

namespace {

// No contact numbers or addresses are known for this program, so the window
// points to the documents that come with it.
const char* const kAboutText =
    "如有新的需求或建议，请联系\n"
    "\n"
    "本软件的维护者。\n"
    "使用说明：菜单“帮助”打开程序目录中的 Help.html。\n"
    "项目介绍与问题反馈的途径：见源代码中的 README.md。\n"
    "\n"
    "Lumidot 版本 " LUMIDOT_VERSION;

}  // namespace

TAboutDialog::TAboutDialog(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QString());

  Text = new QPlainTextEdit(QString::fromUtf8(kAboutText), this);
  Text->setReadOnly(true);
  Text->setFrameShape(QFrame::NoFrame);
  Text->viewport()->setBackgroundRole(QPalette::Window);
  Text->setBackgroundRole(QPalette::Window);
  Text->setMinimumSize(360, 130);

  BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
  BtnOk->setDefault(true);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BtnOk);
  Buttons->addStretch();

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Text);
  Layout->addLayout(Buttons);
  setFixedSize(sizeHint());
}

}  // namespace lumidot
