// Outline push-out past crossing lamps, and the fixed-distance enlarge and
// shrink of one outline.
#include "layout/inflate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "document/hole.h"

namespace lumidot {

namespace {

// One run of similarly directed edges in auto-expand mode.
struct TRun {
  int Start = 0;
  double D = 0;           // signed push, as OffsetRun takes it
  bool Crossed = false;   // some lamp crosses one of its edges
  double Clearance = -1;  // smallest gap to a facing lamp in the stroke; < 0: none
};

// The run's final push. Without margin mode it is the depth found. In margin
// mode the push is reckoned outward (toward growing stroke area) and turned
// into a signed one by the match flag, so main and inner outlines of either
// orientation keep the same clearance FMargin from their lamps.
double RunDistance(const TRun& Run, bool Match) {
  if (!GHole.FUseMargin)
    return Run.D;
  double Outward = 0;
  if (Run.Crossed) {
    Outward = (Match ? -Run.D : Run.D) + GHole.FMargin;
  } else if (Run.Clearance >= 0) {
    Outward = GHole.FMargin - Run.Clearance;
  } else {
    return 0;  // no lamp near: the run stays where it is
  }
  return Match ? -Outward : Outward;
}

}  // namespace

namespace {

// One edge's search for touching lamps: the edge's own box enlarged by one
// lamp pitch on every side (bounds exclusive), and what the lamps looked at
// so far have shown.
class TEdgeScan {
 public:
  TEdgeScan(const TSegment& Edge, TEdgeClearance* Clearance)
      : FEdge(Edge),
        FClearance(Clearance),
        FR(GHole.FRealDiameter / 2),
        FMinX(std::min(Edge.FX1, Edge.FX2) - GHole.FRealWidth),
        FMaxX(std::max(Edge.FX1, Edge.FX2) + GHole.FRealWidth),
        FMinY(std::min(Edge.FY1, Edge.FY2) - GHole.FRealHeight),
        FMaxY(std::max(Edge.FY1, Edge.FY2) + GHole.FRealHeight) {}

  void Look(TCircle& Lamp) {
    const bool Marked = Lamp.FTouched;
    if (Marked && FClearance == nullptr)
      return;
    // Centre in the working frame (y up).
    const TFloatPoint C{Lamp.FX + FR, -(Lamp.FY + FR)};
    if (!(C.X > FMinX && C.X < FMaxX && C.Y > FMinY && C.Y < FMaxY))
      return;
    double Dist = 0;
    const bool Touches = FEdge.TouchesCircle(C, FR, Dist);
    if (Touches && !Marked) {
      Lamp.FTouched = true;
      FH = std::min(FH, Dist);
      if (!FCrossing)
        FCrossing = FR > Dist;
    }
    if (FClearance != nullptr) {
      // Any radius at all: does the lamp face the edge?
      double Unused = 0;
      if (!Touches && !FEdge.TouchesCircle(C, HUGE_VAL, Unused))
        return;
      const double Gap = std::max(0.0, Dist - FR);
      const double Side =
          (FEdge.FX2 - FEdge.FX1) * (C.Y - FEdge.FY1) - (FEdge.FY2 - FEdge.FY1) * (C.X - FEdge.FX1);
      const auto Keep = [Gap](double& Smallest) {
        if (Smallest < 0 || Gap < Smallest)
          Smallest = Gap;
      };
      if (Side >= 0)
        Keep(FClearance->Left);
      if (Side <= 0)
        Keep(FClearance->Right);
    }
  }

  // The box the lamps' centres must lie in, for a grid search.
  void Near(const TLampGrid& Grid, std::vector<int>& Out) const {
    Grid.Near(FMinX, FMaxX, FMinY, FMaxY, Out);
  }

  bool Finish(double& Depth) const {
    Depth = FCrossing ? FR - FH : 0;
    return FCrossing;
  }

 private:
  const TSegment& FEdge;
  TEdgeClearance* FClearance;
  const double FR;
  const double FMinX, FMaxX, FMinY, FMaxY;
  bool FCrossing = false;
  double FH = 999;
};

}  // namespace

bool ScanEdgeLamps(const TSegment& Edge, TCircles& Lamps, double& Depth,
                   TEdgeClearance* Clearance) {
  TEdgeScan Scan(Edge, Clearance);
  for (const auto& Lamp : Lamps)
    Scan.Look(*Lamp);
  return Scan.Finish(Depth);
}

bool ScanEdgeLamps(const TSegment& Edge, TCircles& Lamps, const TLampGrid& Grid, double& Depth,
                   TEdgeClearance* Clearance) {
  TEdgeScan Scan(Edge, Clearance);
  // The lamps in the box, in list order, as the plain scan meets them.
  std::vector<int> Near;
  Scan.Near(Grid, Near);
  for (const int I : Near)
    Scan.Look(*Lamps.Items(I));
  return Scan.Finish(Depth);
}

TLampGrid LampGridFor(const TCircles& Lamps) {
  return TLampGrid(Lamps, GHole.FRealDiameter / 2, GHole.FRealWidth, GHole.FRealHeight);
}

void OffsetRun(TSegments& Edges, int From, int To, double D) {
  if (NearlyEqual(0, D))
    return;
  for (int I = From; I < To; ++I) {
    TSegment& Edge = *Edges.Items(I);
    const TSegmentEnds Moved = Edge.OffsetPoints(D);
    Edge.SetPoints(Moved.X1, Moved.Y1, Moved.X2, Moved.Y2);
  }
}

void Inflate(TPolygon& Polygon, TCircles* Lamps, double Distance, const TLampGrid* Grid) {
  // Too few vertices for an edge: nothing to move.
  if (Polygon.PointCount() < 2)
    return;
  Polygon.FClockwise = Polygon.IsClockwise();
  // A main outline running clockwise on screen or an inner one running
  // anticlockwise: growing the stroke means moving left of travel (D < 0).
  const bool Match = Polygon.FClockwise == Polygon.FIsOuter;

  // Edge i runs from vertex i to vertex i + 1, in a frame whose y points up.
  std::vector<TFloatPoint>& Points = Polygon.FPoints;
  const int E = Polygon.PointCount() - 1;
  TSegments Edges;
  for (int I = 0; I < E; ++I) {
    Edges.Add(std::make_unique<TSegment>(Points[static_cast<std::size_t>(I)],
                                         Points[static_cast<std::size_t>(I) + 1], true));
  }

  if (Distance != 0) {
    // Margin mode does not apply here: the user asked for this distance.
    OffsetRun(Edges, 0, E, Match ? -Distance : Distance);
  } else {
    TCircles NoLamps;
    TCircles& LampList = Lamps != nullptr ? *Lamps : NoLamps;
    // One grid for all edges, unless the caller shares one.
    std::optional<TLampGrid> OwnGrid;
    if (Grid == nullptr || Lamps == nullptr)
      Grid = &OwnGrid.emplace(LampGridFor(LampList));
    TRun Run;
    for (int I = 0; I < E; ++I) {
      double Depth = 0;
      TEdgeClearance Sides;
      const bool Crossing = ScanEdgeLamps(*Edges.Items(I), LampList, *Grid, Depth,
                                          GHole.FUseMargin ? &Sides : nullptr);
      // The stroke lies on the side opposite to the push that grows it.
      const double Clearance = Match ? Sides.Right : Sides.Left;
      // Angles compared as stored: a turn across the +x direction always
      // ends a run.
      if (I > 0 &&
          std::fabs(Edges.Items(I - 1)->FAngle - Edges.Items(I)->FAngle) >= std::numbers::pi / 4) {
        OffsetRun(Edges, Run.Start, I, RunDistance(Run, Match));
        Run = TRun{I};
      }
      if (Crossing) {
        Run.Crossed = true;
        Run.D = Match ? std::min(Run.D, -Depth) : std::max(Run.D, Depth);
      } else if (Clearance >= 0 && (Run.Clearance < 0 || Clearance < Run.Clearance)) {
        Run.Clearance = Clearance;
      }
    }
    OffsetRun(Edges, Run.Start, E, RunDistance(Run, Match));
  }

  // Corners: where neighbouring moved edges meet; between parallel edges the
  // start of the moved following edge. Every y goes back to y down.
  const auto StartOf = [&Edges](int I) {
    return TFloatPoint{Edges.Items(I)->FX1, -Edges.Items(I)->FY1};
  };
  for (int I = 1; I < E; ++I) {
    double X = 0;
    double Y = 0;
    Points[static_cast<std::size_t>(I)] = LinesIntersect(*Edges.Items(I - 1), *Edges.Items(I), X, Y)
                                              ? TFloatPoint{X, -Y}
                                              : StartOf(I);
  }
  if (E == 1) {
    // A single edge moves as a whole.
    Points[0] = StartOf(0);
    Points[1] = TFloatPoint{Edges.Items(0)->FX2, -Edges.Items(0)->FY2};
    return;
  }
  // The first vertex and its closing copy follow the same rule as every
  // other corner, so an outline starting mid-side gets no notch there.
  double X = 0;
  double Y = 0;
  const TFloatPoint First =
      LinesIntersect(*Edges.Items(E - 1), *Edges.Items(0), X, Y) ? TFloatPoint{X, -Y} : StartOf(0);
  Points[0] = First;
  Points[static_cast<std::size_t>(E)] = First;
}

}  // namespace lumidot
