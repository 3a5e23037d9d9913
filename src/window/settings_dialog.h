// TSettingsDialog, the colour settings dialog: the background, grid and text
// colours of the drawing, each a swatch with a "..." button. A colour takes
// effect the moment it is chosen; both buttons only close the dialog.
#pragma once

#include <QDialog>

#include "window/prompts.h"

class QLabel;
class QPushButton;

namespace lumidot {

class TSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  TSettingsDialog(QWidget* Parent, const TPrompts& Prompts);

  // Runs a row's "..." button: 0 background, 1 grid, 2 text.
  void ChooseColor(int Row);

  QLabel* Swatches[3] = {};
  QPushButton* ChooseButtons[3] = {};
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void ShowSwatch(int Row);

  const TPrompts& FPrompts;
};

}  // namespace lumidot
