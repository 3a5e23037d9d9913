// Segments: line form, direction angles, sideways moves, the half-open box,
// line crossings, the loose parallel test and circles against segments.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/segment.h"

namespace lumidot {
namespace {

// Checks TSegment's derived line form and the free functions that work on points and pairs of
// segments. Seg sets the ends through SetPoints, after which slope, intercept, vertical flag and
// angle can be read from the fields. The tests share two ideas: a segment includes its start but
// not its end, and some questions are about the endless line through the segment while others are
// about the segment itself. Results that go through roots or trigonometry are compared within a
// small tolerance, the others exactly or nearly so.
constexpr double kPi = std::numbers::pi;

TSegment Seg(double X1, double Y1, double X2, double Y2) {
  TSegment S;
  S.SetPoints(X1, Y1, X2, Y2);
  return S;
}

TEST(SegmentTest, ZeroLengthSegmentIsVertical) {
  const TSegment S = Seg(0, 0, 0, 0);
  EXPECT_TRUE(S.FVertical);
  EXPECT_EQ(S.FK, 0);
  EXPECT_EQ(S.FB, 0);
  EXPECT_DOUBLE_EQ(S.FAngle, kPi / 2);
  // Without a direction of travel the offset goes to smaller x, as it does for a vertical segment
  // with falling y.
  const TSegmentEnds E = S.OffsetPoints(2);
  EXPECT_EQ(E.X1, -2);
  EXPECT_EQ(E.X2, -2);
}

TEST(SegmentTest, FlipYNegatesBothEnds) {
  // The flipped ends are (1, -2) and (3, -4), so the slope is -2 / 2 = -1 and the intercept -2 + 1
  // = -1.
  const TSegment S({1, 2}, {3, 4}, true);
  EXPECT_EQ(S.FY1, -2);
  EXPECT_EQ(S.FY2, -4);
  EXPECT_DOUBLE_EQ(S.FK, -1);
  EXPECT_DOUBLE_EQ(S.FB, -1);
}

TEST(SegmentTest, AngleOfTravel) {
  struct Case {
    double X1, Y1, X2, Y2, Angle;
  };
  // Angles grow from +x towards +y and stay below 2 pi. A horizontal segment gives pi both ways,
  // so its angle does not tell where it is heading.
  const Case Cases[] = {
      {0, 0, 10, 0, kPi},  // horizontal: pi whichever way it runs
      {10, 0, 0, 0, kPi},           {0, 0, 0, 10, kPi / 2},      {0, 10, 0, 0, 3 * kPi / 2},
      {0, 0, 10, 10, kPi / 4},      {10, 10, 0, 0, 5 * kPi / 4}, {0, 0, -10, 10, 3 * kPi / 4},
      {-10, 10, 0, 0, 7 * kPi / 4},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.X1 << "," << C.Y1 << " -> " << C.X2 << "," << C.Y2);
    EXPECT_NEAR(Seg(C.X1, C.Y1, C.X2, C.Y2).FAngle, C.Angle, 1e-12);
  }
}

TEST(SegmentTest, OffsetPointsMovesToTheRightOfTravel) {
  struct Case {
    double X1, Y1, X2, Y2, D;
    TSegmentEnds Expected;
  };
  const double R2 = std::sqrt(2.0);
  // The shift is D * (dy, -dx) / length: for (0, 0) to (10, 10) and the root of 2 that is (1, -1),
  // and a negative D goes to the left. The two horizontal cases move to opposite sides although
  // their angle is the same, so the side has to come from the ends.
  const Case Cases[] = {
      {0, 0, 10, 0, 2, {0, -2, 10, -2}},   {10, 0, 0, 0, 2, {10, 2, 0, 2}},
      {0, 0, 0, 10, 2, {2, 0, 2, 10}},     {0, 10, 0, 0, 2, {-2, 10, -2, 0}},
      {0, 0, 10, 10, R2, {1, -1, 11, 9}},  {10, 10, 0, 0, R2, {9, 11, -1, 1}},
      {0, 0, -10, 10, R2, {1, 1, -9, 11}}, {-10, 10, 0, 0, R2, {-11, 9, -1, -1}},
      {0, 0, 10, 10, -R2, {-1, 1, 9, 11}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.X1 << "," << C.Y1 << " -> " << C.X2 << "," << C.Y2 << " by " << C.D);
    const TSegment S = Seg(C.X1, C.Y1, C.X2, C.Y2);
    const TSegmentEnds E = S.OffsetPoints(C.D);
    EXPECT_NEAR(E.X1, C.Expected.X1, 1e-12);
    EXPECT_NEAR(E.Y1, C.Expected.Y1, 1e-12);
    EXPECT_NEAR(E.X2, C.Expected.X2, 1e-12);
    EXPECT_NEAR(E.Y2, C.Expected.Y2, 1e-12);
    EXPECT_EQ(S.FX1, C.X1);  // the segment itself stays
  }
}

TEST(SegmentTest, PointInSegmentBoxIsHalfOpen) {
  struct Case {
    TFloatPoint P, A, B;
    bool Inside;
  };
  // Because the end is left out, a vertex shared by two segments laid end to start belongs to the
  // second one only. The last row shows that reaching the end on one axis is enough to be outside:
  // x = 5 is in range, y = 10 is not.
  const Case Cases[] = {
      {{0, 0}, {0, 0}, {10, 0}, true},        // the start belongs to the box
      {{10, 0}, {0, 0}, {10, 0}, false},      // the end does not
      {{-0.0005, 0}, {0, 0}, {10, 0}, true},  // start within 0.001
      {{5, 0.0005}, {0, 0}, {10, 0}, true},   // flat axis within 0.001
      {{5, 0.002}, {0, 0}, {10, 0}, false},
      {{9.9995, 0}, {0, 0}, {10, 0}, true},  // no tolerance at the end
      {{10, 0}, {10, 0}, {0, 0}, true},      // reversed: start still belongs
      {{0, 0}, {10, 0}, {0, 0}, false},
      {{10.0005, 0}, {10, 0}, {0, 0}, true},
      {{10.002, 0}, {10, 0}, {0, 0}, false},
      {{5, 5}, {0, 0}, {10, 10}, true},
      {{5, 10}, {0, 0}, {10, 10}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "P " << C.P.X << "," << C.P.Y << " A " << C.A.X << ","
                                    << C.A.Y << " B " << C.B.X << "," << C.B.Y);
    EXPECT_EQ(PointInSegmentBox(C.P, C.A, C.B), C.Inside);
  }
}

TEST(SegmentTest, ToleranceComparisons) {
  // In binary, 1.001 - 1 comes out slightly below 0.001, so this row does not settle whether the
  // limit itself counts.
  EXPECT_TRUE(NearlyEqual(1, 1.001));
  EXPECT_FALSE(NearlyEqual(1, 1.0011));
  EXPECT_TRUE(GreaterOrNear(0.9995, 1));
  EXPECT_FALSE(GreaterOrNear(0.99, 1));
  EXPECT_TRUE(LessOrNear(1.0005, 1));
  EXPECT_FALSE(LessOrNear(1.01, 1));
}

TEST(SegmentTest, LineDistance) {
  EXPECT_DOUBLE_EQ(Seg(0, 0, 10, 0).LineDistance({3, 4}), 4);
  EXPECT_DOUBLE_EQ(Seg(0, 0, 0, 10).LineDistance({3, 4}), 3);
  // The distance is measured at a right angle to the line: from (0, 2) to y = x it is 2 / sqrt(2).
  EXPECT_NEAR(Seg(0, 0, 10, 10).LineDistance({0, 2}), std::sqrt(2.0), 1e-12);
}

TEST(SegmentTest, LinesIntersect) {
  // Neither value can remain -1 in the checks below, so a call that left the outputs unset would
  // show.
  double X = -1;
  double Y = -1;
  EXPECT_TRUE(LinesIntersect(Seg(0, 0, 10, 10), Seg(0, 10, 10, 0), X, Y));
  EXPECT_DOUBLE_EQ(X, 5);
  EXPECT_DOUBLE_EQ(Y, 5);

  EXPECT_FALSE(LinesIntersect(Seg(1, 2, 1, 8), Seg(4, 0, 4, 9), X, Y));
  EXPECT_EQ(X, 1);  // the first segment's start
  EXPECT_EQ(Y, 2);

  // Slopes 1.0 and 1.0005 count as parallel; 1.0 and 1.002 do not.
  EXPECT_FALSE(LinesIntersect(Seg(0, 0, 10, 10), Seg(0, 3, 10, 13.005), X, Y));
  // Parallel lines again give the first segment's start, so X and Y hold a meeting point only when
  // the result is true.
  EXPECT_EQ(X, 0);
  EXPECT_EQ(Y, 0);
  EXPECT_TRUE(LinesIntersect(Seg(0, 0, 10, 10), Seg(0, 3, 10, 13.02), X, Y));
  // y = x and y = 3 + 1.002 x meet at x = -3 / 0.002 = -1500, far off both segments: the lines are
  // crossed, not the segments. Dividing by so small a slope difference magnifies rounding, hence
  // the wider tolerance.
  EXPECT_NEAR(X, -1500, 1e-6);

  // At x = 3 the other line, y = 2 x + 1, has y = 7. A vertical line has no usable slope, so it is
  // tried as either argument.
  EXPECT_TRUE(LinesIntersect(Seg(3, 0, 3, 9), Seg(0, 1, 10, 21), X, Y));
  EXPECT_DOUBLE_EQ(X, 3);
  EXPECT_DOUBLE_EQ(Y, 7);
  EXPECT_TRUE(LinesIntersect(Seg(0, 1, 10, 21), Seg(3, 0, 3, 9), X, Y));
  EXPECT_DOUBLE_EQ(X, 3);
  EXPECT_DOUBLE_EQ(Y, 7);
}

TEST(SegmentTest, SegmentsParallelIsLoose) {
  const TSegment K10 = Seg(0, 0, 10, 10);
  const TSegment K14 = Seg(0, 0, 10, 14);
  const TSegment K16 = Seg(0, 0, 10, 16);
  const TSegment Vertical = Seg(0, 0, 0, 10);
  const TSegment Vertical2 = Seg(5, 10, 5, 0);
  const TSegment Horizontal = Seg(0, 0, 10, 0);
  // Slopes 1.0 and 1.4 count as parallel here, though LinesIntersect already separates 1.0 and
  // 1.002. The two tests cannot stand in for each other.
  EXPECT_TRUE(SegmentsParallel(&K10, &K14));
  EXPECT_FALSE(SegmentsParallel(&K10, &K16));
  // A vertical segment can hold slope 0 like a horizontal one, as the zero-length case shows, so
  // comparing FK alone would not keep them apart.
  EXPECT_FALSE(SegmentsParallel(&Vertical, &Horizontal));
  EXPECT_TRUE(SegmentsParallel(&Vertical, &Vertical2));
  EXPECT_FALSE(SegmentsParallel(nullptr, &K10));
  EXPECT_FALSE(SegmentsParallel(&K10, nullptr));
}

TEST(SegmentTest, TouchesCircleNeedsTheFootOnTheSegment) {
  struct Case {
    TSegment S;
    TFloatPoint C;
    double R;
    bool Touches;
    double Dist;
  };
  // Touching needs a distance of at most R and a foot inside the half-open segment. For centre
  // (11, 13) the distance to y = x is the root of 2, within R = 2, but the foot (12, 12) lies past
  // (10, 10).
  const Case Cases[] = {
      {Seg(0, 0, 10, 0), {5, 3}, 3, true, 3},  // tangent
      {Seg(0, 0, 10, 0), {5, 3}, 2.9, false, 3},
      {Seg(0, 0, 10, 0), {12, 1}, 5, false, 1},    // foot (12, 0) beyond the end
      {Seg(0, 0, 10, 0), {0, 1}, 2, true, 1},      // foot on the start
      {Seg(0, 0, 10, 0), {10, 1}, 2, false, 1},    // foot on the end
      {Seg(10, 0, 10, -10), {9, -5}, 2, true, 1},  // vertical
      {Seg(10, 0, 10, -10), {9, 1}, 2, false, 1},
      {Seg(0, 0, 10, 10), {0, 2}, 2, true, std::sqrt(2.0)},
      {Seg(0, 0, 10, 10), {11, 13}, 2, false, std::sqrt(2.0)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "centre " << C.C.X << "," << C.C.Y << " r " << C.R);
    double Dist = -1;
    EXPECT_EQ(C.S.TouchesCircle(C.C, C.R, Dist), C.Touches);
    // The distance to the line is delivered even when the result is false.
    EXPECT_NEAR(Dist, C.Dist, 1e-12);
  }
}

TEST(SegmentTest, ContainsPoint) {
  const TSegment Sloped = Seg(0, 0, 10, 5);
  EXPECT_TRUE(Sloped.ContainsPoint(4, 2));
  EXPECT_TRUE(Sloped.ContainsPoint(0, 0));
  EXPECT_FALSE(Sloped.ContainsPoint(10, 5));  // the end is not part of it
  EXPECT_FALSE(Sloped.ContainsPoint(4, 2.01));
  // (12, 6) lies on the line y = x / 2 but beyond the end.
  EXPECT_FALSE(Sloped.ContainsPoint(12, 6));
  const TSegment Vertical = Seg(3, 0, 3, 10);
  EXPECT_TRUE(Vertical.ContainsPoint(3, 4));
  EXPECT_FALSE(Vertical.ContainsPoint(3, 10));
}

TEST(SegmentTest, SegmentsListOwnsItems) {
  TSegments List;
  TSegment* First =
      List.Add(std::make_unique<TSegment>(TFloatPoint{0, 0}, TFloatPoint{1, 1}, false));
  List.Add(std::make_unique<TSegment>());
  EXPECT_EQ(List.Count(), 2);
  // Add returns a plain pointer to an item the list keeps, so First must not be used after Clear.
  EXPECT_EQ(List.Items(0), First);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
}

}  // namespace
}  // namespace lumidot
