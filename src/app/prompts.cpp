// The interactive answers: Qt's message boxes and standard dialogs.
#include "app/prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/display_colors.h"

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

// The reverse of ToDialogFont: writes the dialog's choice back into the document's font type.
void ApplyDialogFont(const QFont& Chosen, TFont& Font) {
  Font.SetName(Chosen.family());
  // Built up from zero, so an attribute switched off in the dialog is cleared as well.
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
  // pointSize() is -1 for a font sized in pixels; the old size is then kept.
  if (Chosen.pointSize() > 0)
    Font.SetSize(Chosen.pointSize());
}

// The lambdas capture nothing, so the result depends on no local of this function.
TPrompts TPrompts::Interactive() {
  TPrompts Result;
  Result.Inform = [](QWidget* Parent, const QString& Text) {
    QMessageBox::information(Parent, kTitle, Text);
  };
  Result.Error = [](QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, kTitle, Text);
  };
  Result.Confirm = [](QWidget* Parent, const QString& Text) {
    // Escape counts as Cancel and gives false; Enter takes the default button, Ok.
    return QMessageBox::question(Parent, kTitle, Text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
  };
  Result.OpenFile = [](QWidget* Parent, const QString& Filter) {
    // Cancelling returns a null string, so a caller must check for an empty path first.
    return QFileDialog::getOpenFileName(Parent, QString(), QString(), Filter);
  };
  Result.SaveFile = [](QWidget* Parent, const QString& Filter) {
    // The dialog itself asks before an existing file is chosen.
    return QFileDialog::getSaveFileName(Parent, QString(), QString(), Filter);
  };
  Result.Exec = [](QDialog& Dialog) { return Dialog.exec(); };
  Result.ChooseFont = [](QWidget* Parent, TFont& Font) {
    bool Ok = false;
    const QFont Chosen = QFontDialog::getFont(&Ok, ToDialogFont(Font), Parent);
    // On cancel getFont returns the font it was given, so only Ok tells the cases apart.
    if (Ok)
      ApplyDialogFont(Chosen, Font);
    return Ok;
  };
  Result.ChooseColor = [](QWidget* Parent, TColor& Color) {
    const QColor Chosen = QColorDialog::getColor(ToQColor(Color), Parent);
    // A cancelled dialog returns an invalid colour; Color then keeps its value.
    if (!Chosen.isValid())
      return false;
    Color = FromQColor(Chosen);
    return true;
  };
  // True means the system accepted the request, not that the page opened.
  Result.OpenUrl = [](const QUrl& Url) { return QDesktopServices::openUrl(Url); };
  return Result;
}

}  // namespace lumidot
