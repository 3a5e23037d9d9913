// Polygons: bounds, point-in-polygon boundary rules, orientation and the
// containment of one outline in another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "geometry/polygon.h"

namespace lumidot {
namespace {

// Builds small outlines with Make and compares what TPolygon and its owning list TPolygons answer
// with values worked out by hand. Make adds the vertices in the given order and closes nothing, so
// a closed shape repeats its first vertex at the end. Square and ReversedSquare trace the same
// ring in opposite directions. The table-driven tests name the failing row through SCOPED_TRACE,
// since the compared bools alone would not tell which case it was.
std::unique_ptr<TPolygon> Make(std::initializer_list<TFloatPoint> Points) {
  auto P = std::make_unique<TPolygon>();
  for (const TFloatPoint& Point : Points)
    P->AddXY(Point.X, Point.Y);
  return P;
}

// Named shapes.
auto Square() {
  return Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}
auto ReversedSquare() {
  return Make({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
}

TEST(PolygonTest, SquareBoundaryRules) {
  const auto S = Square();
  struct Case {
    TFloatPoint P;
    bool Inside;
  };
  // The expected values amount to 0 < x <= 10 and 0 < y <= 10, so of the four corners only (10,
  // 10) is inside.
  const Case Cases[] = {
      {{5, 5}, true},   {{15, 5}, false}, {{-1, 5}, false}, {{10, 5}, true},  // edge of largest x
      {{0, 5}, false},                                                        // edge of smallest x
      {{5, 10}, true},                                                        // edge of largest y
      {{5, 0}, false},                                                        // edge of smallest y
      {{10, 10}, true}, {{0, 0}, false},  {{10, 0}, false}, {{0, 10}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.P.X << "," << C.P.Y);
    EXPECT_EQ(S->IsPointInside(C.P), C.Inside);
  }
}

TEST(PolygonTest, FirstVertexLevelWithThePoint) {
  // The ray from (5, 5) towards larger x meets (10, 5), where the right side is split into two
  // edges. That vertex has to count as one crossing; counted twice or not at all, the point would
  // come out as outside.
  const auto P = Make({{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}});
  EXPECT_TRUE(P->IsPointInside(5, 5));
  EXPECT_FALSE(P->IsPointInside(-5, 5.5));
}

TEST(PolygonTest, PointTestLeavesVerticesBitForBit) {
  const auto P = Make({{10, 5}, {10, 10}, {0, 10.25}, {0, 0}, {10, 0}, {10, 5}});
  std::vector<TFloatPoint> Before = P->FPoints;
  // Each of these heights is the y of at least one vertex, so every query meets the level-vertex
  // case in which moving a vertex would be tempting.
  for (double Y : {5.0, 10.0, 10.25, 0.0})
    P->IsPointInside(5, Y);
  // The sizes must match first, because memcmp reads Before.size() points from both arrays.
  ASSERT_EQ(P->FPoints.size(), Before.size());
  // Comparing bytes also catches a change from 0.0 to -0.0, which == takes as equal.
  EXPECT_EQ(std::memcmp(P->FPoints.data(), Before.data(), Before.size() * sizeof(TFloatPoint)), 0);
}

TEST(PolygonTest, SlopedEdgesAndTinyOutlines) {
  const auto Triangle = Make({{0, 0}, {10, 0}, {5, 10}, {0, 0}});
  EXPECT_TRUE(Triangle->IsPointInside(5, 5));
  // At height 8 the sides lie at x = 4 and x = 6. The ray from x = 1 crosses both, and an even
  // count means outside, although the point is within the bounds.
  EXPECT_FALSE(Triangle->IsPointInside(1, 8));
  EXPECT_FALSE(Make({})->IsPointInside(0, 0));
  EXPECT_FALSE(Make({{0, 0}})->IsPointInside(-1, 0));
  // Two vertices make one open edge; the ray from its left crosses it once,
  // the ray from its right never.
  const auto Edge = Make({{0, 0}, {0, 10}});
  EXPECT_TRUE(Edge->IsPointInside(-1, 5.5));
  EXPECT_FALSE(Edge->IsPointInside(1, 5.5));
}

TEST(PolygonTest, Orientation) {
  struct Case {
    const char* Name;
    std::unique_ptr<TPolygon> P;
    bool Clockwise;
  };
  // The signed area, half the sum of X1 * Y2 - X2 * Y1, is +100 for Square(), so clockwise here is
  // as seen with y pointing down. Outlines without area, such as the collinear one, expect false
  // in either direction.
  Case Cases[] = {
      {"square", Square(), true},
      {"reversed square", ReversedSquare(), false},
      {"triangle", Make({{0, 0}, {10, 0}, {5, 10}, {0, 0}}), true},
      // The corner is the closing copy; the search from the start must not
      // take it as its own successor.
      {"triangle ending at its corner", Make({{10, 10}, {2, 6}, {2, 0}, {10, 10}}), true},
      {"same, reversed", Make({{10, 10}, {2, 0}, {2, 6}, {10, 10}}), false},
      // No successor found: the area decides.
      {"square from its top-right corner", Make({{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}),
       true},
      {"same, reversed", Make({{10, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}}), false},
      {"flat triangle", Make({{0, 0}, {10, 0}, {5, 2}, {0, 0}}), true},
      {"flat triangle reversed", Make({{0, 0}, {5, 2}, {10, 0}, {0, 0}}), false},
      {"collinear", Make({{0, 0}, {5, 0}, {10, 0}, {0, 0}}), false},
      {"empty", Make({}), false},
      {"one vertex", Make({{3, 4}}), false},
      {"two vertices", Make({{0, 0}, {10, 0}}), false},
      {"two equal vertices", Make({{1, 1}, {1, 1}}), false},
  };
  // A Case owns its polygon through a unique_ptr and cannot be copied, so the loop takes it by
  // reference.
  for (Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.P->IsClockwise(), C.Clockwise);
  }
}

TEST(PolygonTest, Bounds) {
  EXPECT_EQ(Square()->GetBounds(), (TBoundBox{0, 0, 10, 10}));
  EXPECT_EQ(Make({})->GetBounds(), (TBoundBox{0, 0, 0, 0}));
  // Only the vertices count, wherever they lie.
  EXPECT_EQ(Make({{-5, 2}, {-1, 3}})->GetBounds(), (TBoundBox{-5, 2, 3, -1}));
  // The largest y is negative: a maximum that started from 0 would give 0 instead of -1.
  EXPECT_EQ(Make({{2, -5}, {3, -1}})->GetBounds(), (TBoundBox{2, -5, -1, 3}));
  // Both minima lie far above zero, so a minimum that started from 0 would never reach them.
  EXPECT_EQ(Make({{200000, 150000}, {200010, 150020}})->GetBounds(),
            (TBoundBox{200000, 150000, 150020, 200010}));
  const TBoundBox B = Make({{1, 2}, {3, 4}})->GetBounds();
  EXPECT_EQ(B.MaxY, 4);  // field order MinX, MinY, MaxY, MaxX
  EXPECT_EQ(B.MaxX, 3);
}

TEST(PolygonTest, VertexAccessAndChanges) {
  auto P = Make({{1.5, 2}});
  // An index outside the vertices gives (0, 0) and does not throw, so a caller cannot tell it from
  // a real vertex at the origin.
  EXPECT_EQ(P->GetPoint(-1), (TFloatPoint{0, 0}));
  EXPECT_EQ(P->GetPoint(1), (TFloatPoint{0, 0}));
  EXPECT_EQ(P->GetPoint(0), (TFloatPoint{1.5, 2}));
  P->ShiftX(3);
  EXPECT_EQ(P->GetPoint(0), (TFloatPoint{4.5, 2}));
  P->ShiftX(-3);
  // Scaling multiplies the chosen coordinate, measured from the origin: 1.5 * 2 = 3, while y stays
  // 2.
  P->Scale(true, false, 2);
  EXPECT_EQ(P->GetPoint(0), (TFloatPoint{3, 2}));
  P->Scale(false, true, 0.5);
  EXPECT_EQ(P->GetPoint(0), (TFloatPoint{3, 1}));

  auto Target = Make({{9, 9}});
  Target->FIsOuter = false;
  Target->FClockwise = true;
  // Assign replaces the one old vertex with the square's five, closing copy included, and leaves
  // both flags as they were. The source is a temporary that is gone after this statement, so the
  // points must have been copied.
  Target->Assign(*Square());
  EXPECT_EQ(Target->PointCount(), 5);
  EXPECT_FALSE(Target->FIsOuter);
  EXPECT_TRUE(Target->FClockwise);
  Target->Clear();
  EXPECT_EQ(Target->PointCount(), 0);
  EXPECT_FALSE(Target->FIsOuter);
}

TEST(PolygonTest, ContainsPolygon) {
  struct Case {
    const char* Name;
    std::unique_ptr<TPolygon> Outer;
    std::unique_ptr<TPolygon> Inner;
    bool Contained;
  };
  // A box check comes first, then the distinct vertices inside are counted, with fewer than three
  // never enough. The edge x = 10 counts as inside and x = 0 does not, so the square on the left
  // edge has only two of its four vertices inside.
  Case Cases[] = {
      {"inner square", Square(), Make({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}), true},
      {"outer in inner", Make({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}), Square(), false},
      {"shares the edge x = 10", Square(), Make({{5, 2}, {10, 2}, {10, 8}, {5, 8}, {5, 2}}), true},
      {"shares the edge x = 0", Square(), Make({{0, 2}, {5, 2}, {5, 8}, {0, 8}, {0, 2}}), false},
      {"passes the box check, two of three inside", Square(),
       Make({{2, 2}, {12, 5}, {2, 8}, {2, 2}}), false},
      {"two distinct vertices", Square(), Make({{2, 2}, {8, 8}, {2, 2}}), false},
      {"one vertex", Square(), Make({{5, 5}}), false},
      {"empty", Square(), Make({}), false},
      {"fails the box check", Square(), Make({{2, 2}, {14, 2}, {14, 8}, {2, 8}, {2, 2}}), false},
  };
  for (Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(C.Outer->ContainsPolygon(*C.Inner), C.Contained);
  }
}

// An inner outline of m distinct vertices on a circle around (50, 50), the
// first Outside of them moved beyond the outer square's right edge (x = 110,
// still within the loose box check).
std::unique_ptr<TPolygon> Ring(int M, int Outside) {
  auto P = std::make_unique<TPolygon>();
  for (int I = 0; I < M; ++I) {
    const double A = 2 * 3.141592653589793 * I / M;
    if (I < Outside) {
      // With the values of Outside used here, y stays between 40 and 43, so these vertices miss
      // the outer square only in x.
      P->AddXY(110, 40 + I);
    } else {
      // Radius 30 keeps these vertices between 20 and 80 on both axes, clear of the boundary
      // rules.
      P->AddXY(50 + 30 * std::cos(A), 50 + 30 * std::sin(A));
    }
  }
  // Closes the outline by reading the first vertex, so M must be at least 1.
  P->AddXY(P->FPoints[0].X, P->FPoints[0].Y);
  return P;
}

TEST(PolygonTest, ContainmentThresholds) {
  const auto Outer = Make({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  struct Case {
    int M;
    int Outside;
    bool Contained;
  };
  // 7 of 8 and 17 of 20 pass, while 6 of 8, 8 of 10 and 16 of 20 fail: the needed share lies above
  // 80 % and is at most 85 %.
  const Case Cases[] = {
      {3, 0, true},  {3, 1, false},  // m = 3 needs all 3
      {8, 1, true},  {8, 2, false},  // m = 8 needs 7
      {10, 1, true}, {10, 2, false}, {20, 3, true}, {20, 4, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "m " << C.M << ", outside " << C.Outside);
    EXPECT_EQ(Outer->ContainsPolygon(*Ring(C.M, C.Outside)), C.Contained);
  }
}

TEST(PolygonTest, ListOwnsAndMovesItems) {
  TPolygons List;
  TPolygon* First = List.Add(Square());
  List.Add(ReversedSquare());
  EXPECT_EQ(List.Count(), 2);
  std::unique_ptr<TPolygon> Taken = List.Extract(0);
  // The same address shows that Extract hands over the item itself, not a copy.
  EXPECT_EQ(Taken.get(), First);
  EXPECT_EQ(List.Count(), 1);
  // One item is left, so index 1 is just past the end. Both calls throw and leave the list as it
  // was.
  EXPECT_THROW(List.Delete(1), std::runtime_error);
  EXPECT_THROW(List.Extract(-1), std::runtime_error);
  List.Delete(0);
  EXPECT_EQ(List.Count(), 0);
}

}  // namespace
}  // namespace lumidot
