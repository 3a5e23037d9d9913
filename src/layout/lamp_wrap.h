// The push-out's last resort for a lamp its edges still cut: the outline
// is led round the outside of the lamp on a polygon about the lamp's
// circle, so the lamp ends up whole on the stroke's side.
#pragma once

#include <vector>

#include "geometry/point.h"

namespace lumidot {

// Points is a closed vertex list cutting the circle (C, Radius). Where the
// outline runs through the circle, from where it enters to where it
// leaves, it gives way to the arc of a polygon about the circle (its edges
// at least Radius from C) on the side that leaves the circle inside the
// outline when WantInside, outside it otherwise; a few passes, for an
// outline that runs through more than once. Returns whether the outline no
// longer comes nearer to C than Radius (less 1e-9).
bool WrapAroundCircle(std::vector<TFloatPoint>& Points, const TFloatPoint& C, double Radius,
                      bool WantInside);

}  // namespace lumidot
