// The project parameters and the edge pen of the stroke rasteriser.
#include "document/hole.h"

namespace lumidot {

THole GHole;
TColor GEdgePenColor = kWhite;

void THole::SetRealDiameter(double Value) {
  FRealDiameter = Value;
  UpdateRealWidth();
  UpdateRealHeight();
}

void THole::SetRealInterH(double Value) {
  FRealInterH = Value;
  UpdateRealWidth();
}

void THole::SetRealInterV(double Value) {
  FRealInterV = Value;
  UpdateRealHeight();
}

void THole::SetEnableCoverLine(bool Value) {
  FEnableCoverLine = Value;
  // Switching off never gives the white pen back: once a new text has been
  // made, edges count as inside for the rest of the run.
  if (Value)
    GEdgePenColor = kRed;
}

void ResetProjectGlobals() {
  GHole = THole();
  GEdgePenColor = kWhite;
}

}  // namespace lumidot
