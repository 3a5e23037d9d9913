// Shapes and parameters that tests of several folders share.
#pragma once

#include "document/layout_parameters.h"
#include "geometry/polygon.h"

namespace lumidot {

// Appends the closed rectangle (Left, Top) .. (Right, Bottom), clockwise on
// screen, starting at its top-left corner.
inline void AddRect(TPolygon& P, double Left, double Top, double Right, double Bottom) {
  P.AddXY(Left, Top);
  P.AddXY(Right, Top);
  P.AddXY(Right, Bottom);
  P.AddXY(Left, Bottom);
  P.AddXY(Left, Top);
}

// Fresh parameters with the new-text dialog's lamps: diameter 26, both gaps
// 12, so both pitches are 38.
inline TLayoutParameters DefaultLamps() {
  TLayoutParameters Parameters;
  Parameters.SetRealDiameter(26);
  Parameters.SetRealInterH(12);
  Parameters.SetRealInterV(12);
  return Parameters;
}

}  // namespace lumidot
