// TFontChooser, the font chooser of the new-text dialog: a list of the
// fonts that write Chinese, the style, the size in points, underline and
// strike-out, and a sample. It opens on the font it is given, face, style
// and size selected, and 确定 without a change gives that font back as it
// was, every field of it.
#pragma once

#include <QDialog>
#include <QStringList>

#include "document/font.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lumidot {

// The faces the chooser lists: first the names the program draws through
// its font substitutions (宋体, 黑体 ...) that have a substitute installed,
// then the installed families that write Chinese, each once.
QStringList ChineseFontFamilies();

class TFontChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TFontChooser(const TFont& Font, QWidget* Parent = nullptr);

  // Font with what was changed here: the face, bold and italic, the size
  // (only when another one was chosen), underline and strike-out. What
  // was not touched stays as it came.
  TFont Chosen() const;

  QLineEdit* EdtFamily = nullptr;
  QListWidget* LstFamilies = nullptr;
  QLineEdit* EdtStyle = nullptr;
  QListWidget* LstStyles = nullptr;
  QLineEdit* EdtSize = nullptr;
  QListWidget* LstSizes = nullptr;
  QCheckBox* ChkStrikeOut = nullptr;
  QCheckBox* ChkUnderline = nullptr;
  QLabel* LblSample = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 private:
  // The face typed so far: the first listed face that starts with it.
  void FamilyTyped(const QString& Text);
  // The size typed: the list's row of that size, if any.
  void SizeTyped(const QString& Text);
  void ShowSample();
  // The size in the size field; StartSize when it holds no number.
  int ChosenSize() const;

  TFont FFont;
  int FStartSize = 0;
};

}  // namespace lumidot
