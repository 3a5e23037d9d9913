// The interactive answers: Qt's message boxes and standard dialogs.
#include "window/prompts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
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
      break;
    }
  }
  // The names the program draws through its font substitutions (宋体, 黑体,
  // 楷体 ...) are listed with the families, first, where one of their
  // substitutes is installed; the family list is the one holding families.
  const QStringList Installed = QFontDatabase::families();
  for (QListView* List : Dialog.findChildren<QListView*>()) {
    auto* Model = qobject_cast<QStringListModel*>(List->model());
    if (Model == nullptr || Model->rowCount() == 0 ||
        !Installed.contains(Model->index(0).data().toString()))
      continue;
    QStringList Families = Model->stringList();
    QStringList Named;
    // Qt keeps the names in lower case: the Latin ones (simsun) lost their
    // spelling and are left out; the Chinese ones are as they were given.
    for (const QString& Name : QFont::substitutions()) {
      if (Name == Name.toLatin1() || Families.contains(Name, Qt::CaseInsensitive))
        continue;
      for (const QString& Substitute : QFont::substitutes(Name))
        if (Families.contains(Substitute, Qt::CaseInsensitive) && !Named.contains(Name))
          Named.append(Name);
    }
    Model->setStringList(Named + Families);
    return;
  }
}

QString SubstitutedFamily(const QFontDialog& Dialog) {
  for (const QListView* List : Dialog.findChildren<QListView*>()) {
    const QString Current = List->currentIndex().data().toString();
    if (!Current.isEmpty() && !QFont::substitutes(Current).isEmpty() &&
        !QFontDatabase::families().contains(Current, Qt::CaseInsensitive))
      return Current;
  }
  return QString();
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
    // Qt's dialog knows no face by a substituted name: the name is kept.
    const QString Listed = SubstitutedFamily(Dialog);
    if (!Listed.isEmpty())
      Font.SetName(Listed);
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
