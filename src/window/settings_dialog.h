// TSettingsDialog, the colour settings dialog: the background, grid and text
// colours of the drawing, each a swatch with a "..." button. A colour takes
// effect the moment it is chosen (Changed is called); both buttons only
// close the dialog.
#pragma once

#include <QDialog>

#include <functional>

#include "settings/display_colors.h"
#include "window/prompts.h"

class QLabel;
class QPushButton;

namespace lumidot {

class TSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Colors are the ones the dialog shows and changes.
  TSettingsDialog(QWidget* Parent, const TPrompts& Prompts, TDisplayColors& Colors,
                  std::function<void()> Changed = nullptr);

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
  TDisplayColors& FColors;
  std::function<void()> FChanged;
};

}  // namespace lumidot
