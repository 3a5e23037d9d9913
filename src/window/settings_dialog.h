// TSettingsDialog, the settings dialog: the background, grid and text
// colours of the drawing, each a swatch with a "..." button, and the
// wiring: the corner each character's chain starts at, the lamps of one
// controller port and the lamps between power injections. A colour takes
// effect the moment it is chosen (Changed is called), and 取消 (or Esc, or
// closing the dialog) brings back the colours it opened with; the wiring
// fields start from the settings store and count when the dialog is
// accepted (Wiring()).
#pragma once

#include <QDialog>

#include <functional>

#include "layout/wiring.h"
#include "settings/display_colors.h"
#include "window/prompts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace lumidot {

class TSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Colors are the ones the dialog shows and changes; Stored, the wiring
  // settings the fields start from.
  TSettingsDialog(QWidget* Parent, const TPrompts& Prompts, TDisplayColors& Colors,
                  const TWiringSettings& Stored, std::function<void()> Changed = nullptr);

  // Runs a row's "..." button: 0 background, 1 grid, 2 text.
  void ChooseColor(int Row);
  // Closes with Cancel: the colours as the dialog opened, Changed called
  // when they had changed.
  void reject() override;
  // The wiring fields as they stand.
  TWiringSettings Wiring() const;

  QLabel* Swatches[3] = {};
  QPushButton* ChooseButtons[3] = {};
  QComboBox* CboWireStart = nullptr;  // 左上角, 右上角, 左下角, 右下角
  QSpinBox* EdtPortLamps = nullptr;
  QSpinBox* EdtInjectEvery = nullptr;  // 0 shows "不注入"
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void ShowSwatch(int Row);

  const TPrompts& FPrompts;
  TDisplayColors& FColors;
  const TDisplayColors FOpened;
  std::function<void()> FChanged;
};

}  // namespace lumidot
