// TAboutDialog, the "联系我们" window: where to turn with a request or a
// suggestion.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lumidot {

class TAboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutDialog(QWidget* Parent = nullptr);

  QPlainTextEdit* Text = nullptr;
  QPushButton* BtnOk = nullptr;
};

}  // namespace lumidot
