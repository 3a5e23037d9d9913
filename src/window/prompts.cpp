// The interactive answers: Qt's message boxes and standard dialogs.
#include "window/prompts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "settings/display_colors.h"

namespace lumidot {

namespace {

const QString kTitle = QStringLiteral("Lumidot");

}  // namespace

QFont ToDialogFont(const TFont& Font) {
  QFont Result = Font.ToQFont();
  // The dialog speaks points; a point size keeps the font's size field.
  if (Font.Size() > 0)
    Result.setPointSize(Font.Size());
  return Result;
}

void ApplyDialogFont(const QFont& Chosen, TFont& Font) {
  Font.SetName(Chosen.family());
  int Style = 0;
  if (Chosen.bold())
    Style |= kFontBold;
  if (Chosen.italic())
    Style |= kFontItalic;
  if (Chosen.underline())
    Style |= kFontUnderline;
  if (Chosen.strikeOut())
    Style |= kFontStrikeOut;
  Font.SetStyle(Style);
  if (Chosen.pointSize() > 0)
    Font.SetSize(Chosen.pointSize());
}

void ShowChineseFonts(QFontDialog& Dialog) {
  // Qt's own dialog: its writing system list is the one whose items are
  // the writing systems in the order of their numbers.
  Dialog.setOption(QFontDialog::DontUseNativeDialog);
  const QString Chinese = QFontDatabase::writingSystemName(QFontDatabase::SimplifiedChinese);
  for (QComboBox* Box : Dialog.findChildren<QComboBox*>()) {
    const int Index = Box->findText(Chinese);
    if (Index == QFontDatabase::SimplifiedChinese) {
      Box->setCurrentIndex(Index);
      Q_EMIT Box->activated(Index);
      return;
    }
  }
}

TPrompts TPrompts::Interactive() {
  TPrompts Result;
  Result.Inform = [](QWidget* Parent, const QString& Text) {
    QMessageBox::information(Parent, kTitle, Text);
  };
  Result.Error = [](QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, kTitle, Text);
  };
  Result.Confirm = [](QWidget* Parent, const QString& Text) {
    return QMessageBox::question(Parent, kTitle, Text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
  Result.AskSave = [](QWidget* Parent, const QString& Text) {
    QMessageBox Box(QMessageBox::Question, kTitle, Text, QMessageBox::NoButton, Parent);
    QPushButton* Save = Box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* Discard = Box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* Cancel = Box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    Box.setDefaultButton(Save);
    Box.setEscapeButton(Cancel);
    Box.exec();
    if (Box.clickedButton() == Save)
      return TSaveChoice::Save;
    if (Box.clickedButton() == Discard)
      return TSaveChoice::Discard;
    return TSaveChoice::Cancel;
  };
  Result.OpenFile = [](QWidget* Parent, const QString& Filter) {
    return QFileDialog::getOpenFileName(Parent, QString(), QString(), Filter);
  };
  Result.SaveFile = [](QWidget* Parent, const QString& Filter) {
    return QFileDialog::getSaveFileName(Parent, QString(), QString(), Filter);
  };
  Result.Exec = [](QDialog& Dialog) { return Dialog.exec(); };
  Result.ChooseFont = [](QWidget* Parent, TFont& Font) {
    QFontDialog Dialog(ToDialogFont(Font), Parent);
    ShowChineseFonts(Dialog);
    if (Dialog.exec() != QDialog::Accepted)
      return false;
    ApplyDialogFont(Dialog.selectedFont(), Font);
    return true;
  };
  Result.ChooseColor = [](QWidget* Parent, TColor& Color) {
    const QColor Chosen = QColorDialog::getColor(ToQColor(Color), Parent);
    if (!Chosen.isValid())
      return false;
    Color = FromQColor(Chosen);
    return true;
  };
  return Result;
}

}  // namespace lumidot
