// Outline push-out past crossing lamps, and the fixed-distance enlarge and
// shrink of one outline.
#include "layout/inflate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "document/layout_parameters.h"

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

// How far an edge moved: its start from the old vertex Start (y down).
double MovedBy(const TSegment& Edge, const TFloatPoint& Start) {
  return std::hypot(Edge.FX1 - Start.X, Edge.FY1 + Start.Y);
}

// The direction of travel of an edge (y up). A zero-length edge counts as
// one running down, as OffsetPoints moves it.
TFloatPoint Direction(const TSegment& Edge) {
  if (Edge.FX1 == Edge.FX2 && Edge.FY1 == Edge.FY2)
    return {0, -1};
  return {Edge.FX2 - Edge.FX1, Edge.FY2 - Edge.FY1};
}

double Dot(const TFloatPoint& A, const TFloatPoint& B) {
  return A.X * B.X + A.Y * B.Y;
}

// Whether P, a point of the edge's line, lies between its ends.
bool OnEdge(const TSegment& Edge, const TFloatPoint& P) {
  const TFloatPoint Along{Edge.FX2 - Edge.FX1, Edge.FY2 - Edge.FY1};
  const double Length2 = Dot(Along, Along);
  if (Length2 == 0)
    return false;
  const double T = Dot({P.X - Edge.FX1, P.Y - Edge.FY1}, Along) / Length2;
  constexpr double kSlack = 1e-9;
  return T >= -kSlack && T <= 1 + kSlack;
}

// Appends the rebuilt corner between the moved edges A (the earlier) and B,
// all in the frame with y up. V is the old vertex; D1 and D2 are how far A
// and B moved. The corner is where the moved edges' lines meet, unless that
// lies more than twice the larger move from V (a sharp or nearly reversed
// corner): then moved edges that part get a bevel from A's end to B's start,
// and overlapping ones meet where their lines cross when that lies on one of
// them (a trim), else halfway between A's end and B's start. So no corner
// ends up further than the larger move from the old outline, however sharp
// it is.
void AddCorner(const TSegment& A, const TSegment& B, const TFloatPoint& V, double D1, double D2,
               std::vector<TFloatPoint>& Out) {
  if (D1 == 0 && D2 == 0) {
    Out.push_back(V);
    return;
  }
  const TFloatPoint End{A.FX2, A.FY2};
  const TFloatPoint Start{B.FX1, B.FY1};
  TFloatPoint X;
  if (!LinesIntersect(A, B, X.X, X.Y)) {
    Out.push_back(Start);  // parallel neighbours
    return;
  }
  const double Limit = 2 * std::max(D1, D2);
  if (std::hypot(X.X - V.X, X.Y - V.Y) <= Limit) {
    Out.push_back(X);
    return;
  }
  if (Dot({X.X - End.X, X.Y - End.Y}, Direction(A)) > 0) {
    Out.push_back(End);
    Out.push_back(Start);
  } else if (OnEdge(A, X) || OnEdge(B, X)) {
    Out.push_back(X);
  } else {
    Out.push_back({(End.X + Start.X) / 2, (End.Y + Start.Y) / 2});
  }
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

  void Look(TLamp& Lamp) {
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

bool ScanEdgeLamps(const TSegment& Edge, TLamps& Lamps, double& Depth,
                   TEdgeClearance* Clearance) {
  TEdgeScan Scan(Edge, Clearance);
  for (const auto& Lamp : Lamps)
    Scan.Look(*Lamp);
  return Scan.Finish(Depth);
}

bool ScanEdgeLamps(const TSegment& Edge, TLamps& Lamps, const TLampGrid& Grid, double& Depth,
                   TEdgeClearance* Clearance) {
  TEdgeScan Scan(Edge, Clearance);
  // The lamps in the box, in list order, as the plain scan meets them.
  std::vector<int> Near;
  Scan.Near(Grid, Near);
  for (const int I : Near)
    Scan.Look(*Lamps.Items(I));
  return Scan.Finish(Depth);
}

TLampGrid LampGridFor(const TLamps& Lamps) {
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

void Inflate(TPolygon& Polygon, TLamps* Lamps, double Distance, const TLampGrid* Grid) {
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
    TLamps NoLamps;
    TLamps& LampList = Lamps != nullptr ? *Lamps : NoLamps;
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

  if (E == 1) {
    // A single edge moves as a whole.
    const TSegment& Edge = *Edges.Items(0);
    Points[0] = TFloatPoint{Edge.FX1, -Edge.FY1};
    Points[1] = TFloatPoint{Edge.FX2, -Edge.FY2};
    return;
  }
  // Corner I joins edge I - 1 (edge E - 1 for the first vertex) and edge I.
  // The first corner's points open the outline and its first point closes it.
  std::vector<TFloatPoint> Rebuilt;
  Rebuilt.reserve(static_cast<std::size_t>(E) + 2);
  for (int I = 0; I < E; ++I) {
    const int Earlier = I == 0 ? E - 1 : I - 1;
    const TFloatPoint& V = Points[static_cast<std::size_t>(I)];
    AddCorner(*Edges.Items(Earlier), *Edges.Items(I), TFloatPoint{V.X, -V.Y},
              MovedBy(*Edges.Items(Earlier), Points[static_cast<std::size_t>(Earlier)]),
              MovedBy(*Edges.Items(I), V), Rebuilt);
  }
  Rebuilt.push_back(Rebuilt.front());
  for (TFloatPoint& P : Rebuilt)
    P.Y = -P.Y;
  Points = std::move(Rebuilt);
}

}  // namespace lumidot
