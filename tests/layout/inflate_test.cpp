// Outline push-out: fixed-distance enlarge and shrink in both orientations
// and roles, auto-expand past crossing lamps, corners, and margin mode.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "document/layout_parameters.h"
#include "layout/inflate.h"
#include "layout/outline_checks.h"
#include "layout/sign_sweep.h"
#include "test_support.h"

namespace lumidot {
namespace {

using TPoints = std::vector<TFloatPoint>;

std::unique_ptr<TPolygon> Make(std::initializer_list<TFloatPoint> Points, bool IsOuter = true) {
  auto P = std::make_unique<TPolygon>();
  for (const TFloatPoint& Point : Points)
    P->AddXY(Point.X, Point.Y);
  P->FIsOuter = IsOuter;
  return P;
}

const TPoints kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const TPoints kReversed = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};

std::unique_ptr<TPolygon> FromPoints(const TPoints& Points, bool IsOuter) {
  auto P = std::make_unique<TPolygon>();
  P->FPoints = Points;
  P->FIsOuter = IsOuter;
  return P;
}

void ExpectPoints(const TPolygon& P, const TPoints& Expected, double Tolerance = 1e-9) {
  ASSERT_EQ(P.FPoints.size(), Expected.size());
  for (std::size_t I = 0; I < Expected.size(); ++I) {
    SCOPED_TRACE(testing::Message() << "vertex " << I);
    EXPECT_NEAR(P.FPoints[I].X, Expected[I].X, Tolerance);
    EXPECT_NEAR(P.FPoints[I].Y, Expected[I].Y, Tolerance);
  }
}

// Twice the area the closed vertex list encloses, signed by its direction.
double TwiceArea(const TPoints& Points) {
  double Twice = 0;
  for (std::size_t I = 0; I + 1 < Points.size(); ++I)
    Twice += Points[I].X * Points[I + 1].Y - Points[I + 1].X * Points[I].Y;
  return Twice;
}

TLamp* AddLamp(TLamps& Lamps, double X, double Y) {
  return Lamps.Add(std::make_unique<TLamp>(TFloatPoint{X, Y}));
}

class InflateTest : public testing::Test {
 protected:
  void SetUp() override {
    // Lamps of diameter 4 on a pitch of 6 both ways.
    Parameters.SetRealDiameter(4);
    Parameters.SetRealInterH(2);
    Parameters.SetRealInterV(2);
  }
  TLayoutParameters Parameters;
};

TEST_F(InflateTest, FixedDistanceInBothOrientationsAndRoles) {
  struct Case {
    const char* Name;
    TPoints Points;
    bool IsOuter;
    double Distance;
    TPoints Expected;
    bool Clockwise;
  };
  const Case Cases[] = {
      {"main, clockwise, grows",
       kSquare,
       true,
       1,
       {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}},
       true},
      {"main, clockwise, shrinks",
       kSquare,
       true,
       -1,
       {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}},
       true},
      {"main, anticlockwise, grows",
       kReversed,
       true,
       1,
       {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}, {-1, -1}},
       false},
      {"inner, anticlockwise, hole shrinks",
       kReversed,
       false,
       1,
       {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}},
       false},
      {"inner, clockwise, hole shrinks",
       kSquare,
       false,
       1,
       {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}},
       true},
      {"collinear vertex",
       {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
       true,
       1,
       {{-1, -1}, {5, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}},
       true},
      // First and last edge parallel: the first vertex follows the same rule
      // as the collinear one, no notch.
      {"starts mid-side",
       {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}},
       true,
       1,
       {{5, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}, {5, -1}},
       true},
      {"single edge moves whole", {{0, 0}, {10, 0}}, true, 1, {{0, 1}, {10, 1}}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto P = FromPoints(C.Points, C.IsOuter);
    Inflate(*P, nullptr, C.Distance, Parameters);
    ExpectPoints(*P, C.Expected);
    EXPECT_EQ(P->FClockwise, C.Clockwise);
    EXPECT_EQ(P->FIsOuter, C.IsOuter);
  }
}

TEST_F(InflateTest, SharpCornersStayNearTheOutline) {
  // A 10 degree spike pointing left, its tip at the origin and its first
  // vertex; a near-reversal zig-zag of short edges in the top side of a
  // square; a thin triangle whose first corner is its sharpest.
  const double T = 100 * std::tan(5 * std::numbers::pi / 180);
  const TPoints Spike = {{0, 0}, {100, -T}, {100, T}, {0, 0}};
  const TPoints ZigZag = {{0, 0}, {10, 0}, {9.5, 0.1}, {20, 0}, {20, 10}, {0, 10}, {0, 0}};
  const TPoints Sliver = {{0, 0}, {10, 0}, {10, 1}, {0, 0}};
  const double S5 = std::sin(5 * std::numbers::pi / 180);
  const double C5 = std::cos(5 * std::numbers::pi / 180);
  struct Case {
    const char* Name;
    TPoints Points;
    double Distance;
    int Clicks;
    TPoints Expected;    // leading vertices; empty: not checked
    bool Simple = true;  // stays free of self-crossings
  };
  const Case Cases[] = {
      // Growing: the moved edges part at the tip, which gets a bevel from the
      // end of the last edge to the start of the first; still closed.
      {"spike grown", Spike, 1, 1, {{-S5, C5}, {-S5, -C5}}},
      {"first corner bevelled",
       Sliver,
       1,
       1,
       {{-0.1 / std::sqrt(1.01), 1 / std::sqrt(1.01)}, {0, -1}}},
      // Shrinking: the moved edges overlap and cross; the tip is trimmed
      // where they do.
      {"spike shrunk", Spike, -1, 1, {{1 / S5, 0}}},
      // The near-reversal's loops are cut off: no crossing is left.
      {"zig-zag grown", ZigZag, 1, 1, {}},
      {"zig-zag shrunk", ZigZag, -1, 1, {}},
      {"spike grown five times", Spike, 1, 5, {}},
      {"spike shrunk five times", Spike, -1, 5, {}},
      {"zig-zag grown five times", ZigZag, 1, 5, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto P = FromPoints(C.Points, true);
    for (int Click = 1; Click <= C.Clicks; ++Click) {
      SCOPED_TRACE(testing::Message() << "click " << Click);
      Inflate(*P, nullptr, C.Distance, Parameters);
      ASSERT_GE(P->PointCount(), 2);
      EXPECT_EQ(P->FPoints.front(), P->FPoints.back());
      EXPECT_LE(FarthestVertex(P->FPoints, C.Points), 2 * std::fabs(C.Distance) * Click + 1e-9);
      if (C.Simple) {
        EXPECT_EQ(SelfCrossings(P->FPoints), 0);
        EXPECT_EQ(MeetingEdgePairs(P->FPoints), 0);
      }
    }
    ASSERT_GE(P->FPoints.size(), C.Expected.size());
    for (std::size_t I = 0; I < C.Expected.size(); ++I) {
      SCOPED_TRACE(testing::Message() << "vertex " << I);
      EXPECT_NEAR(P->FPoints[I].X, C.Expected[I].X, 1e-9);
      EXPECT_NEAR(P->FPoints[I].Y, C.Expected[I].Y, 1e-9);
    }
  }
}

TEST_F(InflateTest, CornerOfUnmovedEdgesStaysExactly) {
  // A run without crossing lamps stays; its corners are not recomputed.
  const TPoints Skewed = {{0.1, 0.3}, {10.7, 0.2}, {10.3, 9.9}, {0.2, 10.1}, {0.1, 0.3}};
  auto P = FromPoints(Skewed, true);
  TLamps Lamps;
  Inflate(*P, &Lamps, 0, Parameters);
  EXPECT_EQ(P->FPoints, Skewed);
}

TEST_F(InflateTest, FewerThanTwoVerticesChangeNothing) {
  auto One = Make({{3, 4}});
  Inflate(*One, nullptr, 1, Parameters);
  ExpectPoints(*One, {{3, 4}});
  auto None = Make({});
  TLamps Lamps;
  Inflate(*None, &Lamps, 0, Parameters);
  EXPECT_EQ(None->PointCount(), 0);
}

TEST_F(InflateTest, AnOutlineLeftOpenKeepsEveryVertex) {
  // A file may hold an outline whose last vertex is not its first: it is
  // closed, never cut to a triangle.
  const TPoints Open = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (const double Distance : {0.0, 1.0}) {
    SCOPED_TRACE(Distance);
    auto P = FromPoints(Open, true);
    TLamps Lamps;
    Inflate(*P, &Lamps, Distance, Parameters);
    ASSERT_EQ(P->FPoints.size(), 5u);
    EXPECT_EQ(P->FPoints.front(), P->FPoints.back());
    // Every corner of the square is still there, moved by Distance.
    const TBoundBox B = P->GetBounds();
    EXPECT_NEAR(std::fabs(B.MaxX - B.MinX - 10), 2 * Distance, 1e-9);
    EXPECT_NEAR(std::fabs(B.MaxY - B.MinY - 10), 2 * Distance, 1e-9);
    EXPECT_NEAR(std::fabs(std::fabs(P->FPoints[3].X - P->FPoints[2].X) - 10), 2 * Distance, 1e-9);
  }
}

TEST_F(InflateTest, AutoExpandPushesPastCrossingLamps) {
  auto P = FromPoints(kSquare, true);
  TLamps Lamps;
  TLamp* Right = AddLamp(Lamps, 7, 3);  // centre (9, 5): 1 beyond x = 10
  Inflate(*P, &Lamps, 0, Parameters);
  ExpectPoints(*P, {{0, 0}, {11, 0}, {11, 10}, {0, 10}, {0, 0}});
  EXPECT_TRUE(Right->FTouched);
  // Every lamp is marked now: a second pass moves nothing.
  Inflate(*P, &Lamps, 0, Parameters);
  ExpectPoints(*P, {{0, 0}, {11, 0}, {11, 10}, {0, 10}, {0, 0}});

  auto Q = FromPoints(kSquare, true);
  TLamps Two;
  AddLamp(Two, 7, 3);
  AddLamp(Two, 3, -0.5);  // centre (5, 1.5): 0.5 beyond y = 0
  Inflate(*Q, &Two, 0, Parameters);
  ExpectPoints(*Q, {{0, -0.5}, {11, -0.5}, {11, 10}, {0, 10}, {0, -0.5}});
}

TEST_F(InflateTest, AutoExpandOfInnerOutlineGrowsTheStrokeIntoTheHole) {
  for (const TPoints& Points : {kSquare, kReversed}) {
    auto Hole = FromPoints(Points, false);
    TLamps Lamps;
    AddLamp(Lamps, 9, 3);  // centre (11, 5): 1 into the hole past x = 10
    Inflate(*Hole, &Lamps, 0, Parameters);
    for (const TFloatPoint& V : Hole->FPoints) {
      EXPECT_TRUE(V.X == 0 || std::fabs(V.X - 9) < 1e-9) << V.X;
      EXPECT_TRUE(V.Y == 0 || V.Y == 10) << V.Y;
    }
  }
}

TEST_F(InflateTest, TangentLampIsMarkedButMovesNothing) {
  auto P = FromPoints(kSquare, true);
  TLamps Lamps;
  TLamp* Tangent = AddLamp(Lamps, 6, 3);  // centre (8, 5), exactly 2 from x = 10
  TLamp* Far = AddLamp(Lamps, 30, 3);     // outside every search box
  Inflate(*P, &Lamps, 0, Parameters);
  ExpectPoints(*P, kSquare);
  EXPECT_TRUE(Tangent->FTouched);
  EXPECT_FALSE(Far->FTouched);
}

TEST_F(InflateTest, RunsEndAtTurnsAcrossThePositiveXDirection) {
  // The edges (0, 0)-(10, -1) and (10, -1)-(20, 0) turn by about 11 degrees,
  // but their stored angles lie either side of 0 / 2*pi: two runs, so only
  // the crossed one moves.
  auto P = Make({{0, 0}, {10, -1}, {20, 0}, {20, 10}, {0, 10}, {0, 0}});
  TLamps Lamps;
  AddLamp(Lamps, 3, -1);  // centre (5, 1), about 0.51 beyond the first edge
  Inflate(*P, &Lamps, 0, Parameters);
  ExpectPoints(*P,
               {{0, P->FPoints[0].Y}, P->FPoints[1], {20, 0}, {20, 10}, {0, 10}, P->FPoints[0]});
  const double Depth = 2 - 1.5 / std::sqrt(1.01);
  EXPECT_NEAR(P->FPoints[0].Y, -Depth * std::sqrt(1.01), 1e-9);
  // The corner lies on the unmoved second edge, y = 0.1 x - 2.
  EXPECT_NEAR(P->FPoints[1].Y, 0.1 * P->FPoints[1].X - 2, 1e-9);
  EXPECT_LT(P->FPoints[1].X, 10);
}

TEST_F(InflateTest, ScanEdgeLampsMeasuresTheDeepestCrossing) {
  const TSegment Edge({10, 0}, {10, 10}, true);
  TLamps Lamps;
  AddLamp(Lamps, 7, 3);    // 1 beyond
  AddLamp(Lamps, 7.5, 1);  // 1.5 beyond
  TLamp* Marked = AddLamp(Lamps, 8.5, 6);
  Marked->FTouched = true;  // would reach 2.5 beyond, but is already claimed
  double Depth = -1;
  EXPECT_TRUE(ScanEdgeLamps(Edge, Lamps, Parameters, Depth));
  EXPECT_DOUBLE_EQ(Depth, 1.5);
  EXPECT_FALSE(ScanEdgeLamps(Edge, Lamps, Parameters, Depth));
  EXPECT_EQ(Depth, 0);
}

class MarginTest : public InflateTest {
 protected:
  void SetUp() override {
    InflateTest::SetUp();
    Parameters.FUseMargin = true;
    Parameters.FMargin = 0.5;
  }
};

TEST_F(MarginTest, MainOutlinesKeepTheMarginInBothOrientations) {
  // Lamp centre (9, 5): crosses x = 10 by 1 and lies 3 clear of y = 0 and
  // y = 10; the edge x = 0 has no lamp near it and stays.
  struct Case {
    TPoints Points;
    TPoints Expected;
  };
  const Case Cases[] = {
      {kSquare, {{0, 2.5}, {11.5, 2.5}, {11.5, 7.5}, {0, 7.5}, {0, 2.5}}},
      {kReversed, {{0, 2.5}, {0, 7.5}, {11.5, 7.5}, {11.5, 2.5}, {0, 2.5}}},
  };
  for (const Case& C : Cases) {
    auto P = FromPoints(C.Points, true);
    TLamps Lamps;
    AddLamp(Lamps, 7, 3);
    Inflate(*P, &Lamps, 0, Parameters);
    ExpectPoints(*P, C.Expected);
  }
}

TEST_F(MarginTest, InnerOutlinesKeepTheMarginInBothOrientations) {
  // Lamp centre (11, 5) crosses into the hole by 1; lamp centre (5, -4) lies
  // 2 clear above it. The hole's right edge moves in to 8.5, its top edge
  // out to -1.5, its other edges have no lamp facing them.
  const TPoints Square = {{0, -1.5}, {8.5, -1.5}, {8.5, 10}, {0, 10}, {0, -1.5}};
  const TPoints Reversed = {{0, -1.5}, {0, 10}, {8.5, 10}, {8.5, -1.5}, {0, -1.5}};
  for (const auto& [Points, Expected] :
       {std::pair{kSquare, Square}, std::pair{kReversed, Reversed}}) {
    auto Hole = FromPoints(Points, false);
    TLamps Lamps;
    AddLamp(Lamps, 9, 3);
    AddLamp(Lamps, 3, -6);
    Inflate(*Hole, &Lamps, 0, Parameters);
    ExpectPoints(*Hole, Expected);
  }
}

TEST_F(MarginTest, NoLampNearAndFixedDistancesAreLeftAlone) {
  auto P = FromPoints(kSquare, true);
  TLamps Lamps;
  AddLamp(Lamps, 40, 40);
  Inflate(*P, &Lamps, 0, Parameters);
  ExpectPoints(*P, kSquare);
  Inflate(*P, &Lamps, 1, Parameters);
  ExpectPoints(*P, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}});
}

TEST_F(MarginTest, NeverPullsInPastALampClaimedByAnotherEdge) {
  // Lamp A (centre (9, 8)) crosses the right edge and is claimed by it; it
  // lies 0 clear of the bottom edge y = 10. Lamp B (centre (3, 5)) lies 3
  // clear of it. The bottom edge must not be pulled in past lamp A.
  auto P = FromPoints(kSquare, true);
  TLamps Lamps;
  AddLamp(Lamps, 7, 6);
  AddLamp(Lamps, 1, 3);
  Inflate(*P, &Lamps, 0, Parameters);
  EXPECT_NEAR(P->FPoints[2].X, 11.5, 1e-9);
  EXPECT_NEAR(P->FPoints[2].Y, 10.5, 1e-9);
}

}  // namespace
}  // namespace lumidot

namespace lumidot {
namespace {

// Lamps of diameter 4 beside the corners that used to cut them: the pushed
// outline takes every lamp in whole and crosses itself nowhere.
TEST_F(InflateTest, LampsBesideCornersStayWholeAndTheOutlineUncrossed) {
  struct Case {
    const char* Name;
    TPoints Points;
    std::vector<TFloatPoint> Centres;
  };
  const Case Cases[] = {
      // A spike whose tip is narrower than a lamp.
      {"spike tip", {{0, 0}, {40, -3}, {40, 3}, {0, 0}}, {{6, 0}, {12, 0}}},
      // A notch: a lamp at its head is cut by both walls.
      {"notch head",
       {{0, 0}, {30, 0}, {30, 30}, {16, 30}, {15.5, 12}, {15, 30}, {0, 30}, {0, 0}},
       {{15, 11}, {9, 23}, {21, 23}}},
      // A narrow slot that a lamp spans.
      {"slot",
       {{0, 0}, {30, 0}, {30, 30}, {16, 30}, {16, 14}, {14, 14}, {14, 30}, {0, 30}, {0, 0}},
       {{15, 13}, {9, 25}}},
      // The top side split by a tiny jog into two runs; lamps under both.
      {"jogged side",
       {{0, 0}, {10, 0}, {10, -0.3}, {20, -0.3}, {20, 10}, {0, 10}, {0, 0}},
       {{5, 1}, {15, 1}}},
      // A side split by the start of the vertex list into two runs of
      // nearly the same direction: the lamp on the last old vertex pushes
      // the last run a radius, a shallow one the first run less.
      {"side across the list start",
       {{20, 12}, {46, 27}, {46, -40}, {-12, -40}, {-12, -9}, {0, 0}, {20, 12}},
       {{0, 0}, {33, 18.63}}},
      // A bay whose mouth the push closes.
      {"bay mouth",
       {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 21}, {30, 21}, {30, 19}, {0, 19}, {0, 0}},
       {{3, 17.5}, {3, 22.5}, {20, 5}}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TStroke Stroke;
    Stroke.FMainOutline.FPoints = C.Points;
    for (const TFloatPoint& Centre : C.Centres)
      Stroke.AddLamp({Centre.X - 2, Centre.Y - 2});
    const int Before = MeetingEdgePairs(C.Points);
    Inflate(Stroke.FMainOutline, &Stroke.FLamps, 0, Parameters);
    EXPECT_EQ(LampsCrossingOutline(Stroke, 4), 0);
    EXPECT_LE(MeetingEdgePairs(Stroke.FMainOutline.FPoints), Before);
    EXPECT_EQ(Stroke.FMainOutline.FPoints.front(), Stroke.FMainOutline.FPoints.back());
    // Enlarged once more and shrunk twice: still whole after the first,
    // uncrossed after all.
    Inflate(Stroke.FMainOutline, &Stroke.FLamps, 1, Parameters);
    EXPECT_EQ(LampsCrossingOutline(Stroke, 4), 0);
    Inflate(Stroke.FMainOutline, &Stroke.FLamps, -1, Parameters);
    Inflate(Stroke.FMainOutline, &Stroke.FLamps, -1, Parameters);
    EXPECT_LE(MeetingEdgePairs(Stroke.FMainOutline.FPoints), Before);
  }
}

// Two nearly parallel edges pushed by different amounts, whose moved lines
// cross far behind their corner, meet in a step: the edge pushed for the
// lamp on its far end stays parallel to its old line, so the lamp stays
// whole without the outline being led round it.
TEST_F(InflateTest, NearlyParallelEdgesPushedApartMeetInAStep) {
  const TPoints Side = {{20, 12}, {46, 27}, {46, -40}, {-12, -40}, {-12, -9}, {0, 0}, {20, 12}};
  TStroke Stroke;
  Stroke.FMainOutline.FPoints = Side;
  Stroke.AddLamp({0 - 2, 0 - 2});
  Stroke.AddLamp({33 - 2, 18.63 - 2});
  Inflate(Stroke.FMainOutline, &Stroke.FLamps, 0, Parameters);
  EXPECT_EQ(LampsCrossingOutline(Stroke, 4), 0);
  // The edge from (0, 0) to (20, 12) moved by the radius: both its ends lie
  // 2 from its old line.
  const TPoints& Out = Stroke.FMainOutline.FPoints;
  const auto FromOldLine = [](const TFloatPoint& P) {
    return std::fabs(20 * P.Y - 12 * P.X) / std::hypot(20.0, 12.0);
  };
  int OnMovedLine = 0;
  for (const TFloatPoint& P : Out)
    if (P.X > -3 && P.X < 21 && std::fabs(FromOldLine(P) - 2) < 1e-6)
      ++OnMovedLine;
  EXPECT_GE(OnMovedLine, 2);
  // One step added at the corner, no arc round the lamp.
  EXPECT_LE(Out.size(), Side.size() + 1);
}

TEST_F(InflateTest, BayWhoseMouthClosesIsFilledOrKeptClearOfLamps) {
  // A chamber 20 by 25 behind a mouth 2 wide; the lamps beside the mouth
  // push its walls past each other. Whatever the chamber becomes (filled,
  // or handed over to be a hole), no lamp is cut, by the outline or by it.
  const TPoints Bay = {{0, 0},   {40, 0},  {40, 40}, {0, 40}, {0, 21}, {5, 21}, {5, 30},
                       {30, 30}, {30, 10}, {5, 10},  {5, 19}, {0, 19}, {0, 0}};
  TStroke Stroke;
  Stroke.FMainOutline.FPoints = Bay;
  Stroke.AddLamp({2 - 2, 18.5 - 2});
  Stroke.AddLamp({2 - 2, 21.5 - 2});
  Stroke.AddLamp({35 - 2, 20 - 2});
  std::vector<std::vector<TFloatPoint>> Bays;
  Inflate(Stroke.FMainOutline, &Stroke.FLamps, 0, Parameters, nullptr, &Bays);
  for (const auto& B : Bays)
    Stroke.AddSub(TPolygon{})->FPoints = B;
  EXPECT_EQ(LampsCrossingOutline(Stroke, 4), 0);
  EXPECT_EQ(MeetingEdgePairs(Stroke.FMainOutline.FPoints), 0);
  for (const auto& B : Bays)
    EXPECT_EQ(MeetingEdgePairs(B), 0);
}

// The hole's counterpart: two chambers 30 by 30 joined by a waist 2 wide,
// whose walls the lamps above and below it push past each other. The hole
// is pinched in two, the far chamber a hole of its own; none crosses
// itself and no lamp is cut.
TEST_F(InflateTest, HolePinchedAtItsWaistBecomesTwoHoles) {
  const TPoints Dumbbell = {{5, 5},   {35, 5},  {35, 19}, {41, 19}, {41, 5}, {71, 5}, {71, 35},
                            {41, 35}, {41, 21}, {35, 21}, {35, 35}, {5, 35}, {5, 5}};
  TStroke Stroke;
  AddRect(Stroke.FMainOutline, 0, 0, 76, 40);
  Stroke.AddSub(TPolygon{})->FPoints = Dumbbell;
  Stroke.AddLamp({38 - 2, 18.5 - 2});
  Stroke.AddLamp({38 - 2, 21.5 - 2});
  std::vector<std::vector<TFloatPoint>> Pinched;
  Inflate(*Stroke.FHoles.Items(0), &Stroke.FLamps, 0, Parameters, nullptr, &Pinched);
  ASSERT_EQ(Pinched.size(), 1u);
  Stroke.AddSub(TPolygon{})->FPoints = Pinched[0];
  EXPECT_EQ(LampsCrossingOutline(Stroke, 4), 0);
  double Area = 0;
  for (const auto& Hole : Stroke.FHoles) {
    EXPECT_EQ(MeetingEdgePairs(Hole->FPoints), 0);
    // Each a chamber, less the wall the lamps pushed in.
    const double Chamber = std::fabs(TwiceArea(Hole->FPoints)) / 2;
    EXPECT_GT(Chamber, 30 * 30 - 30);
    EXPECT_LT(Chamber, 30 * 30 + 1);
    Area += Chamber;
  }
  EXPECT_GT(Area, 2 * 30 * 30 - 60);
}

}  // namespace
}  // namespace lumidot
