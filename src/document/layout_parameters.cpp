// The project parameters: the setters that keep the pitches in step.
#include "document/layout_parameters.h"

namespace lumidot {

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

}  // namespace lumidot
