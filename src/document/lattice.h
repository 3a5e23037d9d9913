// The one lamp lattice of a document, shared by the layout, the thin-part
// lamps, the grid lines, the snap, the wiring and the workbook: cells one
// pitch wide and high (the lamp diameter plus the horizontal or vertical
// gap, as typed), cell corners at whole multiples of the pitches from the
// sheet's origin. A lamp sits half a gap inside its cell, so it is centred
// in it.
//
// Cell edges are computed as k · pitch, never by adding pitches one after
// another, so no rounding error gathers along a row: the lamp of column
// 1000 at a pitch of 3.4 mm lies within a hair of 3400 mm. For a
// whole-millimetre pitch every edge is an exact integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "document/layout_parameters.h"
#include "geometry/point.h"

namespace lumidot {

// A lattice cell by column and row.
struct TLatticeCell {
  std::int64_t Column = 0;
  std::int64_t Row = 0;
  friend auto operator<=>(const TLatticeCell&, const TLatticeCell&) = default;
};

struct TLatticeCellHash {
  std::size_t operator()(const TLatticeCell& Cell) const {
    return std::hash<std::int64_t>()(Cell.Column * 1000003 + Cell.Row);
  }
};

// Column and row indices are held within ±2^40: far beyond any sheet, and
// their products with a pitch stay exact for whole-millimetre pitches.
inline constexpr std::int64_t kMaxLatticeIndex = std::int64_t{1} << 40;

struct TLattice {
  double W = 1;     // the pitch across (FRealWidth)
  double H = 1;     // the pitch down (FRealHeight)
  double D = 0;     // the lamp diameter
  double GapH = 0;  // the gaps (FRealInterH, FRealInterV): a lamp's corner
  double GapV = 0;  // lies half of them inside its cell

  // The lattice of Parameters. Throws std::runtime_error with a message for
  // the user for a pitch below 1 mm ("灯管中心距不能小于1毫米"), a pitch below
  // the diameter ("灯管中心距不能小于灯管直径": lamps would overlap) and a
  // pitch, gap or diameter that is no number or lies beyond 100 km.
  static TLattice Of(const TLayoutParameters& Parameters);

  // The left edge of a column and the top edge of a row: Column · W,
  // Row · H.
  double X(std::int64_t Column) const { return static_cast<double>(Column) * W; }
  double Y(std::int64_t Row) const { return static_cast<double>(Row) * H; }

  // The column whose cell holds x (X(k) <= x < X(k + 1)), likewise the row;
  // a value that is no number counts as the lowest.
  std::int64_t ColumnOf(double Position) const;
  std::int64_t RowOf(double Position) const;
  TLatticeCell CellOf(const TFloatPoint& P) const { return {ColumnOf(P.X), RowOf(P.Y)}; }

  // The corner of the square of a cell's lamp (half a gap inside the
  // cell), and its centre.
  TFloatPoint Corner(const TLatticeCell& Cell) const {
    return {X(Cell.Column) + GapH / 2, Y(Cell.Row) + GapV / 2};
  }
  TFloatPoint Centre(const TLatticeCell& Cell) const {
    const TFloatPoint C = Corner(Cell);
    return {C.X + D / 2, C.Y + D / 2};
  }
  // The cell of a lamp whose square has its corner at Corner: the cell
  // holding its centre (for a lamp off the lattice, the cell it is nearest
  // to being centred in).
  TLatticeCell CellOfLamp(const TFloatPoint& LampCorner) const {
    return CellOf({LampCorner.X + D / 2, LampCorner.Y + D / 2});
  }

  // Where a square's corner at Position goes when snapped to the lattice:
  // the corner of the lamp of the column (row) holding Position. A position
  // already snapped stays, since half a gap is less than a pitch.
  double SnapLeft(double Position) const { return X(ColumnOf(Position)) + GapH / 2; }
  double SnapTop(double Position) const { return Y(RowOf(Position)) + GapV / 2; }

  friend bool operator==(const TLattice&, const TLattice&) = default;
};

}  // namespace lumidot
