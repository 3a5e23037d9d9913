// TLayoutParameters, the parameters of the open project (lamp diameter, gaps and pitch,
// character box, font and layout switches), and the one instance GHole that
// every part reads. GEdgePenColor is the pen the stroke rasteriser draws
// outline edges with: white (edges outside the stroke) until the cover line
// is first switched on, red (edges inside) for the rest of the run.
#pragma once

#include <cstdint>

#include "document/font.h"
#include "drawing/drawing_interface.h"

namespace lumidot {

inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kRed = 0x0000FF;

class TLayoutParameters {
 public:
  // Copyable, so a reader can fill a copy and commit it only when it is
  // whole.

  // Each keeps FRealWidth = FRealDiameter + FRealInterH and
  // FRealHeight = FRealDiameter + FRealInterV.
  void SetRealDiameter(double Value);
  void SetRealInterH(double Value);
  void SetRealInterV(double Value);
  void UpdateRealWidth() { FRealWidth = FRealDiameter + FRealInterH; }
  void UpdateRealHeight() { FRealHeight = FRealDiameter + FRealInterV; }
  // Copies every attribute of Font; the caller keeps its object.
  void SetFont(const TFont& Font) { FFont = Font; }
  // True also turns GEdgePenColor red; false leaves the pen as it is.
  void SetEnableCoverLine(bool Value);

  double FRealWidth = 0;
  double FRealHeight = 0;
  double FRealInterH = 0;
  double FRealInterV = 0;
  double FRealDiameter = 0;
  // FRelative*, LayPtType: carried through the project file unchanged.
  std::int32_t FRelativeH = 0;
  std::int32_t FRelativeW = 0;
  std::int32_t FRelativeD = 0;
  TFont FFont;
  double FWordHeight = 0;
  double FWordWidth = 0;
  std::int32_t FRelativeSH = 0;
  std::int32_t FRelativeSW = 0;
  bool FEnableCoverLine = false;
  std::uint8_t LayPtType = 0;
  double FMargin = 1.0;
  bool FAutoExpand = true;
  bool FUseMargin = false;
  // Outline kind of the script export: 0 polyline, 1 spline.
  std::int32_t FBorderType = 0;
};

extern TLayoutParameters GHole;
extern TColor GEdgePenColor;

// GHole back to its creation values and GEdgePenColor back to white, as at
// program start; for tests and for a command line that runs several jobs.
void ResetProjectGlobals();

}  // namespace lumidot
