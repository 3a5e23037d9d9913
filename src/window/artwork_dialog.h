// TArtworkDialog, the size of imported artwork: as tall as asked, as wide
// as asked (proportions kept either way), or the drawing's own size. It
// starts from the settings and writes the choice back when it closes with
// OK. For a picture it also asks how the picture is traced: the grey level
// parting ink from ground on a slider, the black-and-white result shown
// beside it, and whether the shapes are light on a dark ground.
#pragma once

#include <QDialog>
#include <QImage>

#include "outline/bitmap_trace.h"
#include "outline/svg_artwork.h"
#include "settings/settings_store.h"
#include "window/prompts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace lumidot {

class TArtworkDialog : public QDialog {
  Q_OBJECT

 public:
  // Picture, when not null, is the picture to trace (from ReadTracePicture).
  TArtworkDialog(QWidget* Parent, const TPrompts& Prompts, TSettingsStore& Settings,
                 const QImage& Picture = QImage());

  TArtworkFit Fit() const;
  // The millimetres asked; 0 for a text that is no number.
  double Size() const;
  // How the picture is traced: the slider's level and the check box.
  TTraceOptions Trace() const;

  // The OK button: a size that is no positive number is said, the field
  // gets the focus and the dialog stays open; else the choice goes to the
  // settings and the dialog closes with OK. Returns whether it closed.
  bool CheckAndAccept();

  QRadioButton* RadHeight = nullptr;
  QRadioButton* RadWidth = nullptr;
  QRadioButton* RadOwnSize = nullptr;
  QLineEdit* EdtSize = nullptr;
  // A picture's only: the level (starting at Otsu's), light shapes, the
  // result.
  QSlider* SldThreshold = nullptr;
  QCheckBox* ChkInvert = nullptr;
  QLabel* LblPreview = nullptr;

 private:
  void ShowInk();

  QImage FPreview;  // the picture made small for the result shown
  const TPrompts& FPrompts;
  TSettingsStore& FSettings;
};

}  // namespace lumidot
