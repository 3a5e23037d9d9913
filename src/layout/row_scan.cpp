// Row-by-row centre test of a stroke's lattice cells.
#include "layout/row_scan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/segment.h"

namespace lumidot {

namespace {

constexpr std::size_t kNoLine = std::numeric_limits<std::size_t>::max();

// Where an edge meets one line: the crossing x that IsPointInside would
// compare with the point's x.
struct TCrossing {
  std::size_t Line = 0;
  double X = 0;
};

// A range of one line, in the order lines and ranges are listed.
struct TLineRange {
  std::size_t Line = 0;
  double Lo = 0;
  double Hi = 0;
};

// The crossings IsPointInside counts for a point on any of the lines (Y =
// LineY[l], sorted increasing, finite) whose x is at most the crossing x.
// Every step up to that last comparison is the test's own arithmetic: the
// vertex level with the line taken one unit lower, the skip of edges that
// do not reach the line and of horizontal ones, the crossing point and its
// half-open box test.
void AddCrossings(const TPolygon& P, const std::vector<double>& LineY,
                  std::vector<TCrossing>& Out) {
  TSegment Edge;
  for (std::size_t I = 0; I + 1 < P.FPoints.size(); ++I) {
    const TFloatPoint& PA = P.FPoints[I];
    const TFloatPoint& PB = P.FPoints[I + 1];
    // An edge with an undefined y fails the box test on every line.
    if (std::isnan(PA.Y) || std::isnan(PB.Y))
      continue;
    // The test's own range check (after the shift of a level vertex) can
    // only pass on lines between the unshifted ends.
    const auto First = std::lower_bound(LineY.begin(), LineY.end(), std::min(PA.Y, PB.Y));
    const auto Last = std::upper_bound(First, LineY.end(), std::max(PA.Y, PB.Y));
    for (auto It = First; It != Last; ++It) {
      const double Y = *It;
      const TFloatPoint A{PA.X, PA.Y == Y ? Y + 1 : PA.Y};
      const TFloatPoint B{PB.X, PB.Y == Y ? Y + 1 : PB.Y};
      if (Y < std::min(A.Y, B.Y) || Y > std::max(A.Y, B.Y))
        continue;
      Edge.FX1 = A.X;
      Edge.FY1 = A.Y;
      Edge.FX2 = B.X;
      Edge.FY2 = B.Y;
      Edge.UpdateLine();
      if (Edge.FK == 0 && !Edge.FVertical)
        continue;
      double IX = 0;
      double IY = 0;
      if (Edge.FVertical) {
        IX = Edge.FB;
        IY = Y;
      } else {
        IX = (Y - Edge.FB) / Edge.FK;
        IY = (Edge.FK * Y) / Edge.FK;
      }
      // An undefined crossing x is never at or right of a point.
      if (!std::isnan(IX) && PointInSegmentBox({IX, IY}, A, B))
        Out.push_back({static_cast<std::size_t>(It - LineY.begin()), IX});
    }
  }
}

// Turns one polygon's crossings into the ranges of x it holds on each line.
// With the crossings of a line sorted, x1 <= ... <= xn, a point x in
// (x_k, x_k+1] (x_0 = -inf) sees n - k crossings at or right of it, so it is
// inside when n - k is odd.
void AddInsideRanges(std::vector<TCrossing>& Crossings, std::vector<TLineRange>& Out) {
  std::sort(Crossings.begin(), Crossings.end(), [](const TCrossing& A, const TCrossing& B) {
    return A.Line != B.Line ? A.Line < B.Line : A.X < B.X;
  });
  std::size_t Begin = 0;
  while (Begin < Crossings.size()) {
    std::size_t End = Begin;
    while (End < Crossings.size() && Crossings[End].Line == Crossings[Begin].Line)
      ++End;
    const std::size_t N = End - Begin;
    for (std::size_t K = 0; K < N; ++K) {
      if ((N - K) % 2 == 0)
        continue;
      const double Lo = K == 0 ? -HUGE_VAL : Crossings[Begin + K - 1].X;
      const double Hi = Crossings[Begin + K].X;
      if (Lo < Hi)
        Out.push_back({Crossings[Begin].Line, Lo, Hi});
    }
    Begin = End;
  }
  Crossings.clear();
}

}  // namespace

TRowScan::TRowScan(const TBH& Stroke, const std::vector<double>& RowY)
    : FStroke(Stroke), FRowY(RowY) {
  for (const double Y : FRowY)
    if (std::isfinite(Y))
      FLineY.push_back(Y);
  std::sort(FLineY.begin(), FLineY.end());
  FLineY.erase(std::unique(FLineY.begin(), FLineY.end()), FLineY.end());
  FLineOf.reserve(FRowY.size());
  for (const double Y : FRowY) {
    FLineOf.push_back(std::isfinite(Y)
                          ? static_cast<std::size_t>(
                                std::lower_bound(FLineY.begin(), FLineY.end(), Y) - FLineY.begin())
                          : kNoLine);
  }

  // Lists the ranges of each line as [Start[l], Start[l + 1]) of Flat.
  const auto Index = [this](const std::vector<TLineRange>& Ranges, std::vector<std::size_t>& Start,
                            std::vector<TRange>& Flat) {
    Start.assign(FLineY.size() + 1, 0);
    Flat.reserve(Ranges.size());
    for (const TLineRange& R : Ranges) {
      ++Start[R.Line + 1];
      Flat.push_back({R.Lo, R.Hi});
    }
    for (std::size_t L = 0; L < FLineY.size(); ++L)
      Start[L + 1] += Start[L];
  };

  std::vector<TCrossing> Crossings;
  std::vector<TLineRange> Ranges;
  AddCrossings(Stroke.FBHM, FLineY, Crossings);
  AddInsideRanges(Crossings, Ranges);
  Index(Ranges, FMainStart, FMain);

  // The holes together: a point inside any one of them is rejected, so the
  // ranges of all holes are merged per line ((a, b] and (c, d] with c <= b
  // make (a, max(b, d)]).
  Ranges.clear();
  for (const auto& Hole : Stroke.FBHSub) {
    AddCrossings(*Hole, FLineY, Crossings);
    AddInsideRanges(Crossings, Ranges);
  }
  std::sort(Ranges.begin(), Ranges.end(), [](const TLineRange& A, const TLineRange& B) {
    return A.Line != B.Line ? A.Line < B.Line : A.Lo < B.Lo;
  });
  std::vector<TLineRange> Merged;
  for (const TLineRange& R : Ranges) {
    if (!Merged.empty() && Merged.back().Line == R.Line && R.Lo <= Merged.back().Hi)
      Merged.back().Hi = std::max(Merged.back().Hi, R.Hi);
    else
      Merged.push_back(R);
  }
  Index(Merged, FHoleStart, FHoles);
}

bool TRowScan::InRanges(const std::vector<TRange>& Ranges, std::size_t Begin, std::size_t End,
                        double X) {
  // The last range starting left of X is the only one that can hold it.
  const auto First = Ranges.begin() + static_cast<std::ptrdiff_t>(Begin);
  const auto Last = Ranges.begin() + static_cast<std::ptrdiff_t>(End);
  const auto It =
      std::lower_bound(First, Last, X, [](const TRange& R, double V) { return R.Lo < V; });
  return It != First && X <= std::prev(It)->Hi;
}

bool TRowScan::Accepts(std::size_t Row, double X) const {
  const std::size_t Line = FLineOf[Row];
  // Points at infinity or undefined: the plain test answers.
  if (Line == kNoLine || !std::isfinite(X))
    return FStroke.AcceptsLampCentre({X, FRowY[Row]});
  return InRanges(FMain, FMainStart[Line], FMainStart[Line + 1], X) &&
         !InRanges(FHoles, FHoleStart[Line], FHoleStart[Line + 1], X);
}

}  // namespace lumidot
