// Value types of the plane: a point and a bounding box, in millimetres of
// the drawing sheet (x to the right, y downwards).
#pragma once

#include <cmath>
#include <cstdint>

namespace lumidot {

struct TFloatPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// The field order is MinX, MinY, MaxY, MaxX: the largest y comes before the
// largest x, as stored projects and callers have always had it.
struct TBoundBox {
  double MinX = 0;
  double MinY = 0;
  double MaxY = 0;
  double MaxX = 0;
  friend bool operator==(const TBoundBox&, const TBoundBox&) = default;
};

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -0.5 -> 0), as the lattice arithmetic everywhere expects.
inline std::int64_t Round(double x) { return static_cast<std::int64_t>(std::nearbyint(x)); }

}  // namespace lumidot
