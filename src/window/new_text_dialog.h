// TNewTextDialog, the new-text dialog. In new-text mode (1) every field can be
// edited and starts from the settings; in add-text mode (2) only the text
// can, and the other fields show the open project's parameters. OK checks
// the numbers (the locale's decimal separator) and stays open on the first
// bad one. In new-text mode the fields go back to the settings when the
// dialog is destroyed, whichever button closed it.
#pragma once

#include <QDialog>

#include "document/font.h"
#include "document/layout_parameters.h"
#include "session/document_session.h"
#include "settings/settings_store.h"
#include "window/prompts.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace lumidot {

// The font field's text: the font's name, followed by the face that
// actually draws it when that is another ("宋体 → AR PL UMing CN").
QString FontFieldText(const TFont& Font);

class TNewTextDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kNewTextMode = 1;
  static constexpr int kAddTextMode = 2;

  // New text shows the last values of Settings (and writes them back when
  // the dialog closes); Add text shows Current, the document's parameters.
  TNewTextDialog(QWidget* Parent, const TPrompts& Prompts, TSettingsStore& Settings,
                 const TLayoutParameters& Current);
  ~TNewTextDialog() override;

  // 1 or 2; enables the parameter fields and the font button in mode 1 only.
  void SetMode(int Mode);
  // Add text shows the document's flow (direction and spacing), which the
  // new characters follow.
  void SetDocumentFlow(const TTextFlow& Flow) { FDocumentFlow = Flow; }
  int Mode() const { return FMode; }

  // The fields' numbers; 0 for a text that is no number (OK never lets one
  // through).
  double GetIntervalV() const;
  double GetIntervalH() const;
  double GetDiameter() const;
  double GetWordWidth() const;
  double GetWordHeight() const;
  double GetMargin() const;
  // The text, its lines separated by line breaks.
  QString GetText() const;
  const TFont& GetFont() const { return FFont; }
  bool GetUseMargin() const;
  // 0 polyline ("多段线"), 1 spline ("样条曲线").
  int GetBorderType() const;
  // 横排 or 竖排 and the spacing fields (0 for a text that is no number).
  TTextFlow GetFlow() const;
  // Everything New needs, from the getters above.
  TNewTextParams GetParams() const;

  // The font button: the font chooser, then the border type rule.
  void ChooseFont();
  // The font-file button: a .ttf, .otf or .ttc file is loaded for this run
  // and its family becomes the font; a file that holds no font is said.
  void ChooseFontFile();
  // The OK button: on the first field that fails, its message, the focus
  // and its text selected, and the dialog stays open; else it closes with
  // OK. Returns whether it closed.
  bool CheckAndAccept();

  QCheckBox* ChkProportional = nullptr;
  QLineEdit* EdtIntervalV = nullptr;
  QLineEdit* EdtIntervalH = nullptr;
  QLineEdit* EdtDiameter = nullptr;
  QPlainTextEdit* EdtText = nullptr;
  QLineEdit* EdtWordWidth = nullptr;
  QLineEdit* EdtWordHeight = nullptr;
  QLineEdit* EdtFontName = nullptr;
  QPushButton* BtnFont = nullptr;
  QPushButton* BtnFontFile = nullptr;
  QRadioButton* RadHorizontal = nullptr;
  QRadioButton* RadVertical = nullptr;
  QLineEdit* EdtLetterSpacing = nullptr;
  QLineEdit* EdtLineSpacing = nullptr;
  QGroupBox* GrpBorderType = nullptr;
  QRadioButton* RadPolyline = nullptr;
  QRadioButton* RadSpline = nullptr;
  QLineEdit* EdtMargin = nullptr;
  QCheckBox* ChkUseMargin = nullptr;
  QCheckBox* ChkFillThinParts = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void FormShow();
  void ShowNewTextFields();
  void ShowAddTextFields();
  void SetBorderType(int Index);
  void ApplyBorderRule();
  void WriteSettings();

  const TPrompts& FPrompts;
  TSettingsStore& FSettings;
  const TLayoutParameters& FCurrent;
  TTextFlow FDocumentFlow;
  int FMode = 0;
  bool FShown = false;
  // The font the font chooser starts from and GetFont answers.
  TFont FFont;
  // The font button's own font: the first-use font of the dialog.
  TFont FButtonFont;
  QButtonGroup* FBorderGroup = nullptr;
};

}  // namespace lumidot
