// A uniform grid over the edges of one closed outline, so the push-out can
// find the edges near a lamp, tell on which side of the outline a point
// lies, and find the edges that cross each other, without looking at every
// edge each time.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "geometry/point.h"

namespace lumidot {

class TEdgeGrid {
 public:
  // Points is a closed vertex list (the first vertex repeated last); edge i
  // runs from Points[i] to Points[i + 1]. Edges with a vertex that is not
  // finite are left out. The list must outlive the grid unchanged.
  explicit TEdgeGrid(const std::vector<TFloatPoint>& Points);

  int EdgeCount() const { return static_cast<int>(FEdgeCount); }
  const std::vector<TFloatPoint>& Points() const { return FPoints; }

  // Replaces Out by the edges whose box meets the box (MinX, MinY) ..
  // (MaxX, MaxY), each once, in no particular order.
  void Near(double MinX, double MinY, double MaxX, double MaxY, std::vector<int>& Out) const;

  // Even-odd rule with a ray toward growing x (a vertex level with P counts
  // as lying above it): whether P lies inside the outline.
  bool Inside(const TFloatPoint& P) const;

  // Pairs (I, J), I < J, of edges that are not neighbours and share a point
  // (cross, or come within 1e-9 mm of each other), sorted.
  std::vector<std::pair<int, int>> MeetingPairs() const;

 private:
  struct TSpan {
    std::size_t Col0 = 0, Col1 = 0, Row0 = 0, Row1 = 0;
  };
  std::size_t Column(double X) const;
  std::size_t Row(double Y) const;

  const std::vector<TFloatPoint>& FPoints;
  std::size_t FEdgeCount = 0;
  double FMinX = 0, FMinY = 0, FMaxX = 0, FMaxY = 0;
  double FCell = 1;
  std::size_t FColumns = 0;  // 0: no edge
  std::size_t FRows = 0;
  std::vector<TSpan> FSpans;        // per edge; Col1 < Col0 for a left-out edge
  std::vector<std::size_t> FStart;  // edges of cell k: FEdges[FStart[k] .. FStart[k + 1])
  std::vector<int> FEdges;
  mutable std::vector<std::size_t> FSeen;  // per edge, the query that last listed it
  mutable std::size_t FQuery = 0;
};

// Whether the segments AB and CD share a point, within 1e-9 mm; Meet then
// holds one such point (their crossing, or the end that touches).
bool SegmentsMeet(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C,
                  const TFloatPoint& D, TFloatPoint* Meet = nullptr);

// Distance from P to the segment AB.
double SegmentDistance(const TFloatPoint& P, const TFloatPoint& A, const TFloatPoint& B);

}  // namespace lumidot
