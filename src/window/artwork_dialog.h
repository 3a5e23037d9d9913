// TArtworkDialog, the size of imported artwork: as tall as asked, as wide
// as asked (proportions kept either way), or the drawing's own size. It
// starts from the settings and writes the choice back when it closes with
// OK.
#pragma once

#include <QDialog>

#include "outline/svg_artwork.h"
#include "settings/settings_store.h"
#include "window/prompts.h"

class QLineEdit;
class QRadioButton;

namespace lumidot {

class TArtworkDialog : public QDialog {
  Q_OBJECT

 public:
  TArtworkDialog(QWidget* Parent, const TPrompts& Prompts, TSettingsStore& Settings);

  TArtworkFit Fit() const;
  // The millimetres asked; 0 for a text that is no number.
  double Size() const;

  // The OK button: a size that is no positive number is said, the field
  // gets the focus and the dialog stays open; else the choice goes to the
  // settings and the dialog closes with OK. Returns whether it closed.
  bool CheckAndAccept();

  QRadioButton* RadHeight = nullptr;
  QRadioButton* RadWidth = nullptr;
  QRadioButton* RadOwnSize = nullptr;
  QLineEdit* EdtSize = nullptr;

 private:
  const TPrompts& FPrompts;
  TSettingsStore& FSettings;
};

}  // namespace lumidot
