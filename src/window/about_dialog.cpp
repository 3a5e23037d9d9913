// The about window.
#include "window/about_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumidot {

QString TAboutDialog::AboutText(const QString& GuidePath, const QString& SettingsPath) {
  // No contact numbers or addresses are known for this program; the rest
  // is what the user has on this machine.
  const QString Guide = QDir::toNativeSeparators(QFileInfo(GuidePath).absoluteFilePath());
  const QString Settings = QDir::toNativeSeparators(QFileInfo(SettingsPath).absoluteFilePath());
  return QStringLiteral(
             "如有新的需求或建议，请联系\n"
             "\n"
             "本软件的维护者。\n"
             "\n"
             "Lumidot 版本 " LUMIDOT_VERSION
             "\n"
             "使用说明：菜单“帮助”打开 %1%2\n"
             "设置文件：%3%4")
      .arg(Guide, QFileInfo(GuidePath).isFile() ? QString() : QStringLiteral("（此文件不存在）"),
           Settings, QFileInfo(SettingsPath).isFile() ? QString() : QStringLiteral("（尚未写入）"));
}

TAboutDialog::TAboutDialog(const QString& GuidePath, const QString& SettingsPath, QWidget* Parent)
    : QDialog(Parent) {
  setWindowTitle(QString());

  Text = new QPlainTextEdit(AboutText(GuidePath, SettingsPath), this);
  Text->setReadOnly(true);
  Text->setFrameShape(QFrame::NoFrame);
  Text->viewport()->setBackgroundRole(QPalette::Window);
  Text->setBackgroundRole(QPalette::Window);
  // Wide enough for a path; a longer one wraps.
  Text->setMinimumSize(480, 170);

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
