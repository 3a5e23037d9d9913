// A grid of lamp centres for the push-out's search around an edge.
#include "layout/lamp_grid.h"

#include <algorithm>
#include <cmath>

namespace lumidot {

namespace {

struct TCentre {
  int Index = 0;
  double X = 0;
  double Y = 0;
};

// The cell of Value on an axis of Count cells from Origin; a position that
// arithmetic cannot place (NaN) falls back to Fallback.
std::size_t CellOf(double Value, double Origin, double Cell, std::size_t Count,
                   std::size_t Fallback) {
  const double C = std::floor((Value - Origin) / Cell);
  if (std::isnan(C))
    return Fallback;
  if (C <= 0)
    return 0;
  if (C >= static_cast<double>(Count - 1))
    return Count - 1;
  return static_cast<std::size_t>(C);
}

}  // namespace

TLampGrid::TLampGrid(const TLamps& Lamps, double Radius, double CellW, double CellH) {
  std::vector<TCentre> Centres;
  Centres.reserve(static_cast<std::size_t>(Lamps.Count()));
  int Index = 0;
  for (const auto& Lamp : Lamps) {
    // The centre exactly as the push-out computes it.
    const TFloatPoint C{Lamp->FX + Radius, -(Lamp->FY + Radius)};
    // A centre that is not finite never lies strictly inside a search box.
    if (std::isfinite(C.X) && std::isfinite(C.Y))
      Centres.push_back({Index, C.X, C.Y});
    ++Index;
  }
  if (Centres.empty())
    return;

  double MaxX = Centres.front().X;
  double MaxY = Centres.front().Y;
  FMinX = MaxX;
  FMinY = MaxY;
  for (const TCentre& C : Centres) {
    FMinX = std::min(FMinX, C.X);
    FMinY = std::min(FMinY, C.Y);
    MaxX = std::max(MaxX, C.X);
    MaxY = std::max(MaxY, C.Y);
  }

  // About a lattice cell per grid cell; sparse lamps get coarser cells, so
  // the grid stays within a few cells per lamp.
  FCellW = std::isfinite(CellW) && CellW > 0 ? CellW : 1;
  FCellH = std::isfinite(CellH) && CellH > 0 ? CellH : 1;
  const double Limit = 4.0 * static_cast<double>(Centres.size()) + 64;
  double Columns = 0;
  double Rows = 0;
  for (int Coarser = 0;; ++Coarser) {
    Columns = std::floor((MaxX - FMinX) / FCellW) + 1;
    Rows = std::floor((MaxY - FMinY) / FCellH) + 1;
    if (Columns * Rows <= Limit)
      break;
    if (Coarser == 2100 || !std::isfinite(Columns * Rows)) {
      // Spans beyond arithmetic: one cell holds everything.
      Columns = Rows = 1;
      FCellW = FCellH = HUGE_VAL;
      break;
    }
    FCellW *= 2;
    FCellH *= 2;
  }
  FColumns = static_cast<std::size_t>(Columns);
  FRows = static_cast<std::size_t>(Rows);

  // Counting sort into the cells; a stable pass keeps list order per cell.
  std::vector<std::size_t> CellIndex(Centres.size());
  FStart.assign(FColumns * FRows + 1, 0);
  for (std::size_t I = 0; I < Centres.size(); ++I) {
    const std::size_t Col = CellOf(Centres[I].X, FMinX, FCellW, FColumns, 0);
    const std::size_t Row = CellOf(Centres[I].Y, FMinY, FCellH, FRows, 0);
    CellIndex[I] = Row * FColumns + Col;
    ++FStart[CellIndex[I] + 1];
  }
  for (std::size_t K = 1; K < FStart.size(); ++K)
    FStart[K] += FStart[K - 1];
  FLamps.resize(Centres.size());
  std::vector<std::size_t> Next(FStart.begin(), FStart.end() - 1);
  for (std::size_t I = 0; I < Centres.size(); ++I)
    FLamps[Next[CellIndex[I]]++] = Centres[I].Index;
}

bool TLampGrid::Span(double Lo, double Hi, double Origin, double Cell, std::size_t Count,
                     std::size_t& First, std::size_t& Last) const {
  // No value lies strictly between NaN and anything, nor in an empty range.
  if (!(Lo < Hi))
    return false;
  // A centre C with Lo < C < Hi has a cell between these two: the cell
  // arithmetic is monotonic.
  First = CellOf(Lo, Origin, Cell, Count, 0);
  Last = CellOf(Hi, Origin, Cell, Count, Count - 1);
  return First <= Last;
}

void TLampGrid::Near(double MinX, double MaxX, double MinY, double MaxY,
                     std::vector<int>& Out) const {
  Out.clear();
  if (FColumns == 0)
    return;
  std::size_t Col0 = 0, Col1 = 0, Row0 = 0, Row1 = 0;
  if (!Span(MinX, MaxX, FMinX, FCellW, FColumns, Col0, Col1) ||
      !Span(MinY, MaxY, FMinY, FCellH, FRows, Row0, Row1))
    return;
  for (std::size_t Row = Row0; Row <= Row1; ++Row) {
    // The cells of one grid row side by side are one run of the list.
    const std::size_t From = FStart[Row * FColumns + Col0];
    const std::size_t To = FStart[Row * FColumns + Col1 + 1];
    Out.insert(Out.end(), FLamps.begin() + static_cast<std::ptrdiff_t>(From),
               FLamps.begin() + static_cast<std::ptrdiff_t>(To));
  }
  std::sort(Out.begin(), Out.end());
}

}  // namespace lumidot
