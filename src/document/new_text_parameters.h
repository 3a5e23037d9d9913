// The parameters a new text is laid out with, their first-use values, and
// the checks a new text must pass before anything is cleared. The new-text
// dialog and the command line both read their fields through
// ReadLayoutParameters, so they refuse the same input with the same message.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "document/font.h"
#include "document/layout_parameters.h"
#include "document/text_flow.h"

namespace lumidot {

// First-use values, in millimetres: what the new-text dialog shows without a
// settings file and what the command line takes for an option not given.
inline constexpr double kFirstUseWordWidth = 1000;
inline constexpr double kFirstUseWordHeight = 1000;
inline constexpr double kFirstUseDiameter = 26;
inline constexpr double kFirstUseIntervalH = 12;
inline constexpr double kFirstUseIntervalV = 12;
inline constexpr double kFirstUseMargin = 1;
inline constexpr bool kFirstUseUseMargin = false;
inline constexpr int kFirstUseBorderType = 0;  // polyline
// Thin parts the lattice misses get lamps ("细笔画补灯"; System.ini key
// FillThinParts).
inline constexpr bool kFirstUseFillThinParts = true;
inline constexpr const char* kFirstUseFontName = "宋体";
inline constexpr bool kFirstUseBold = true;
// 56 pixels of character height (42 points at 96 pixels per inch).
inline constexpr int kFirstUseFontHeight = -56;

// 宋体, bold, 56 pixels: the new-text dialog's own font.
TFont FirstUseFont();

// What New takes, in millimetres except the font, the margin switch and the
// border kind (0 polyline, 1 spline); first-use values unless set. Line
// breaks in Text separate its lines.
struct TNewTextParams {
  QString Text;
  TFont Font = FirstUseFont();
  double WordWidth = kFirstUseWordWidth;
  double WordHeight = kFirstUseWordHeight;
  double Diameter = kFirstUseDiameter;
  double IntervalH = kFirstUseIntervalH;
  double IntervalV = kFirstUseIntervalV;
  double Margin = kFirstUseMargin;
  bool UseMargin = kFirstUseUseMargin;
  int BorderType = kFirstUseBorderType;
  // Horizontal, no extra spacing.
  TTextFlow Flow{.Proportional = true};
  bool FillThinParts = kFirstUseFillThinParts;
};

// The parameters New lays the text out with: Base (what the session had)
// with the fields of Params put in, in the dialog's order (each setter
// recomputes the pitches from the values set so far), and the cover line on.
// What Params does not hold (auto-expand, the carried fields) stays Base's.
TLayoutParameters LayoutParametersFor(const TNewTextParams& Params, TLayoutParameters Base);

// The fields a check can blame.
enum class TLayoutField { IntervalV, IntervalH, Diameter, WordHeight, Margin, WordWidth, Text };

// The first check that failed: the field to give the focus to, and the
// message for the user.
struct TLayoutProblem {
  TLayoutField Field;
  QString Message;
};

// The front end's number for a field as the user wrote it; nullopt when
// the text is no number. Each front end has its own notation (the dialog
// the locale's, the command line a point).
using TLayoutNumberReader = std::function<std::optional<double>(TLayoutField)>;

// Reads the numbers of Params through ReadNumber in the dialog's order
// (vertical gap, horizontal gap, diameter, height, margin, width), then
// checks the values; Params.Text, Font, UseMargin and BorderType are taken
// as they stand. Returns the first problem, with Params partly filled, or
// nullopt when Params may go to New.
std::optional<TLayoutProblem> ReadLayoutParameters(const TLayoutNumberReader& ReadNumber,
                                                   TNewTextParams& Params);

// The checks on values alone, in order; the first problem or nullopt.
std::optional<TLayoutProblem> CheckLayoutParameters(const TNewTextParams& Params);

// New lamps for a finished sign (the relayout of every stroke at another
// lamp size): the diameter and the gaps, in millimetres.
struct TLampSize {
  double Diameter = 0;
  double GapH = 0;
  double GapV = 0;
};
// The lamp size of Parameters.
TLampSize LampSizeOf(const TLayoutParameters& Parameters);
// The checks New makes on these three numbers (Margin: the document's edge
// margin), in the same words; the first problem or nullopt.
std::optional<TLayoutProblem> CheckLampSize(const TLampSize& Size, double Margin);

}  // namespace lumidot
