// The centre test of a stroke's lattice cells, row by row: a sweep down the
// rows keeps the outline edges that reach the current row, finds their
// crossings with the row's centre line once, and answers every cell of the
// row from the sorted crossings. It costs the outlines' edges plus their
// crossings with the rows plus the cells, not cells × vertices × holes, and
// holds one row's crossings at a time.
//
// The answers are those of TStroke::AcceptsLampCentre, bit for bit: along one
// horizontal line TPolygon::IsPointInside does everything but its last
// comparison (crossing x >= point x) independently of the point's x, so
// that work is done here once per edge and row with the same arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/stroke.h"

namespace lumidot {

// Bit Row * ColumnX.size() + Column tells whether
// Stroke.AcceptsLampCentre({ColumnX[Column], RowY[Row]}) holds: the point
// lies inside the main outline and inside none of the holes. Rows and
// columns may come in any order and may repeat.
std::vector<bool> AcceptedCentres(const TStroke& Stroke, const std::vector<double>& RowY,
                                  const std::vector<double>& ColumnX);

// The same test for the points whose byte of Skip (as laid out above) is 0:
// byte Row * ColumnX.size() + Column is 1 where such a point is accepted, 0
// where it is not or was skipped.
std::vector<std::uint8_t> AcceptedCentresExcept(const TStroke& Stroke,
                                                const std::vector<double>& RowY,
                                                const std::vector<double>& ColumnX,
                                                const std::vector<std::uint8_t>& Skip);

}  // namespace lumidot
