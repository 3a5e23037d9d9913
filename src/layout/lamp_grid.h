// A grid of a stroke's lamps by their centres in the push-out's working
// frame (y up), so the lamps near one outline edge are found without
// looking at all of them.
#pragma once

#include <cstddef>
#include <vector>

#include "document/lamp.h"

namespace lumidot {

class TLampGrid {
 public:
  // Indexes Lamps as they are now: centre (FX + Radius, -(FY + Radius)),
  // cells of about CellW × CellH (made coarser when the lamps are sparse, so
  // the grid never has many more cells than lamps). The list must not gain,
  // lose or move lamps while the grid is in use.
  TLampGrid(const TLamps& Lamps, double Radius, double CellW, double CellH);

  // Replaces Out by the list indices, increasing, of every lamp whose centre
  // may lie strictly inside (MinX, MaxX) × (MinY, MaxY), and perhaps a few
  // more near it: the caller makes the exact test.
  void Near(double MinX, double MaxX, double MinY, double MaxY, std::vector<int>& Out) const;

 private:
  // The cell range covering [Lo, Hi] on one axis; false when it is empty.
  bool Span(double Lo, double Hi, double Origin, double Cell, std::size_t Count, std::size_t& First,
            std::size_t& Last) const;

  double FMinX = 0;
  double FMinY = 0;
  double FCellW = 1;
  double FCellH = 1;
  std::size_t FColumns = 0;  // 0: no lamp with a finite centre
  std::size_t FRows = 0;
  // The lamps of cell (c, r) are FLamps[FStart[k] .. FStart[k + 1]) with
  // k = r * FColumns + c, in list order.
  std::vector<std::size_t> FStart;
  std::vector<int> FLamps;
};

}  // namespace lumidot
