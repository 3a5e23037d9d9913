// The edge grid: every edge is listed in the cells its box covers; the cells
// are about as many as the edges, made coarser when long edges would list
// themselves in too many.
#include "layout/edge_grid.h"

#include <algorithm>
#include <cmath>

namespace lumidot {

namespace {

// Shared by the box test and the end distances in SegmentsMeet: a smaller margin in the box test
// would drop pairs the end test still counts as touching.
constexpr double kTouch = 1e-9;

bool Finite(const TFloatPoint& P) {
  return std::isfinite(P.X) && std::isfinite(P.Y);
}

// Twice the signed area of triangle ABC; the sign tells on which side of the line AB the point C
// lies, and 0 means on it. A (0, 0), B (2, 0), C (1, 3) give 2 * 3 - 0 * 1 = 6.
double Cross(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C) {
  return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

int Sign(double V) {
  return (V > 0) - (V < 0);
}

}  // namespace

double SegmentDistance(const TFloatPoint& P, const TFloatPoint& A, const TFloatPoint& B) {
  const double DX = B.X - A.X;
  const double DY = B.Y - A.Y;
  const double Length2 = DX * DX + DY * DY;
  // A segment of zero length has no direction, so T = 0 measures to A instead of dividing by zero.
  double T = Length2 == 0 ? 0 : ((P.X - A.X) * DX + (P.Y - A.Y) * DY) / Length2;
  T = std::clamp(T, 0.0, 1.0);
  return std::hypot(P.X - (A.X + T * DX), P.Y - (A.Y + T * DY));
}

bool SegmentsMeet(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C,
                  const TFloatPoint& D, TFloatPoint* Meet) {
  // Segments whose boxes lie farther apart than the touch distance can
  // neither cross nor touch: most pairs a grid cell offers end here.
  if (std::max(C.X, D.X) < std::min(A.X, B.X) - kTouch ||
      std::min(C.X, D.X) > std::max(A.X, B.X) + kTouch ||
      std::max(C.Y, D.Y) < std::min(A.Y, B.Y) - kTouch ||
      std::min(C.Y, D.Y) > std::max(A.Y, B.Y) + kTouch)
    return false;
  const int s1 = Sign(Cross(A, B, C)), s2 = Sign(Cross(A, B, D));
  const int s3 = Sign(Cross(C, D, A)), s4 = Sign(Cross(C, D, B));
  // Both products must be strictly negative: each segment has its ends on opposite sides of the
  // other's line. An end on the line gives 0, so touching and collinear segments are left to the
  // end distances below.
  if (s1 * s2 < 0 && s3 * s4 < 0) {
    if (Meet) {
      // Where the lines cross, as a fraction along AB.
      const double c = Cross(A, B, C), d = Cross(A, B, D);
      // t runs from C (0) to D (1): c = 6 and d = -2 give 6 / 8 = 0.75. The signs differ here, so
      // c - d cannot be zero.
      const double t = c / (c - d);
      *Meet = {C.X + t * (D.X - C.X), C.Y + t * (D.Y - C.Y)};
    }
    return true;
  }
  // The order matches distances; when several ends touch, as with overlapping collinear segments,
  // the first in this order becomes Meet.
  const TFloatPoint* ends[] = {&C, &D, &A, &B};
  const double distances[] = {SegmentDistance(C, A, B), SegmentDistance(D, A, B),
                              SegmentDistance(A, C, D), SegmentDistance(B, C, D)};
  for (int k = 0; k < 4; ++k)
    if (distances[k] <= kTouch) {
      if (Meet)
        *Meet = *ends[k];
      return true;
    }
  return false;
}

TEdgeGrid::TEdgeGrid(const std::vector<TFloatPoint>& Points) : FPoints(Points) {
  FEdgeCount = Points.size() < 2 ? 0 : Points.size() - 1;
  // An empty span, first above last, so an edge skipped below is listed in no cell.
  FSpans.assign(FEdgeCount, TSpan{1, 0, 1, 0});
  FSeen.assign(FEdgeCount, 0);
  bool any = false;
  for (std::size_t i = 0; i < FEdgeCount; ++i) {
    const TFloatPoint& a = Points[i];
    const TFloatPoint& b = Points[i + 1];
    if (!Finite(a) || !Finite(b))
      continue;
    // The first finite edge seeds the bounds; starting from the zeros in the fields would stretch
    // the box to the origin.
    if (!any) {
      FMinX = FMaxX = a.X;
      FMinY = FMaxY = a.Y;
      any = true;
    }
    FMinX = std::min({FMinX, a.X, b.X});
    FMaxX = std::max({FMaxX, a.X, b.X});
    FMinY = std::min({FMinY, a.Y, b.Y});
    FMaxY = std::max({FMaxY, a.Y, b.Y});
  }
  if (!any)
    return;
  const double n = static_cast<double>(FEdgeCount);
  // The floor keeps FCell above zero when all the points coincide, as Column and Row divide by it.
  const double extent = std::max({FMaxX - FMinX, FMaxY - FMinY, 1e-9});
  // 100 edges with an extent of 50 give cells of 5, so at most 11 by 11 of them.
  FCell = extent / std::max(1.0, std::ceil(std::sqrt(n)));
  for (int coarser = 0;; ++coarser) {
    const double columns = std::floor((FMaxX - FMinX) / FCell) + 1;
    const double rows = std::floor((FMaxY - FMinY) / FCell) + 1;
    double listed = 0;
    // The count is checked as a double before the casts. FColumns and FRows must be set before the
    // spans are filled, because Column and Row clamp to them; a coarser round overwrites both.
    if (columns * rows <= 4 * n + 64) {
      FColumns = static_cast<std::size_t>(columns);
      FRows = static_cast<std::size_t>(rows);
      for (std::size_t i = 0; i < FEdgeCount; ++i) {
        const TFloatPoint& a = Points[i];
        const TFloatPoint& b = Points[i + 1];
        if (!Finite(a) || !Finite(b))
          continue;
        TSpan& s = FSpans[i];
        s.Col0 = Column(std::min(a.X, b.X));
        s.Col1 = Column(std::max(a.X, b.X));
        s.Row0 = Row(std::min(a.Y, b.Y));
        s.Row1 = Row(std::max(a.Y, b.Y));
        listed +=
            static_cast<double>(s.Col1 - s.Col0 + 1) * static_cast<double>(s.Row1 - s.Row0 + 1);
      }
      if (listed <= 16 * n + 1024 || coarser > 60)
        break;
    }
    FCell *= 2;
  }
  // Counts go one place up, so the running sum turns them into starts: cells holding 2, 0 and 3
  // edges give 0, 2, 2, 5.
  FStart.assign(FColumns * FRows + 1, 0);
  for (std::size_t i = 0; i < FEdgeCount; ++i) {
    const TSpan& s = FSpans[i];
    for (std::size_t r = s.Row0; r <= s.Row1 && s.Col0 <= s.Col1; ++r)
      for (std::size_t c = s.Col0; c <= s.Col1; ++c)
        ++FStart[r * FColumns + c + 1];
  }
  for (std::size_t k = 1; k < FStart.size(); ++k)
    FStart[k] += FStart[k - 1];
  FEdges.resize(FStart.back());
  // A write position for each cell, kept apart so FStart stays intact. Edges are written in rising
  // order, so each cell's list is sorted by index.
  std::vector<std::size_t> next(FStart.begin(), FStart.end() - 1);
  for (std::size_t i = 0; i < FEdgeCount; ++i) {
    const TSpan& s = FSpans[i];
    for (std::size_t r = s.Row0; r <= s.Row1 && s.Col0 <= s.Col1; ++r)
      for (std::size_t c = s.Col0; c <= s.Col1; ++c)
        FEdges[next[r * FColumns + c]++] = static_cast<int>(i);
  }
}

std::size_t TEdgeGrid::Column(double X) const {
  const double c = std::floor((X - FMinX) / FCell);
  // Written as a negation so that NaN, like anything left of the grid, lands in column 0.
  if (!(c > 0))
    return 0;
  // The cap at 1e15 comes before the cast, since converting a double too large for the integer
  // type is undefined. Values past the right border fall into the last column.
  return std::min(static_cast<std::size_t>(std::min(c, 1e15)), FColumns - 1);
}

std::size_t TEdgeGrid::Row(double Y) const {
  const double r = std::floor((Y - FMinY) / FCell);
  if (!(r > 0))
    return 0;
  return std::min(static_cast<std::size_t>(std::min(r, 1e15)), FRows - 1);
}

void TEdgeGrid::Near(double MinX, double MinY, double MaxX, double MaxY,
                     std::vector<int>& Out) const {
  Out.clear();
  // The negated comparisons also turn away a box with a NaN bound.
  if (FColumns == 0 || !(MinX <= FMaxX) || !(MaxX >= FMinX) || !(MinY <= FMaxY) || !(MaxY >= FMinY))
    return;
  // Raised before use, so the zeros in FSeen match no query. A new number spares clearing FSeen
  // each time, but this const method writes shared state: calls on one grid must not overlap.
  ++FQuery;
  const std::size_t c0 = Column(MinX), c1 = Column(MaxX);
  const std::size_t r0 = Row(MinY), r1 = Row(MaxY);
  for (std::size_t r = r0; r <= r1; ++r)
    for (std::size_t c = c0; c <= c1; ++c) {
      const std::size_t k = r * FColumns + c;
      for (std::size_t e = FStart[k]; e < FStart[k + 1]; ++e) {
        const int i = FEdges[e];
        if (FSeen[static_cast<std::size_t>(i)] == FQuery)
          continue;
        // Marked before the box test, so an edge that fails it is not tested again in the next
        // cell.
        FSeen[static_cast<std::size_t>(i)] = FQuery;
        const TFloatPoint& a = FPoints[static_cast<std::size_t>(i)];
        const TFloatPoint& b = FPoints[static_cast<std::size_t>(i) + 1];
        if (std::max(a.X, b.X) < MinX || std::min(a.X, b.X) > MaxX || std::max(a.Y, b.Y) < MinY ||
            std::min(a.Y, b.Y) > MaxY)
          continue;
        Out.push_back(i);
      }
    }
}

bool TEdgeGrid::Inside(const TFloatPoint& P) const {
  // There is no test against FMinX: a point left of the grid starts in column 0, and its ray
  // passes the whole outline, an even number of crossings.
  if (FColumns == 0 || !Finite(P) || P.Y < FMinY || P.Y > FMaxY || P.X > FMaxX)
    return false;
  // One row is enough: an edge that crosses the height P.Y has this row within its span.
  const std::size_t r = Row(P.Y);
  bool inside = false;
  for (std::size_t c = Column(P.X); c < FColumns; ++c) {
    const std::size_t k = r * FColumns + c;
    for (std::size_t e = FStart[k]; e < FStart[k + 1]; ++e) {
      const std::size_t i = static_cast<std::size_t>(FEdges[e]);
      const TFloatPoint& a = FPoints[i];
      const TFloatPoint& b = FPoints[i + 1];
      // Counting a vertex level with P as not above makes a ray through a shared vertex count one
      // edge if the outline passes through, and none or two if it turns back. Level edges are
      // skipped, so the division below is never by zero.
      if ((a.Y > P.Y) == (b.Y > P.Y))
        continue;
      const double x = a.X + (P.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
      // Counted once: in the cell where it crosses the ray.
      if (x > P.X && Column(x) == c)
        inside = !inside;
    }
  }
  return inside;
}

std::vector<std::pair<int, int>> TEdgeGrid::MeetingPairs() const {
  std::vector<std::pair<int, int>> pairs;
  const std::size_t n = FEdgeCount;
  for (std::size_t r = 0; r < FRows; ++r)
    for (std::size_t c = 0; c < FColumns; ++c) {
      const std::size_t k = r * FColumns + c;
      for (std::size_t e = FStart[k]; e < FStart[k + 1]; ++e)
        for (std::size_t f = e + 1; f < FStart[k + 1]; ++f) {
          std::size_t i = static_cast<std::size_t>(FEdges[e]);
          std::size_t j = static_cast<std::size_t>(FEdges[f]);
          if (i > j)
            std::swap(i, j);
          // Neighbours share a vertex and would always meet; the first and last edge share the
          // closing one.
          if (j == i + 1 || (i == 0 && j == n - 1))
            continue;
          // Each pair once: in the first cell both boxes cover.
          const TSpan& a = FSpans[i];
          const TSpan& b = FSpans[j];
          // Spans of columns 2 to 5 and 4 to 7, rows 1 to 3 and 0 to 2, are tested only in column
          // 4, row 1. That cell lies in both spans whenever they overlap.
          if (std::max(a.Col0, b.Col0) != c || std::max(a.Row0, b.Row0) != r)
            continue;
          if (SegmentsMeet(FPoints[i], FPoints[i + 1], FPoints[j], FPoints[j + 1]))
            pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    }
  // Pairs are found in cell order, so sorting makes the result independent of the cell size.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace lumidot
