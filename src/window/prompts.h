// TPrompts, every place where a window waits for the user: message boxes,
// the confirmation, the file, font and colour choosers and modal dialogs.
// The window and its dialogs ask through it, so tests can answer instead of
// a person.
#pragma once

#include <QString>
#include <functional>

#include "document/font.h"
#include "drawing/drawing_interface.h"

class QDialog;
class QFontDialog;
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
  // "lmd files (*.lmd)".
  std::function<QString(QWidget* Parent, const QString& Filter)> OpenFile;
  std::function<QString(QWidget* Parent, const QString& Filter)> SaveFile;
  // Shows the dialog modally; returns its result (QDialog::Accepted or
  // QDialog::Rejected).
  std::function<int(QDialog& Dialog)> Exec;
  // Font starts as the current choice; true when the user confirmed one.
  std::function<bool(QWidget* Parent, TFont& Font)> ChooseFont;
  std::function<bool(QWidget* Parent, TColor& Color)> ChooseColor;

  // Message boxes, the platform's dialogs, QDialog::exec.
  static TPrompts Interactive();
};

// The font the Qt font dialog offers for Font, and Font changed to what the
// user chose there: face, size in points and style; colour, pixels per inch,
// pitch and character set stay.
QFont ToDialogFont(const TFont& Font);
void ApplyDialogFont(const QFont& Chosen, TFont& Font);

// Qt's own font dialog (never the platform's) listing the fonts that write
// Chinese, with a Chinese sample.
void ShowChineseFonts(QFontDialog& Dialog);
// The family chosen in the dialog's list when it is a name the program draws
// through a substitution (宋体), which Qt's dialog cannot make a font of;
// empty otherwise.
QString SubstitutedFamily(const QFontDialog& Dialog);

}  // namespace lumidot
