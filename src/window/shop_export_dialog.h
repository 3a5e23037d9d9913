// The choices of a DXF or PDF export: the PDF's paper (one plot page, or
// tiles of A4 or A3), whether the PDF draws the route, and whether the
// drawing is mirrored left to right for marking from the back of the face. Starts with the choices
// last made and keeps them in the settings store when accepted.
#pragma once

#include <QDialog>

#include "files/pdf_export.h"
#include "settings/settings_store.h"

class QCheckBox;
class QRadioButton;

namespace lumidot {

class TShopExportDialog : public QDialog {
  Q_OBJECT

 public:
  // Pdf shows the paper choice; a DXF asks only for the mirror. The last
  // choices come from Settings and go back there.
  TShopExportDialog(bool Pdf, TSettingsStore& Settings, QWidget* Parent = nullptr);

  TPaper Paper() const;
  bool Mirror() const;
  // The PDF draws the route (never for a DXF, which always has it).
  bool Wiring() const;
  // Writes the choices to the settings store.
  void Remember() const;

  QRadioButton* RbPlot = nullptr;
  QRadioButton* RbA4 = nullptr;
  QRadioButton* RbA3 = nullptr;
  QCheckBox* ChkWiring = nullptr;
  QCheckBox* ChkMirror = nullptr;

 private:
  TSettingsStore& FSettings;
};

}  // namespace lumidot
