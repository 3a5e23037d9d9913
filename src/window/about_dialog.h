// TAboutDialog, the "联系我们" window: where to turn with a request or a
// suggestion, the program's version, the user guide 帮助 opens and the
// settings file in use, as a user of the program finds them.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lumidot {

class TAboutDialog : public QDialog {
  Q_OBJECT

 public:
  // GuidePath, the user guide 帮助 opens; SettingsPath, the settings file.
  TAboutDialog(const QString& GuidePath, const QString& SettingsPath, QWidget* Parent = nullptr);

  // The text shown, one fact a line.
  static QString AboutText(const QString& GuidePath, const QString& SettingsPath);

  QPlainTextEdit* Text = nullptr;
  QPushButton* BtnOk = nullptr;
};

}  // namespace lumidot
