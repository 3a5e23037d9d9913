// The centre test of a stroke's lattice cells, row by row: for each lattice
// row the crossings of the main outline and of every hole with the row's
// centre line are found once, and each cell of the row is answered by a
// binary search. Building costs the outlines' edges plus their crossings
// with the rows; a cell costs a logarithm, not the outlines' vertices.
//
// The answers are those of TBH::AcceptsLampCentre, bit for bit: along one
// horizontal line TPolygon::IsPointInside does everything but its last
// comparison (crossing x >= point x) independently of the point's x, so
// that work is done here once per edge and row with the same arithmetic.
#pragma once

#include <cstddef>
#include <vector>

#include "document/bh.h"

namespace lumidot {

class TRowScan {
 public:
  // RowY[r] is the y of row r's centre line, in any order. The stroke's
  // outlines must not change while the scan is in use.
  TRowScan(const TBH& Stroke, const std::vector<double>& RowY);

  // Stroke.AcceptsLampCentre({X, RowY[Row]}): inside the main outline and
  // inside none of the holes.
  bool Accepts(std::size_t Row, double X) const;

 private:
  // The points x of one row inside a polygon or a union of holes: a sorted
  // list of disjoint ranges (Lo, Hi], Lo excluded, Hi included.
  struct TRange {
    double Lo = 0;
    double Hi = 0;
  };
  static bool InRanges(const std::vector<TRange>& Ranges, std::size_t Begin, std::size_t End,
                       double X);

  const TBH& FStroke;
  std::vector<double> FRowY;
  // Row r's distinct line: FLineOf[r]; lines are the distinct finite row
  // values in increasing order. A row whose y is not finite has no line
  // (kNoLine) and is answered by the plain test.
  std::vector<std::size_t> FLineOf;
  std::vector<double> FLineY;
  // Ranges of line l: [FMainStart[l], FMainStart[l + 1]) in FMain, and the
  // same for the union of the holes.
  std::vector<std::size_t> FMainStart;
  std::vector<TRange> FMain;
  std::vector<std::size_t> FHoleStart;
  std::vector<TRange> FHoles;
};

}  // namespace lumidot
