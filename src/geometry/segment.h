// Straight-line arithmetic: segments with the slope-intercept form of their
// carrier line and their direction angle, the tolerance comparisons and the
// half-open box test that accepts a crossing point as lying on a segment.
#pragma once

#include <memory>
#include <vector>

#include "geometry/point.h"

namespace lumidot {

// |A - B| <= 0.001, the difference taken as the larger minus the smaller.
bool NearlyEqual(double A, double B);
bool GreaterOrNear(double A, double B);
bool LessOrNear(double A, double B);
// One axis of the half-open segment box: the start value A belongs to the
// range (within 0.001), the end value B does not.
bool InRange(double P, double A, double B);
bool PointInSegmentBox(const TFloatPoint& P, const TFloatPoint& A, const TFloatPoint& B);

// The end points of a segment moved sideways.
struct TSegmentEnds {
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
};

class TSegment {
 public:
  TSegment() = default;
  // FlipY negates both y values on entry (a frame whose y axis points up).
  TSegment(const TFloatPoint& P1, const TFloatPoint& P2, bool FlipY);

  void SetFromPoints(const TFloatPoint& P1, const TFloatPoint& P2, bool FlipY);
  void SetPoints(double X1, double Y1, double X2, double Y2);
  void UpdateLine();

  // The end points moved D to the right of the direction of travel (y up);
  // the segment itself is not changed.
  TSegmentEnds OffsetPoints(double D) const;
  double LineDistance(const TFloatPoint& P) const;
  bool ContainsPoint(double X, double Y) const;
  // A circle touches the segment when it reaches the carrier line and the
  // foot of the perpendicular from its centre lies on the segment; there is
  // no separate end-point test. Dist receives the distance from the line.
  bool TouchesCircle(const TFloatPoint& C, double R, double& Dist) const;

  double FX1 = 0;
  double FY1 = 0;
  double FX2 = 0;
  double FY2 = 0;
  double FK = 0;  // slope; 0 when vertical
  double FB = 0;  // intercept; the x of the line when vertical
  bool FVertical = true;
  double FAngle = 0;  // direction of travel, radians in [0, 2*pi]
};

class TSegments {
 public:
  TSegment* Add(std::unique_ptr<TSegment> Segment);
  TSegment* Items(int Index) const { return FItems[static_cast<std::size_t>(Index)].get(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TSegment>> FItems;
};

// False (X, Y := S1's start) when the carrier lines count as parallel: both
// vertical, or slopes within 0.001; otherwise true with the crossing point.
bool LinesIntersect(const TSegment& S1, const TSegment& S2, double& X, double& Y);
// Loose parallel test: slopes within 0.5, or both vertical; false when either
// segment is absent.
bool SegmentsParallel(const TSegment* S1, const TSegment* S2);

}  // namespace lumidot
