// The bounds of the numbers of a project: how large each parameter and each
// character box may be. One table for every place that takes such numbers:
// the project reader refuses a file that breaks it, and the layout's own
// input checks refuse the same values, so a project the reader takes is
// never one the layout or the drawing would choke on, and the other way
// round.
#pragma once

#include <cmath>
#include <string_view>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/limits.h"

namespace lumidot {

// One real parameter of a project, by its key in the project file, and the
// largest magnitude it may have. Written so that a value that is no number
// is beyond every bound.
struct TParameterLimit {
  const char* Key;
  double TLayoutParameters::*Field;
  double Most;
  bool Holds(double Value) const { return std::fabs(Value) <= Most; }
};

inline constexpr TParameterLimit kParameterLimits[] = {
    {"FRealWidth", &TLayoutParameters::FRealWidth, kMaxCoordinate},
    {"FRealHeight", &TLayoutParameters::FRealHeight, kMaxCoordinate},
    {"FRealInterH", &TLayoutParameters::FRealInterH, kMaxCoordinate},
    {"FRealInterV", &TLayoutParameters::FRealInterV, kMaxCoordinate},
    {"FRealDiameter", &TLayoutParameters::FRealDiameter, kMaxCoordinate},
    {"FWordHeight", &TLayoutParameters::FWordHeight, kMaxCoordinate},
    {"FWordWidth", &TLayoutParameters::FWordWidth, kMaxCoordinate},
};

// The limit of the parameter with Key; nullptr for a key without one.
inline const TParameterLimit* ParameterLimit(std::string_view Key) {
  for (const TParameterLimit& Limit : kParameterLimits)
    if (Key == Limit.Key)
      return &Limit;
  return nullptr;
}

// The first parameter of Parameters beyond its limit; nullptr when all
// hold.
inline const TParameterLimit* BrokenParameterLimit(const TLayoutParameters& Parameters) {
  for (const TParameterLimit& Limit : kParameterLimits)
    if (!Limit.Holds(Parameters.*Limit.Field))
      return &Limit;
  return nullptr;
}

// Whether a character box reaches no further from the origin than the
// coordinate limit, across and down. (Each of its numbers is within the
// limit too; the reader checks them one by one.)
inline bool BoxAcrossHolds(const TRealBound& Box) {
  return std::fabs(Box.Left) + Box.Width <= kMaxCoordinate;
}
inline bool BoxDownHolds(const TRealBound& Box) {
  return std::fabs(Box.Top) + Box.Height <= kMaxCoordinate;
}
inline bool BoxHolds(const TRealBound& Box) {
  return BoxAcrossHolds(Box) && BoxDownHolds(Box);
}

}  // namespace lumidot
