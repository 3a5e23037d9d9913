// The interactive answers: Qt's message boxes and standard dialogs.
#include "window/prompts.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "settings/display_colors.h"
#include "window/font_chooser.h"

namespace lumidot {

namespace {

const QString kTitle = QStringLiteral("Lumidot");

}  // namespace

namespace {

// StartFolder reads and Remember writes this one entry, so opening and saving share a folder:
// after a file is opened from one folder, the next save starts there too.
const QString kFolderSection = QStringLiteral("system");
const QString kFolderKey = QStringLiteral("LastFolder");

// The folder to start in: the one last used while it still exists.
QString StartFolder(const TSettingsStore& Settings) {
  // An entry that is missing, names a deleted folder or names a plain file gives an empty string.
  const QString Folder = Settings.ReadString(kFolderSection, kFolderKey, QString());
  return !Folder.isEmpty() && QFileInfo(Folder).isDir() ? Folder : QString();
}

// An empty path means the user cancelled, and the stored folder stays as it was. Otherwise the
// folder part is kept: /work/a.lmd stores /work. That part comes from the path text, so a file
// still to be saved need not exist. The path is passed on unchanged for the caller to return
// directly.
QString Remember(TSettingsStore& Settings, const QString& Path) {
  if (!Path.isEmpty())
    Settings.WriteString(kFolderSection, kFolderKey, QFileInfo(Path).absolutePath());
  return Path;
}

}  // namespace

QString TChineseFileTypes::type(const QFileInfo& Info) const {
  // Tested before isDir because a root is a directory too and would otherwise be listed as a
  // folder.
  if (Info.isRoot())
    return QStringLiteral("驱动器");
  if (Info.isDir())
    return QStringLiteral("文件夹");
  // Only the part after the last dot counts: a.tar.gz is listed as "GZ 文件".
  const QString Suffix = Info.suffix();
  return Suffix.isEmpty() ? QStringLiteral("文件") : Suffix.toUpper() + QStringLiteral(" 文件");
}

namespace {

// Qt's file chooser, its file kinds in Chinese; the chosen path or empty.
QString RunFileChooser(QWidget* Parent, const QString& Filter, const QString& Folder, bool Save) {
  QFileDialog Dialog(Parent, QString(), Folder, Filter);
  TChineseFileTypes Types;
  Dialog.setIconProvider(&Types);
  Dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet, while opening insists on an existing file.
  Dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return QString();
  return Dialog.selectedFiles().constFirst();
}

}  // namespace

QString ChooseOpenFile(const TPrompts& Prompts, QWidget* Parent, TSettingsStore& Settings,
                       const QString& Filter) {
  // The start folder is read before the chooser opens, and the settings are written only once a
  // path has come back.
  return Remember(Settings, Prompts.OpenFile(Parent, Filter, StartFolder(Settings)));
}

QString ChooseSaveFile(const TPrompts& Prompts, QWidget* Parent, TSettingsStore& Settings,
                       const QString& Filter) {
  return Remember(Settings, Prompts.SaveFile(Parent, Filter, StartFolder(Settings)));
}

// Fills in each of the callbacks. The lambdas capture nothing, so the result can be copied freely
// and depends on no other object's lifetime.
TPrompts TPrompts::Interactive() {
  TPrompts Result;
  Result.Inform = [](QWidget* Parent, const QString& Text) {
    QMessageBox::information(Parent, kTitle, Text);
  };
  Result.Error = [](QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, kTitle, Text);
  };
  Result.Confirm = [](QWidget* Parent, const QString& Text) {
    // Enter answers OK, the default button; Esc or closing the box counts as Cancel and gives
    // false.
    return QMessageBox::question(Parent, kTitle, Text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
  Result.AskSave = [](QWidget* Parent, const QString& Text) {
    // The box is built by hand to get its own captions. With custom buttons the result of exec()
    // does not identify the choice, so clickedButton() is compared with the pointers, which stay
    // valid as long as Box lives.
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
    // Whatever is neither Save nor Discard ends here, so Esc or closing the box never discards
    // changes.
    return TSaveChoice::Cancel;
  };
  Result.OpenFile = [](QWidget* Parent, const QString& Filter, const QString& Folder) {
    return RunFileChooser(Parent, Filter, Folder, false);
  };
  Result.SaveFile = [](QWidget* Parent, const QString& Filter, const QString& Folder) {
    return RunFileChooser(Parent, Filter, Folder, true);
  };
  Result.Exec = [](QDialog& Dialog) { return Dialog.exec(); };
  Result.ChooseFont = [](QWidget* Parent, TFont& Font) {
    // The chooser starts from Font, which is written only after OK, so a cancel leaves the
    // caller's font untouched.
    TFontChooser Dialog(Font, Parent);
    if (Dialog.exec() != QDialog::Accepted)
      return false;
    Font = Dialog.Chosen();
    return true;
  };
  Result.ChooseColor = [](QWidget* Parent, TColor& Color) {
    const QColor Chosen = QColorDialog::getColor(ToQColor(Color), Parent);
    // A cancelled colour dialog returns an invalid colour; Color then keeps its value.
    if (!Chosen.isValid())
      return false;
    Color = FromQColor(Chosen);
    return true;
  };
  return Result;
}

}  // namespace lumidot
