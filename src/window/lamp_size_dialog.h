// TLampSizeDialog, new lamps for a finished sign: the lamp diameter and the
// two gaps, starting from the document's, for laying every stroke out again
// from its design.
#pragma once

#include <QDialog>

#include "document/new_text_parameters.h"
#include "window/prompts.h"

class QLineEdit;

namespace lumidot {

class TLampSizeDialog : public QDialog {
  Q_OBJECT

 public:
  // Current: the lamp size the fields start from. Margin: the document's
  // edge margin, which the diameter may not fall below.
  TLampSizeDialog(QWidget* Parent, const TPrompts& Prompts, const TLampSize& Current,
                  double Margin);

  // The size the fields hold; 0 for a field that is no number (OK never
  // lets one through).
  TLampSize Size() const;

  // The OK button: the first field that fails New's checks is said, gets
  // the focus and the dialog stays open; else it closes with OK. Returns
  // whether it closed.
  bool CheckAndAccept();

  QLineEdit* EdtDiameter = nullptr;
  QLineEdit* EdtGapH = nullptr;
  QLineEdit* EdtGapV = nullptr;

 private:
  const TPrompts& FPrompts;
  double FMargin;
};

}  // namespace lumidot
