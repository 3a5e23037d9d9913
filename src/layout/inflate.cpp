// Outline push-out past crossing lamps, and the fixed-distance enlarge and
// shrink of one outline.
#include "layout/inflate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "geometry/polygon.h"
#include "layout/edge_grid.h"
#include "layout/lamp_wrap.h"
#include "layout/untangle.h"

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
double RunDistance(const TRun& Run, bool Match, bool UseMargin, double Margin) {
  if (!UseMargin)
    return Run.D;
  double Outward = 0;
  if (Run.Crossed) {
    Outward = (Match ? -Run.D : Run.D) + Margin;
  } else if (Run.Clearance >= 0) {
    Outward = Margin - Run.Clearance;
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

// How far, in moves of its edges, the crossing of a notch's pushed walls
// may lie from the old corner.
constexpr double kHairpin = 4;

// How a corner was rebuilt.
enum class TCornerKind { Kept, Parallel, Miter, Bevel, Trim, Halfway };

// Appends the rebuilt corner between the moved edges A (the earlier) and B,
// all in the frame with y up. V is the old vertex; D1 and D2 are how far A
// and B moved. The corner is where the moved edges' lines meet, unless that
// lies more than twice the larger move (or Cap) from V (a sharp or nearly
// reversed corner): then moved edges that part get a bevel from A's end to
// B's start, and overlapping ones meet where their lines cross when that
// lies on one of them or within kHairpin moves of V (a trim), else halfway
// between A's end and B's start. So no corner sticks out further than the
// larger move from the old outline, however sharp it is.
TCornerKind AddCorner(const TSegment& A, const TSegment& B, const TFloatPoint& V, double D1,
                      double D2, double Cap, std::vector<TFloatPoint>& Out) {
  if (D1 == 0 && D2 == 0) {
    Out.push_back(V);
    return TCornerKind::Kept;
  }
  const TFloatPoint End{A.FX2, A.FY2};
  const TFloatPoint Start{B.FX1, B.FY1};
  TFloatPoint X;
  if (!LinesIntersect(A, B, X.X, X.Y)) {
    // Parallel neighbours: the start of the moved later edge; a step
    // between them when they moved apart, so neither tilts.
    if (std::fabs(D1 - D2) > 1e-9 && std::hypot(End.X - Start.X, End.Y - Start.Y) > 1e-9)
      Out.push_back(End);
    Out.push_back(Start);
    return TCornerKind::Parallel;
  }
  const double Limit = std::min(2 * std::max(D1, D2), Cap);
  if (std::hypot(X.X - V.X, X.Y - V.Y) <= Limit) {
    Out.push_back(X);
    return TCornerKind::Miter;
  }
  if (Dot({X.X - End.X, X.Y - End.Y}, Direction(A)) > 0) {
    Out.push_back(End);
    Out.push_back(Start);
    return TCornerKind::Bevel;
  }
  // Overlapping: the walls of a notch pushed into it meet where their lines
  // cross, however far into the notch (the loop this leaves beyond shorter
  // edges is cut afterwards).
  if (OnEdge(A, X) || OnEdge(B, X) ||
      std::hypot(X.X - V.X, X.Y - V.Y) <= kHairpin * std::max(D1, D2)) {
    Out.push_back(X);
    return TCornerKind::Trim;
  }
  // Nearly parallel edges running on the same way, moved by different
  // amounts, whose lines cross far behind the corner: a step from the one
  // to the other, as between parallel ones; a point halfway would tilt both
  // edges toward their old lines, into the lamps they were moved for.
  if (Dot(Direction(A), Direction(B)) > 0) {
    Out.push_back(End);
    Out.push_back(Start);
    return TCornerKind::Parallel;
  }
  // Only a hairpin almost folded back on itself meets halfway.
  Out.push_back({(End.X + Start.X) / 2, (End.Y + Start.Y) / 2});
  return TCornerKind::Halfway;
}

}  // namespace

namespace {

// One edge's search for touching lamps: the edge's own box enlarged by one
// lamp pitch on every side (bounds exclusive), and what the lamps looked at
// so far have shown.
class TEdgeScan {
 public:
  TEdgeScan(const TSegment& Edge, const TLayoutParameters& Parameters, TEdgeClearance* Clearance)
      : FEdge(Edge),
        FClearance(Clearance),
        FR(Parameters.FRealDiameter / 2),
        FMinX(std::min(Edge.FX1, Edge.FX2) - Parameters.FRealWidth),
        FMaxX(std::max(Edge.FX1, Edge.FX2) + Parameters.FRealWidth),
        FMinY(std::min(Edge.FY1, Edge.FY2) - Parameters.FRealHeight),
        FMaxY(std::max(Edge.FY1, Edge.FY2) + Parameters.FRealHeight) {}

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

bool ScanEdgeLamps(const TSegment& Edge, TLamps& Lamps, const TLayoutParameters& Parameters,
                   double& Depth, TEdgeClearance* Clearance) {
  TEdgeScan Scan(Edge, Parameters, Clearance);
  for (const auto& Lamp : Lamps)
    Scan.Look(*Lamp);
  return Scan.Finish(Depth);
}

bool ScanEdgeLamps(const TSegment& Edge, TLamps& Lamps, const TLayoutParameters& Parameters,
                   const TLampGrid& Grid, double& Depth, TEdgeClearance* Clearance) {
  TEdgeScan Scan(Edge, Parameters, Clearance);
  // The lamps in the box, in list order, as the plain scan meets them.
  std::vector<int> Near;
  Scan.Near(Grid, Near);
  for (const int I : Near)
    Scan.Look(*Lamps.Items(I));
  return Scan.Finish(Depth);
}

TLampGrid LampGridFor(const TLamps& Lamps, const TLayoutParameters& Parameters) {
  return TLampGrid(Lamps, Parameters.FRealDiameter / 2, Parameters.FRealWidth,
                   Parameters.FRealHeight);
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

namespace {

// Rounds of the lamp check after the push: each round moves what still
// cuts a lamp further out and rebuilds the outline.
constexpr int kRepairRounds = 12;
// How far clear of a lamp a repaired edge ends up (mm), so rounding in the
// rebuilt corners cannot leave it cutting the lamp.
constexpr double kSlack = 1e-7;
// The lamps the checks of the parts cut off may look at, per lamp near the
// outline and in all.
constexpr std::size_t kLampWork = 8;
constexpr std::size_t kLampSlack = 1024;

// How far the push-out may go for the lamps of a stroke: lamps of diameter
// 2 Radius keep Clearance from the outline. A run moves at most Near
// outward for a lamp centred on the stroke's side of the outline, at most
// Far for one centred outside it (a lamp on the lattice beside a thin
// part); a corner moves at most twice the larger move of its edges, and no
// more than NearCorner (FarCorner beside a run moved for an outside lamp).
struct TPushLimits {
  double Radius = 0;
  double Clearance = 0;
  double Near = 0;
  double Far = 0;
  double NearCorner = HUGE_VAL;
  double FarCorner = HUGE_VAL;
};

// The run of edges From .. To - 1 and its signed push, as OffsetRun takes
// it. Forced: moved even by less than OffsetRun's 0.001.
struct TPushRun {
  int From = 0;
  int To = 0;
  double D = 0;
  bool Forced = false;
  bool Far = false;  // moved for a lamp centred outside the outline
};

TFloatPoint Unit(const TFloatPoint& V) {
  const double L = std::hypot(V.X, V.Y);
  return L > 0 ? TFloatPoint{V.X / L, V.Y / L} : TFloatPoint{0, 0};
}

// Whether the lobe Lobe (a closed vertex list, indexed by Own), cut from
// the outline that Whole indexes, lies over the rest of that outline: a
// point just inside its longest edge is outside the whole by the even-odd
// rule, so covered twice. False when no such point can be told.
bool LiesOverRest(const std::vector<TFloatPoint>& Lobe, const TEdgeGrid& Own,
                  const TEdgeGrid& Whole) {
  if (Lobe.size() < 4)
    return false;
  double Twice = 0;
  std::size_t Longest = 0;
  double Length = 0;
  for (std::size_t K = 0; K + 1 < Lobe.size(); ++K) {
    const TFloatPoint& A = Lobe[K];
    const TFloatPoint& B = Lobe[K + 1];
    Twice += A.X * B.Y - B.X * A.Y;
    const double L = std::hypot(B.X - A.X, B.Y - A.Y);
    if (L > Length) {
      Length = L;
      Longest = K;
    }
  }
  if (Twice == 0 || !(Length > 0))
    return false;
  const TFloatPoint& A = Lobe[Longest];
  const TFloatPoint& B = Lobe[Longest + 1];
  // Inside lies left of the edge (in these axes) when the area is positive.
  const double Side = (Twice > 0 ? 1 : -1) * std::min(1e-3, Length / 4) / Length;
  const TFloatPoint P{(A.X + B.X) / 2 - (B.Y - A.Y) * Side, (A.Y + B.Y) / 2 + (B.X - A.X) * Side};
  return Own.Inside(P) && !Whole.Inside(P);
}

// One outline being pushed out, in the working frame (y up) except where
// lamps are compared (y down, as the lamps are stored).
class TPushOut {
 public:
  TPushOut(const std::vector<TFloatPoint>& Points, bool Match, bool IsOuter,
           const TPushLimits& Limits)
      : FPoints(Points),
        FE(static_cast<int>(Points.size()) - 1),
        FMatch(Match),
        FIsOuter(IsOuter),
        FLimits(Limits),
        FOldGrid(Points) {
    FBase.reserve(static_cast<std::size_t>(FE));
    for (int I = 0; I < FE; ++I)
      FBase.emplace_back(Points[static_cast<std::size_t>(I)],
                         Points[static_cast<std::size_t>(I) + 1], true);
    FReach.assign(static_cast<std::size_t>(FE), 0);
    FKind.assign(static_cast<std::size_t>(FE), TCornerKind::Kept);
    FRunOf.assign(static_cast<std::size_t>(FE), 0);
    // Pairs of edges that already meet stay as they are.
    for (const auto& Pair : FOldGrid.MeetingPairs())
      FGlyphPairs.push_back(Pair);
  }

  const std::vector<TSegment>& Base() const { return FBase; }

  void SetRuns(std::vector<TPushRun> Runs) {
    FRuns = std::move(Runs);
    for (std::size_t R = 0; R < FRuns.size(); ++R)
      for (int I = FRuns[R].From; I < FRuns[R].To; ++I)
        FRunOf[static_cast<std::size_t>(I)] = static_cast<int>(R);
  }

  // The moved outline (y down, closed) and the tag of each of its edges:
  // the old edge it lies on, or -(k + 1) for a bevel at old vertex k.
  void Rebuild(std::vector<TFloatPoint>& Out, std::vector<int>& Tags) {
    std::vector<TSegment> Edges = FBase;
    for (const TPushRun& Run : FRuns) {
      if (!Run.Forced && NearlyEqual(0, Run.D))
        continue;
      for (int I = Run.From; I < Run.To; ++I) {
        TSegment& Edge = Edges[static_cast<std::size_t>(I)];
        const TSegmentEnds Moved = Edge.OffsetPoints(Run.D);
        Edge.SetPoints(Moved.X1, Moved.Y1, Moved.X2, Moved.Y2);
      }
    }
    Out.clear();
    Tags.clear();
    std::vector<TFloatPoint> Corner;
    for (int I = 0; I < FE; ++I) {
      const int Earlier = I == 0 ? FE - 1 : I - 1;
      const TFloatPoint V = Working(I);
      const TSegment& A = Edges[static_cast<std::size_t>(Earlier)];
      const TSegment& B = Edges[static_cast<std::size_t>(I)];
      Corner.clear();
      const double Cap = FRuns.empty()                          ? HUGE_VAL
                         : (RunOf(Earlier).Far || RunOf(I).Far) ? FLimits.FarCorner
                                                                : FLimits.NearCorner;
      const double D1 = MovedBy(A, FPoints[static_cast<std::size_t>(Earlier)]);
      const double D2 = MovedBy(B, FPoints[static_cast<std::size_t>(I)]);
      FKind[static_cast<std::size_t>(I)] = FReach[static_cast<std::size_t>(I)] > 0
                                               ? BevelOutside(A, B, I, D1, D2, Cap, Corner)
                                               : AddCorner(A, B, V, D1, D2, Cap, Corner);
      for (std::size_t K = 0; K < Corner.size(); ++K) {
        if (I > 0 || K > 0)
          Tags.push_back(K == 0 ? Earlier : -(I + 1));
        Out.push_back({Corner[K].X, -Corner[K].Y});
      }
    }
    Tags.push_back(FE - 1);
    Out.push_back(Out.front());
  }

  // Edges that the push turned round (a short edge at the head of a notch
  // whose walls moved past it) leave the outline: the edges before and
  // after it meet where their lines cross instead, as long as that is near.
  void DropReversedEdges(std::vector<TFloatPoint>& Out, std::vector<int>& Tags) const {
    const std::size_t N = Out.size() - 1;
    if (N < 4)
      return;
    std::vector<std::size_t> Next(N), Prev(N);
    std::vector<bool> Alive(N, true);
    for (std::size_t V = 0; V < N; ++V) {
      Next[V] = (V + 1) % N;
      Prev[V] = (V + N - 1) % N;
    }
    const auto Reversed = [&](std::size_t V) {
      const int Tag = Tags[V];
      if (Tag < 0)
        return false;
      const TFloatPoint& A = Out[V];
      const TFloatPoint& B = Out[Next[V]];
      const TSegment& Old = FBase[static_cast<std::size_t>(Tag)];
      // Old runs in the working frame (y up).
      return (B.X - A.X) * (Old.FX2 - Old.FX1) - (B.Y - A.Y) * (Old.FY2 - Old.FY1) < 0;
    };
    const double Far = kHairpin * std::max(FLimits.Far, 1e-9);
    std::vector<std::size_t> Work;
    for (std::size_t V = 0; V < N; ++V)
      if (Reversed(V))
        Work.push_back(V);
    std::size_t Left = N;
    while (!Work.empty() && Left > 4) {
      const std::size_t A = Work.back();
      Work.pop_back();
      if (!Alive[A] || !Reversed(A))
        continue;
      const std::size_t B = Next[A];
      const std::size_t P = Prev[A];
      const std::size_t Q = Next[B];
      // The line P-A and the line B-Q.
      const TFloatPoint D1{Out[A].X - Out[P].X, Out[A].Y - Out[P].Y};
      const TFloatPoint D2{Out[Q].X - Out[B].X, Out[Q].Y - Out[B].Y};
      const double Den = D1.X * D2.Y - D1.Y * D2.X;
      if (std::fabs(Den) < 1e-12)
        continue;
      const double T = ((Out[B].X - Out[P].X) * D2.Y - (Out[B].Y - Out[P].Y) * D2.X) / Den;
      const TFloatPoint X{Out[P].X + T * D1.X, Out[P].Y + T * D1.Y};
      if (!(std::hypot(X.X - Out[A].X, X.Y - Out[A].Y) <= Far))
        continue;
      Out[A] = X;
      Tags[A] = Tags[B];
      Alive[B] = false;
      Next[A] = Q;
      Prev[Q] = A;
      --Left;
      Work.push_back(P);
      Work.push_back(A);
    }
    if (Left == N)
      return;
    std::vector<TFloatPoint> Points;
    std::vector<int> Kept;
    Points.reserve(Left + 1);
    std::size_t Start = 0;
    while (!Alive[Start])
      ++Start;
    std::size_t V = Start;
    do {
      Points.push_back(Out[V]);
      Kept.push_back(Tags[V]);
      V = Next[V];
    } while (V != Start);
    Points.push_back(Points.front());
    Out = std::move(Points);
    Tags = std::move(Kept);
  }

  // Cuts the loops the push left, but not where the old outline's edges
  // met already; a small lobe only when no lamp of Lamps is centred in it.
  // The lamps looked at for the parts cut off cost at most a few times the
  // lamps near the outline: past that a lobe stays and a bay is filled,
  // which keeps every lamp whole either way.
  void Untangle(std::vector<TFloatPoint>& Out, std::vector<int>& Tags, const TLamps& Lamps,
                const TLampGrid& LampGrid, std::vector<std::vector<TFloatPoint>>* Bays) const {
    TLoopRules Rules;
    Rules.ThinLoop = FLimits.Near;
    const double R = FLimits.Radius;
    const double Need = R + FLimits.Clearance;
    std::size_t Budget = 0;
    {
      const auto [MinX, MinY, MaxY, MaxX] = BoundsOf(Out);
      std::vector<int> Near;
      LampGrid.Near(MinX - Need, MaxX + Need, -MaxY - Need, -MinY + Need, Near);
      Budget = kLampWork * Near.size() + kLampSlack;
    }
    // The lamps in the box (widened by Grow) of Part, if the budget allows.
    const auto LampsNear = [&](const std::vector<TFloatPoint>& Part, double Grow,
                               std::vector<int>& Near) {
      const auto [MinX, MinY, MaxY, MaxX] = BoundsOf(Part);
      LampGrid.Near(MinX - Grow, MaxX + Grow, -MaxY - Grow, -MinY + Grow, Near);
      if (Near.size() > Budget)
        return false;
      Budget -= Near.size();
      return true;
    };
    // The centres of the lamps inside Part (indexed by Grid); false when
    // the budget is spent.
    const auto LampsIn = [&](const std::vector<TFloatPoint>& Part, const TEdgeGrid& Grid,
                             std::vector<TFloatPoint>& Held) {
      Held.clear();
      std::vector<int> Near;
      if (!LampsNear(Part, 0, Near))
        return false;
      for (const int L : Near) {
        const TLamp& Lamp = *Lamps.Items(L);
        const TFloatPoint C{Lamp.FX + R, Lamp.FY + R};
        if (Grid.Inside(C))
          Held.push_back(C);
      }
      return true;
    };
    // Whether Part (indexed by Grid) is clear of every lamp: none centred
    // in it, none reaching its edges. False when the budget is spent.
    const auto ClearOfLamps = [&](const std::vector<TFloatPoint>& Part, const TEdgeGrid& Grid) {
      std::vector<int> Near, Edges;
      if (!LampsNear(Part, Need, Near))
        return false;
      for (const int L : Near) {
        const TLamp& Lamp = *Lamps.Items(L);
        const TFloatPoint C{Lamp.FX + R, Lamp.FY + R};
        if (Grid.Inside(C))
          return false;
        Grid.Near(C.X - Need, C.Y - Need, C.X + Need, C.Y + Need, Edges);
        for (const int E : Edges)
          if (SegmentDistance(C, Part[static_cast<std::size_t>(E)],
                              Part[static_cast<std::size_t>(E) + 1]) < Need - 1e-6)
            return false;
      }
      return true;
    };
    // A bay that holds no lamp and that no lamp reaches stays open as a
    // hole, rid of the loops its own walls left (a swallowtail where its
    // mouth closed); another, or one that still meets itself, is filled, so
    // its lamps stay whole in the stroke and no hole crosses itself. So is
    // the part of a hole pinched off where the push closed its waist.
    const auto KeepAsHole = [Bays, &ClearOfLamps](const std::vector<TFloatPoint>& Loop) {
      std::vector<TFloatPoint> Bay = Loop;
      std::vector<int> NoTags;
      RemoveLoops(Bay, NoTags);
      if (Bay.size() < 4)
        return false;
      const TEdgeGrid Grid(Bay);
      if (!Grid.MeetingPairs().empty() || !ClearOfLamps(Bay, Grid))
        return false;
      Bays->push_back(std::move(Bay));
      return true;
    };
    if (Bays != nullptr) {
      if (FIsOuter)
        Rules.SplitOff = KeepAsHole;
      else
        Rules.SplitLobe = KeepAsHole;
    }
    if (!FGlyphPairs.empty()) {
      Rules.Keep = [this](int A, int B) {
        if (A < 0 || B < 0)
          return false;
        const std::pair<int, int> Pair{std::min(A, B), std::max(A, B)};
        return std::binary_search(FGlyphPairs.begin(), FGlyphPairs.end(), Pair);
      };
    }
    // A lobe goes when it lies over the rest of the outline (the walls of a
    // narrow notch pushed far past each other cover the notch twice): its
    // lamps, or a point just inside its longest edge, lie in the rest too,
    // so the stroke keeps them. A small one goes when no lamp is centred in
    // it. A larger one of a hole, the far side of a waist the push closed,
    // is split off: a hole of its own, or filled.
    const double Side = 2 * FLimits.Near;
    const double MaxLobeArea = Side * Side;
    Rules.LobeFate = [&, MaxLobeArea](const std::vector<TFloatPoint>& Lobe, double Area,
                                      const TEdgeGrid& Whole) {
      const TEdgeGrid Own(Lobe);
      std::vector<TFloatPoint> Held;
      if (!LampsIn(Lobe, Own, Held))
        return TLobeFate::Stays;
      if (!Held.empty())
        return std::none_of(Held.begin(), Held.end(),
                            [&](const TFloatPoint& C) { return Whole.Inside(C); })
                   ? TLobeFate::Goes
                   : TLobeFate::Stays;
      if (Area <= MaxLobeArea || LiesOverRest(Lobe, Own, Whole))
        return TLobeFate::Goes;
      return FIsOuter ? TLobeFate::Stays : TLobeFate::SplitsOff;
    };
    RemoveLoops(Out, Tags, Rules);
  }

  // The last resort for lamps the moves could not clear: the outline is led
  // round each of them. Returns whether it changed.
  bool WrapCutLamps(std::vector<TFloatPoint>& Out, const TLamps& Lamps,
                    const TLampGrid& LampGrid) const {
    const double R = FLimits.Radius;
    const double Need = R + FLimits.Clearance;
    const double Reach = Need + FLimits.Far;
    if (Out.empty())
      return false;
    std::vector<TFloatPoint> Cut;
    {
      const TEdgeGrid Grid(Out);
      const auto [MinX, MinY, MaxY, MaxX] = BoundsOf(Out);
      std::vector<int> NearLamps, Edges;
      LampGrid.Near(MinX - Reach, MaxX + Reach, -MaxY - Reach, -MinY + Reach, NearLamps);
      for (const int L : NearLamps) {
        const TLamp& Lamp = *Lamps.Items(L);
        const TFloatPoint C{Lamp.FX + R, Lamp.FY + R};
        Grid.Near(C.X - Need, C.Y - Need, C.X + Need, C.Y + Need, Edges);
        bool Cuts = false;
        for (const int E : Edges)
          Cuts = Cuts || SegmentDistance(C, Out[static_cast<std::size_t>(E)],
                                         Out[static_cast<std::size_t>(E) + 1]) < Need - 1e-9;
        if (Cuts)
          Cut.push_back(C);
      }
    }
    for (const TFloatPoint& C : Cut)
      WrapAroundCircle(Out, C, Need + kSlack, FIsOuter);
    return !Cut.empty();
  }

  // Looks at the lamps (through LampGrid) against the outline Out with its
  // Tags; where one is cut or lies outside, moves the runs or bevels it
  // crosses further out. Returns whether anything is to move.
  bool MoveForLamps(const std::vector<TFloatPoint>& Out, const std::vector<int>& Tags,
                    const TLamps& Lamps, const TLampGrid& LampGrid) {
    const double R = FLimits.Radius;
    const double Need = R + FLimits.Clearance;
    const double Reach = Need + FLimits.Far;
    const TEdgeGrid Grid(Out);
    double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;
    for (const TFloatPoint& P : Out) {
      MinX = std::min(MinX, P.X);
      MaxX = std::max(MaxX, P.X);
      MinY = std::min(MinY, P.Y);
      MaxY = std::max(MaxY, P.Y);
    }
    std::vector<int> NearLamps;
    // The lamp grid is in the working frame: y negated.
    LampGrid.Near(MinX - Reach, MaxX + Reach, -MaxY - Reach, -MinY + Reach, NearLamps);
    std::vector<double> Wanted(FRuns.size(), -HUGE_VAL);
    std::vector<bool> WantFar(FRuns.size(), false);
    bool Changed = false;
    std::vector<int> Edges;
    for (const int L : NearLamps) {
      const TLamp& Lamp = *Lamps.Items(L);
      const TFloatPoint C{Lamp.FX + R, Lamp.FY + R};
      Grid.Near(C.X - Reach, C.Y - Reach, C.X + Reach, C.Y + Reach, Edges);
      if (Edges.empty())
        continue;
      double Nearest = HUGE_VAL;
      int NearestEdge = -1;
      for (const int E : Edges) {
        const double D = SegmentDistance(C, Out[static_cast<std::size_t>(E)],
                                         Out[static_cast<std::size_t>(E) + 1]);
        if (D < Nearest) {
          Nearest = D;
          NearestEdge = E;
        }
      }
      if (Nearest >= Need - 1e-9 && Nearest > Reach)
        continue;
      // A lamp centred on the stroke's side of the old outline stays there:
      // the push only grows the stroke. One centred outside it (beside a
      // thin part, or just outside where the centre test let it in) may
      // move its edges the far limit.
      const bool OldSide = FOldGrid.Inside(C) == FIsOuter;
      if (OldSide || Grid.Inside(C) == FIsOuter) {
        if (Nearest >= Need - 1e-9)
          continue;
        // On the stroke's side: every edge that cuts the lamp moves.
        for (const int E : Edges) {
          const double D = SegmentDistance(C, Out[static_cast<std::size_t>(E)],
                                           Out[static_cast<std::size_t>(E) + 1]);
          if (D >= Need - 1e-9)
            continue;
          // Clear of the edge's whole line when the lamp is centred on the
          // stroke's side of it: moving an edge whose end is nearest the lamp
          // by less would slide that end along its neighbour only part of
          // the way.
          const double Line = LineDistanceInward(Out[static_cast<std::size_t>(E)],
                                                 Out[static_cast<std::size_t>(E) + 1], C);
          const double More = Line >= 0 ? Need - Line : Need - D;
          Changed |= Demand(Out, Tags, E, C, More + kSlack, !OldSide, Wanted, WantFar);
        }
      } else if (Nearest + Need <= FLimits.Far + 1e-9) {
        // Outside: the nearest edge moves past it.
        Changed |=
            Demand(Out, Tags, NearestEdge, C, Need + Nearest + kSlack, true, Wanted, WantFar);
      }
    }
    for (std::size_t Run = 0; Run < FRuns.size(); ++Run) {
      if (Wanted[Run] == -HUGE_VAL)
        continue;
      TPushRun& R2 = FRuns[Run];
      R2.Far = R2.Far || WantFar[Run];
      const double Now = FMatch ? -R2.D : R2.D;
      if (Wanted[Run] > Now + 1e-12) {
        R2.D = FMatch ? -Wanted[Run] : Wanted[Run];
        R2.Forced = true;
        Changed = true;
      }
    }
    return Changed;
  }

 private:
  // Signed distance of C from the line through P and Q (all y down),
  // positive on the side the stroke lies on.
  double LineDistanceInward(const TFloatPoint& P, const TFloatPoint& Q,
                            const TFloatPoint& C) const {
    const double L = std::hypot(Q.X - P.X, Q.Y - P.Y);
    if (L == 0)
      return -1;
    // In the working frame (y up) the stroke lies right of travel when
    // Match, left otherwise.
    const double Cross = (Q.X - P.X) * (-(C.Y) + P.Y) - (-(Q.Y) + P.Y) * (C.X - P.X);
    return (FMatch ? -Cross : Cross) / L;
  }

  TFloatPoint Working(int I) const {
    const TFloatPoint& P = FPoints[static_cast<std::size_t>(I)];
    return {P.X, -P.Y};
  }

  const TPushRun& RunOf(int Edge) const {
    return FRuns[static_cast<std::size_t>(FRunOf[static_cast<std::size_t>(Edge)])];
  }

  // The outward unit normal of old edge I (working frame).
  TFloatPoint Normal(int I) const {
    const TSegment& E = FBase[static_cast<std::size_t>(I)];
    const TFloatPoint D = Unit(Direction(E));
    return FMatch ? TFloatPoint{-D.Y, D.X} : TFloatPoint{D.Y, -D.X};
  }

  // The outward direction at old vertex I, halfway between the normals of
  // its edges; at a spike, along the edge that runs into it.
  TFloatPoint Bisector(int I) const {
    const int Earlier = I == 0 ? FE - 1 : I - 1;
    const TFloatPoint NA = Normal(Earlier);
    const TFloatPoint NB = Normal(I);
    const TFloatPoint Sum{NA.X + NB.X, NA.Y + NB.Y};
    if (std::hypot(Sum.X, Sum.Y) > 1e-6)
      return Unit(Sum);
    const TFloatPoint DA = Unit(Direction(FBase[static_cast<std::size_t>(Earlier)]));
    const TFloatPoint DB = Unit(Direction(FBase[static_cast<std::size_t>(I)]));
    const TFloatPoint Diff = Unit({DA.X - DB.X, DA.Y - DB.Y});
    return std::hypot(Diff.X, Diff.Y) > 0 ? Diff : NA;
  }

  // Whether old vertex I turns away from the side the outline grows to (a
  // convex corner of the stroke).
  bool Convex(int I) const {
    const int Earlier = I == 0 ? FE - 1 : I - 1;
    const TFloatPoint DA = Direction(FBase[static_cast<std::size_t>(Earlier)]);
    const TFloatPoint DB = Direction(FBase[static_cast<std::size_t>(I)]);
    const double Turn = DA.X * DB.Y - DA.Y * DB.X;
    return FMatch ? Turn < 0 : Turn > 0;
  }

  // Convex corner I cut square to its bisector, FReach[I] out from the old
  // vertex, where the moved edges' lines cross that cut; their own crossing
  // when it lies no further out. A cut that would not meet the moved edges
  // near the corner leaves the corner to the usual rule.
  TCornerKind BevelOutside(const TSegment& A, const TSegment& B, int I, double D1, double D2,
                           double Cap, std::vector<TFloatPoint>& Out) const {
    const TFloatPoint V = Working(I);
    const TFloatPoint U = Bisector(I);
    const double T = FReach[static_cast<std::size_t>(I)];
    TFloatPoint X;
    if (LinesIntersect(A, B, X.X, X.Y) && Dot({X.X - V.X, X.Y - V.Y}, U) <= T) {
      Out.push_back(X);
      return TCornerKind::Miter;
    }
    // The cut crosses a moved edge's line within this far of the vertex.
    const double Near = 4 * FLimits.Far + T;
    const auto OnCut = [&](const TSegment& S, TFloatPoint& P) {
      const TFloatPoint S1{S.FX1, S.FY1};
      const TFloatPoint D = Unit(Direction(S));
      const double Along = Dot(D, U);
      if (std::fabs(Along) < 1e-6)
        return false;
      const double K = (T - Dot({S1.X - V.X, S1.Y - V.Y}, U)) / Along;
      P = {S1.X + K * D.X, S1.Y + K * D.Y};
      return std::hypot(P.X - V.X, P.Y - V.Y) <= Near;
    };
    TFloatPoint PA, PB;
    if (!OnCut(A, PA) || !OnCut(B, PB))
      return AddCorner(A, B, V, D1, D2, Cap, Out);
    Out.push_back(PA);
    Out.push_back(PB);
    return TCornerKind::Bevel;
  }

  // The lamp centred at C (y down) needs edge E of Out moved More further
  // out: its run, or its bevel; and a corner that is no crossing of its
  // edges' lines is cut outside the lamp as well.
  bool Demand(const std::vector<TFloatPoint>& Out, const std::vector<int>& Tags, int E,
              const TFloatPoint& C, double More, bool Far, std::vector<double>& Wanted,
              std::vector<bool>& WantFar) {
    const int Tag = Tags[static_cast<std::size_t>(E)];
    const TFloatPoint W{C.X, -C.Y};
    const double Need = FLimits.Radius + FLimits.Clearance;
    bool Changed = false;
    const auto Bevel = [&](int K) {
      if (!Convex(K))
        return;
      const TFloatPoint V = Working(K);
      const double T = Dot({W.X - V.X, W.Y - V.Y}, Bisector(K)) + Need + kSlack;
      double& Reach = FReach[static_cast<std::size_t>(K)];
      if (T > Reach + 1e-12 && T > 0) {
        Reach = T;
        Changed = true;
      }
    };
    if (Tag < 0) {
      Bevel(-Tag - 1);
      return Changed;
    }
    const std::size_t Run = static_cast<std::size_t>(FRunOf[static_cast<std::size_t>(Tag)]);
    const double Now = FMatch ? -FRuns[Run].D : FRuns[Run].D;
    const double Cap = std::max(Far || FRuns[Run].Far ? FLimits.Far : FLimits.Near, Now);
    Wanted[Run] = std::max(Wanted[Run], std::min(Now + More, Cap));
    if (Far)
      WantFar[Run] = true;
    // Which end of the edge is nearest the lamp: a corner there that is no
    // plain crossing of the moved lines may cut it too.
    const TFloatPoint& P = Out[static_cast<std::size_t>(E)];
    const TFloatPoint& Q = Out[static_cast<std::size_t>(E) + 1];
    const TFloatPoint Along{Q.X - P.X, Q.Y - P.Y};
    const double Length2 = Dot(Along, Along);
    const double T = Length2 > 0 ? Dot({C.X - P.X, C.Y - P.Y}, Along) / Length2 : 0;
    if (T <= 0 || T >= 1) {
      const int K = T <= 0 ? Tag : (Tag + 1) % FE;
      const TCornerKind Kind = FKind[static_cast<std::size_t>(K)];
      if (Kind != TCornerKind::Miter && Kind != TCornerKind::Kept)
        Bevel(K);
    }
    return Changed || Wanted[Run] > Now + 1e-12;
  }

  const std::vector<TFloatPoint>& FPoints;  // the old outline, y down
  const int FE;
  const bool FMatch;
  const bool FIsOuter;
  const TPushLimits FLimits;
  std::vector<TSegment> FBase;  // the old edges, y up
  std::vector<TPushRun> FRuns;
  std::vector<int> FRunOf;         // per edge
  std::vector<double> FReach;      // per vertex: a bevel this far out; 0 none
  std::vector<TCornerKind> FKind;  // per vertex, as last rebuilt
  const TEdgeGrid FOldGrid;        // over the old outline
  std::vector<std::pair<int, int>> FGlyphPairs;
};

// Drops every vertex closer than MinLength to the last one kept (edges that
// short have no direction worth moving along; earlier pushes leave them),
// keeping the first vertex and the closing copy, and at least a triangle.
void DropShortEdges(std::vector<TFloatPoint>& Points, double MinLength) {
  if (Points.size() < 5 || !(MinLength > 0))
    return;
  std::vector<TFloatPoint> Kept{Points.front()};
  for (std::size_t I = 1; I + 1 < Points.size(); ++I) {
    const TFloatPoint& P = Points[I];
    if (std::hypot(P.X - Kept.back().X, P.Y - Kept.back().Y) >= MinLength)
      Kept.push_back(P);
  }
  while (Kept.size() > 1 &&
         std::hypot(Kept.back().X - Points.front().X, Kept.back().Y - Points.front().Y) < MinLength)
    Kept.pop_back();
  if (Kept.size() < 3)
    return;
  Kept.push_back(Points.front());
  Points = std::move(Kept);
}

// The push-out proper, with the limits and the margin switch as values.
void PushOut(TPolygon& Polygon, TLamps* Lamps, double Distance, const TLampGrid* Grid,
             const TPushLimits& Limits, const TLayoutParameters& Parameters,
             std::vector<std::vector<TFloatPoint>>* Bays) {
  const bool UseMargin = Parameters.FUseMargin;
  const double Margin = Parameters.FMargin;
  if (Polygon.PointCount() < 2)
    return;
  std::vector<TFloatPoint>& Points = Polygon.FPoints;
  // An outline of three or more vertices whose last is not its first (a
  // file may hold one) is closed by its first vertex, so the closing edge
  // moves with the others and no vertex is lost.
  if (Points.size() >= 3 && !(Points.front() == Points.back()))
    Points.push_back(Points.front());
  DropShortEdges(Points, (Distance != 0 ? std::fabs(Distance) : Limits.Radius) / 50);
  // The sign of the enclosed area tells the direction, also of outlines
  // whose upper right corner is hard to make out; IsClockwise decides for
  // an outline without area.
  double Area = 0;
  for (std::size_t I = 0; I + 1 < Points.size(); ++I)
    Area += Points[I].X * Points[I + 1].Y - Points[I + 1].X * Points[I].Y;
  Polygon.FClockwise = Area != 0 && std::isfinite(Area) ? Area > 0 : Polygon.IsClockwise();
  // A main outline running clockwise on screen or an inner one running
  // anticlockwise: growing the stroke means moving left of travel (D < 0).
  const bool Match = Polygon.FClockwise == Polygon.FIsOuter;
  const int E = Polygon.PointCount() - 1;

  if (E == 1) {
    // A single edge moves as a whole.
    TSegment Edge(Points[0], Points[1], true);
    if (Distance != 0) {
      const TSegmentEnds Moved = Edge.OffsetPoints(Match ? -Distance : Distance);
      Edge.SetPoints(Moved.X1, Moved.Y1, Moved.X2, Moved.Y2);
    }
    Points[0] = TFloatPoint{Edge.FX1, -Edge.FY1};
    Points[1] = TFloatPoint{Edge.FX2, -Edge.FY2};
    return;
  }

  TPushLimits Own = Limits;
  if (Distance != 0) {
    // The user asked for this distance: corners keep twice it as their
    // only limit, and margin mode does not apply.
    Own.NearCorner = Own.FarCorner = HUGE_VAL;
    Own.Near = std::max(Own.Near, std::fabs(Distance));
  }
  TPushOut Push(Points, Match, Polygon.FIsOuter, Own);
  std::vector<TPushRun> Runs;
  TLamps NoLamps;
  TLamps& LampList = Lamps != nullptr ? *Lamps : NoLamps;
  std::optional<TLampGrid> OwnGrid;
  if (Grid == nullptr || Lamps == nullptr)
    Grid = &OwnGrid.emplace(TLampGrid(LampList, Limits.Radius, Limits.Far, Limits.Far));

  if (Distance != 0) {
    Runs.push_back({0, E, Match ? -Distance : Distance});
  } else {
    std::vector<TSegment> Edges = Push.Base();
    TRun Run;
    const auto Close = [&](int To) {
      const double D = RunDistance(Run, Match, UseMargin, Margin);
      Runs.push_back({Run.Start, To, D});
    };
    for (int I = 0; I < E; ++I) {
      double Depth = 0;
      TEdgeClearance Sides;
      const bool Crossing = ScanEdgeLamps(Edges[static_cast<std::size_t>(I)], LampList, Parameters,
                                          *Grid, Depth, UseMargin ? &Sides : nullptr);
      // The stroke lies on the side opposite to the push that grows it.
      const double Clearance = Match ? Sides.Right : Sides.Left;
      // Angles compared as stored: a turn across the +x direction always
      // ends a run.
      if (I > 0 && std::fabs(Edges[static_cast<std::size_t>(I) - 1].FAngle -
                             Edges[static_cast<std::size_t>(I)].FAngle) >= std::numbers::pi / 4) {
        Close(I);
        Run = TRun{I};
      }
      if (Crossing) {
        Run.Crossed = true;
        Run.D = Match ? std::min(Run.D, -Depth) : std::max(Run.D, Depth);
      } else if (Clearance >= 0 && (Run.Clearance < 0 || Clearance < Run.Clearance)) {
        Run.Clearance = Clearance;
      }
    }
    Close(E);
  }
  Push.SetRuns(std::move(Runs));

  std::vector<TFloatPoint> Out;
  std::vector<int> Tags;
  // Lamps are kept whole by the push that grows the stroke; a shrink is
  // what the user asked for.
  const bool KeepLampsWhole = Lamps != nullptr && Distance >= 0;
  for (int Round = 0;; ++Round) {
    Push.Rebuild(Out, Tags);
    Push.DropReversedEdges(Out, Tags);
    if (Bays != nullptr)
      Bays->clear();
    Push.Untangle(Out, Tags, LampList, *Grid, Bays);
    if (!KeepLampsWhole || Round == kRepairRounds || !Push.MoveForLamps(Out, Tags, LampList, *Grid))
      break;
  }
  if (KeepLampsWhole && Push.WrapCutLamps(Out, LampList, *Grid)) {
    std::vector<int> NoTags;
    Push.Untangle(Out, NoTags, LampList, *Grid, Bays);
  }
  Points = std::move(Out);
}

TPushLimits PushLimits(const TLayoutParameters& Parameters) {
  TPushLimits Limits;
  Limits.Radius = Parameters.FRealDiameter / 2;
  Limits.Clearance = Parameters.FUseMargin ? std::max(0.0, Parameters.FMargin) : 0;
  Limits.Near = Limits.Radius + Limits.Clearance;
  // A lamp on the lattice beside a thin slanted part may lie half a cell's
  // diagonal from it.
  Limits.Far = std::hypot(Parameters.FRealWidth, Parameters.FRealHeight) / 2 + Limits.Near;
  Limits.NearCorner = 2 * Limits.Near;
  Limits.FarCorner = std::max(Limits.NearCorner, Limits.Far);
  return Limits;
}

}  // namespace

void Inflate(TPolygon& Polygon, TLamps* Lamps, double Distance, const TLayoutParameters& Parameters,
             const TLampGrid* Grid, std::vector<std::vector<TFloatPoint>>* Bays) {
  PushOut(Polygon, Lamps, Distance, Grid, PushLimits(Parameters), Parameters, Bays);
}

}  // namespace lumidot
