// The project parameters and the edge pen of the stroke rasteriser.
#include "document/layout_parameters.h"

namespace lumidot {

TLayoutParameters GHole;
TColor GEdgePenColor = kWhite;

void TLayoutParameters::SetRealDiameter(double Value) {
  FRealDiameter = Value;
  UpdateRealWidth();
  UpdateRealHeight();
}

void TLayoutParameters::SetRealInterH(double Value) {
  FRealInterH = Value;
  UpdateRealWidth();
}

void TLayoutParameters::SetRealInterV(double Value) {
  FRealInterV = Value;
  UpdateRealHeight();
}

void TLayoutParameters::SetEnableCoverLine(bool Value) {
  FEnableCoverLine = Value;
  // Switching off never gives the white pen back: once a new text has been
  // made, edges count as inside for the rest of the run.
  if (Value)
    GEdgePenColor = kRed;
}

void ResetProjectGlobals() {
  GHole = TLayoutParameters();
  GEdgePenColor = kWhite;
}

}  // namespace lumidot
