// TLayoutParameters, the parameters of a project (lamp diameter, gaps and
// pitch, character box, font and layout switches): a value the session owns
// beside its document and passes to everything that lays out, draws, writes
// or reads. TEdgePen, how the stroke rasteriser paints outline edges.
#pragma once

#include <cstdint>

#include "document/font.h"

namespace lumidot {

// How the stroke rasteriser paints outline edges: as background (Outside)
// until a session makes its first new text, as stroke (Inside) from then on;
// nothing turns it back, not even opening a file.
enum class TEdgePen { Outside, Inside };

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
  // Carried through the project file only; the edge pen is the session's.
  void SetEnableCoverLine(bool Value) { FEnableCoverLine = Value; }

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
  // Thin parts the lattice misses get lamps on the lattice along them; a
  // setting of the program, not of the project file.
  bool FFillThinParts = true;
  // Outline kind of the script export: 0 polyline, 1 spline.
  std::int32_t FBorderType = 0;
};

}  // namespace lumidot
