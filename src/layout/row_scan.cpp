// Row-by-row centre test of a stroke's lattice cells.
#include "layout/row_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/segment.h"

namespace lumidot {

namespace {

// One edge of the stroke: from vertex Index to Index + 1 of outline
// Polygon (0 the main outline, 1 + i hole i).
struct TEdgeRef {
  double YMin = 0;
  double YMax = 0;
  const TPolygon* Outline = nullptr;
  std::uint32_t Polygon = 0;
  std::uint32_t Index = 0;
};

// Where an edge meets the current row: the crossing x that IsPointInside
// compares with the point's x.
struct TCrossing {
  std::uint32_t Polygon = 0;
  double X = 0;
};

// Points x of a row with Lo < x <= Hi.
struct TRange {
  double Lo = 0;
  double Hi = 0;
};

// Whether IsPointInside, for a point (x, Y) of any x, counts Edge's
// crossing; if so, the crossing x it would compare with x. Every step is
// the test's own arithmetic: the vertex level with the point taken one unit
// lower, the skip of edges that do not reach the line and of horizontal
// ones, the crossing point and its half-open box test.
bool CountedCrossing(const TEdgeRef& Ref, double Y, TSegment& Edge, double& IX) {
  const TFloatPoint& PA = Ref.Outline->FPoints[Ref.Index];
  const TFloatPoint& PB = Ref.Outline->FPoints[Ref.Index + 1];
  const TFloatPoint A{PA.X, PA.Y == Y ? Y + 1 : PA.Y};
  const TFloatPoint B{PB.X, PB.Y == Y ? Y + 1 : PB.Y};
  if (Y < std::min(A.Y, B.Y) || Y > std::max(A.Y, B.Y))
    return false;
  Edge.FX1 = A.X;
  Edge.FY1 = A.Y;
  Edge.FX2 = B.X;
  Edge.FY2 = B.Y;
  Edge.UpdateLine();
  if (Edge.FK == 0 && !Edge.FVertical)
    return false;
  double IY = 0;
  if (Edge.FVertical) {
    IX = Edge.FB;
    IY = Y;
  } else {
    IX = (Y - Edge.FB) / Edge.FK;
    IY = (Edge.FK * Y) / Edge.FK;
  }
  // An undefined crossing x is never at or right of a point.
  return !std::isnan(IX) && PointInSegmentBox({IX, IY}, A, B);
}

// The ranges of one outline from its crossings X[0 .. N) on a row, sorted:
// a point x in (X[k-1], X[k]] (X[-1] = -inf) sees N - k crossings at or
// right of it, so it is inside when N - k is odd.
void AddInsideRanges(const TCrossing* X, std::size_t N, std::vector<TRange>& Out) {
  for (std::size_t K = (N + 1) % 2; K < N; K += 2) {
    const double Lo = K == 0 ? -HUGE_VAL : X[K - 1].X;
    if (Lo < X[K].X)
      Out.push_back({Lo, X[K].X});
  }
}

// Walks sorted, disjoint ranges along increasing x.
class TRangeWalk {
 public:
  explicit TRangeWalk(const std::vector<TRange>& Ranges) : FRanges(Ranges) {}
  // X never decreases from one call to the next.
  bool Holds(double X) {
    while (FNext < FRanges.size() && FRanges[FNext].Hi < X)
      ++FNext;
    return FNext < FRanges.size() && FRanges[FNext].Lo < X;
  }

 private:
  const std::vector<TRange>& FRanges;
  std::size_t FNext = 0;
};

// Indices of the finite values, ordered by value, and those of the others.
void SplitFinite(const std::vector<double>& Values, std::vector<std::size_t>& Finite,
                 std::vector<std::size_t>& Other) {
  for (std::size_t I = 0; I < Values.size(); ++I)
    (std::isfinite(Values[I]) ? Finite : Other).push_back(I);
  std::stable_sort(Finite.begin(), Finite.end(),
                   [&Values](std::size_t A, std::size_t B) { return Values[A] < Values[B]; });
}

// The centre test of the points Asked(Row, Column) asks for: Accept(Row,
// Column) for each of them that is accepted, nothing for the others.
template <typename TAsked, typename TAccept>
void ScanCentres(const TStroke& Stroke, const std::vector<double>& RowY,
                 const std::vector<double>& ColumnX, TAsked Asked, TAccept Accept) {
  const std::size_t Columns = ColumnX.size();
  if (RowY.empty() || Columns == 0)
    return;

  std::vector<std::size_t> Rows, OddRows, Cols, OddCols;
  SplitFinite(RowY, Rows, OddRows);
  SplitFinite(ColumnX, Cols, OddCols);
  // Points at infinity or undefined: the plain test answers.
  const auto Plain = [&](std::size_t R, std::size_t C) {
    if (Asked(R, C) && Stroke.AcceptsLampCentre({ColumnX[C], RowY[R]}))
      Accept(R, C);
  };
  for (const std::size_t R : OddRows)
    for (std::size_t C = 0; C < Columns; ++C)
      Plain(R, C);
  for (const std::size_t R : Rows)
    for (const std::size_t C : OddCols)
      Plain(R, C);
  if (Rows.empty() || Cols.empty())
    return;
  std::vector<double> SortedX(Cols.size());
  for (std::size_t I = 0; I < Cols.size(); ++I)
    SortedX[I] = ColumnX[Cols[I]];

  // Every edge by its lowest y. The test's range check (after the shift of
  // a level vertex) can only pass on rows between an edge's unshifted ends,
  // and an edge with an undefined y fails its box test on every row.
  std::vector<TEdgeRef> Edges;
  const auto AddEdges = [&Edges](const TPolygon& P, std::uint32_t Polygon) {
    for (std::size_t I = 0; I + 1 < P.FPoints.size(); ++I) {
      const double YA = P.FPoints[I].Y;
      const double YB = P.FPoints[I + 1].Y;
      if (!std::isnan(YA) && !std::isnan(YB))
        Edges.push_back(
            {std::min(YA, YB), std::max(YA, YB), &P, Polygon, static_cast<std::uint32_t>(I)});
    }
  };
  AddEdges(Stroke.FMainOutline, 0);
  std::uint32_t Polygon = 0;
  for (const auto& Hole : Stroke.FHoles)
    AddEdges(*Hole, ++Polygon);
  std::sort(Edges.begin(), Edges.end(),
            [](const TEdgeRef& A, const TEdgeRef& B) { return A.YMin < B.YMin; });

  std::vector<TEdgeRef> Active;
  std::vector<TCrossing> Crossings;
  std::vector<TRange> Main, Holes;
  TSegment Scratch;
  std::size_t NextEdge = 0;
  for (const std::size_t R : Rows) {
    const double Y = RowY[R];
    while (NextEdge < Edges.size() && Edges[NextEdge].YMin <= Y)
      Active.push_back(Edges[NextEdge++]);
    std::erase_if(Active, [Y](const TEdgeRef& E) { return E.YMax < Y; });

    Crossings.clear();
    for (const TEdgeRef& E : Active) {
      double IX = 0;
      if (CountedCrossing(E, Y, Scratch, IX))
        Crossings.push_back({E.Polygon, IX});
    }
    std::sort(Crossings.begin(), Crossings.end(), [](const TCrossing& A, const TCrossing& B) {
      return A.Polygon != B.Polygon ? A.Polygon < B.Polygon : A.X < B.X;
    });

    // The main outline's ranges, and the union of the holes' ranges: a
    // point inside any hole is refused ((a, b] and (c, d] with c <= b make
    // (a, max(b, d)]).
    Main.clear();
    Holes.clear();
    for (std::size_t Begin = 0; Begin < Crossings.size();) {
      std::size_t End = Begin;
      while (End < Crossings.size() && Crossings[End].Polygon == Crossings[Begin].Polygon)
        ++End;
      AddInsideRanges(&Crossings[Begin], End - Begin, Crossings[Begin].Polygon == 0 ? Main : Holes);
      Begin = End;
    }
    if (Main.empty())
      continue;
    std::sort(Holes.begin(), Holes.end(),
              [](const TRange& A, const TRange& B) { return A.Lo < B.Lo; });
    std::size_t Merged = 0;
    for (std::size_t I = 0; I < Holes.size(); ++I) {
      if (Merged > 0 && Holes[I].Lo <= Holes[Merged - 1].Hi)
        Holes[Merged - 1].Hi = std::max(Holes[Merged - 1].Hi, Holes[I].Hi);
      else
        Holes[Merged++] = Holes[I];
    }
    Holes.resize(Merged);

    // Only the columns inside the main outline's ranges are looked at, in
    // order of x, so the walk through the holes sees them in order.
    TRangeWalk InHole(Holes);
    for (const TRange& In : Main) {
      auto I = static_cast<std::size_t>(std::upper_bound(SortedX.begin(), SortedX.end(), In.Lo) -
                                        SortedX.begin());
      for (; I < SortedX.size() && SortedX[I] <= In.Hi; ++I)
        if (Asked(R, Cols[I]) && !InHole.Holds(SortedX[I]))
          Accept(R, Cols[I]);
    }
  }
}

}  // namespace

std::vector<bool> AcceptedCentres(const TStroke& Stroke, const std::vector<double>& RowY,
                                  const std::vector<double>& ColumnX) {
  const std::size_t Columns = ColumnX.size();
  std::vector<bool> Accepted(RowY.size() * Columns, false);
  ScanCentres(
      Stroke, RowY, ColumnX, [](std::size_t, std::size_t) { return true; },
      [&](std::size_t R, std::size_t C) { Accepted[R * Columns + C] = true; });
  return Accepted;
}

std::vector<std::uint8_t> AcceptedCentresExcept(const TStroke& Stroke,
                                                const std::vector<double>& RowY,
                                                const std::vector<double>& ColumnX,
                                                const std::vector<std::uint8_t>& Skip) {
  const std::size_t Columns = ColumnX.size();
  std::vector<std::uint8_t> Accepted(RowY.size() * Columns, 0);
  ScanCentres(
      Stroke, RowY, ColumnX,
      [&](std::size_t R, std::size_t C) { return Skip[R * Columns + C] == 0; },
      [&](std::size_t R, std::size_t C) { Accepted[R * Columns + C] = 1; });
  return Accepted;
}

}  // namespace lumidot
