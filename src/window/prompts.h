// TPrompts, every place where a window waits for the user: message boxes,
// the confirmation, the file, font and colour choosers and modal dialogs.
// The window and its dialogs ask through it, so tests can answer instead of
// a person.
#pragma once

#include <QFileIconProvider>
#include <QString>
#include <functional>

#include "document/font.h"
#include "drawing/drawing_interface.h"
#include "settings/settings_store.h"

class QDialog;
class QWidget;

namespace lumidot {

// The answers to "save the changes first?".
enum class TSaveChoice { Save, Discard, Cancel };

struct TPrompts {
  // A message with an OK button.
  std::function<void(QWidget* Parent, const QString& Text)> Inform;
  // The message of an error that stopped a command.
  std::function<void(QWidget* Parent, const QString& Text)> Error;
  // OK and Cancel; true for OK.
  std::function<bool(QWidget* Parent, const QString& Text)> Confirm;
  // 保存, 不保存 and 取消 (closing the box is 取消).
  std::function<TSaveChoice(QWidget* Parent, const QString& Text)> AskSave;
  // The chosen path, or empty when the user cancels. Filter as Qt writes it:
  // "项目文件 (*.lmd)"; the chooser starts in Folder (empty: the working
  // folder).
  std::function<QString(QWidget* Parent, const QString& Filter, const QString& Folder)> OpenFile;
  std::function<QString(QWidget* Parent, const QString& Filter, const QString& Folder)> SaveFile;
  // Shows the dialog modally; returns its result (QDialog::Accepted or
  // QDialog::Rejected).
  std::function<int(QDialog& Dialog)> Exec;
  // Font starts as the current choice; true when the user confirmed one.
  std::function<bool(QWidget* Parent, TFont& Font)> ChooseFont;
  std::function<bool(QWidget* Parent, TColor& Color)> ChooseColor;

  // Message boxes, the platform's dialogs, QDialog::exec.
  static TPrompts Interactive();
};

// The kinds of files as the file choosers list them, in Chinese ("文件夹",
// "LMD 文件"), where the platform's own names would follow the system's
// language.
class TChineseFileTypes final : public QFileIconProvider {
 public:
  QString type(const QFileInfo& Info) const override;
};

// The file choosers as the window and its dialogs use them: they start in
// the folder of the file last chosen, kept in Settings, and a chosen file
// makes its folder the one to start in next time.
QString ChooseOpenFile(const TPrompts& Prompts, QWidget* Parent, TSettingsStore& Settings,
                       const QString& Filter);
QString ChooseSaveFile(const TPrompts& Prompts, QWidget* Parent, TSettingsStore& Settings,
                       const QString& Filter);

}  // namespace lumidot
