// Drawing the lattice grid once and keeping it in step with the document.
#include "layout/lattice_grid.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

#include "document/limits.h"
#include "layout/grid_layout.h"
#include "layout/manual_edit.h"
#include "layout/render.h"

namespace lumidot {

namespace {

// Where New puts the first character's box, and so where the grid's
// columns start to count.
constexpr double kFirstBoxLeft = 20;

// Each grid line is a unit on the sheet; more than this many either way
// would only exhaust memory.
constexpr double kMaxGridLines = 200000;

int LineCount(double Exact) {
  if (!(std::fabs(Exact) <= kMaxGridLines))
    throw std::runtime_error(kTooLargeMessage);
  return static_cast<int>(std::max<std::int64_t>(0, Round(Exact)));
}

}  // namespace

TGridSize TLatticeGrid::SizeFor(const TDocument& Words, const TLayoutParameters& Hole) {
  if (Words.Count() == 0)
    return {};
  double Right = -kMaxCoordinate;
  // One row of boxes is one box high; further rows reach down to the
  // lowest box.
  double Bottom = Hole.FWordHeight;
  for (const auto& Word : Words) {
    Right = std::max(Right, Word->FRealBound.Left + Word->FRealBound.Width);
    Bottom = std::max(Bottom, Word->FRealBound.Top + Word->FRealBound.Height);
  }
  TGridSize Size;
  try {
    Size.Lattice = TLattice::Of(Hole);
  } catch (const std::runtime_error&) {
    return {};
  }
  Size.Columns = LineCount(std::max(0.0, Right - kFirstBoxLeft) / Size.Lattice.W);
  Size.Rows = LineCount((0.2 * Hole.FWordHeight + Bottom) / Size.Lattice.H);
  if (Size.Columns == 0 || Size.Rows == 0)
    return {};
  return Size;
}

void TLatticeGrid::Forget(ISheet& Sheet) {
  Sheet.DeleteUnits(FColumns);
  Sheet.DeleteUnits(FRows);
  FColumns.clear();
  FRows.clear();
  FShownColumns = 0;
  FRowsShown = false;
  FSize = {};
}

void TLatticeGrid::Update(ISheet& Sheet, const TDocument& Words, const TLayoutParameters& Hole) {
  // Cleared with the sheet (a New): the lines are off it, and come back
  // under their own names when wanted again, as after an undo.
  const auto Gone = [&Sheet](const IUnitPtr& Line) { return !IsOnSheet(Sheet, Line); };
  if (FShownColumns > 0 &&
      (Gone(FColumns.front()) || Gone(FColumns[static_cast<std::size_t>(FShownColumns) - 1])))
    FShownColumns = 0;
  if (FRowsShown && !FRows.empty() && (Gone(FRows.front()) || Gone(FRows.back())))
    FRowsShown = false;

  TGridSize Want = SizeFor(Words, Hole);
  if (Want.Lattice.W != FSize.Lattice.W || Want.Lattice.H != FSize.Lattice.H ||
      Want.Rows != FSize.Rows) {
    // Another lattice: none of the lines fits.
    Forget(Sheet);
    FSize = Want;
  }
  const TLattice& Lattice = Want.Lattice;

  // The columns: surplus ones leave the sheet, missing ones come back or
  // are drawn; each keeps its place on the lattice.
  if (FShownColumns > Want.Columns) {
    Sheet.DeleteUnits(std::span<const IUnitPtr>(FColumns).subspan(
        static_cast<std::size_t>(Want.Columns),
        static_cast<std::size_t>(FShownColumns - Want.Columns)));
  } else if (FShownColumns < Want.Columns) {
    const int Kept = std::min(Want.Columns, static_cast<int>(FColumns.size()));
    if (FShownColumns < Kept) {
      Sheet.RestoreUnits(
          std::vector<IUnitPtr>(FColumns.begin() + FShownColumns, FColumns.begin() + Kept));
    }
    for (int m = static_cast<int>(FColumns.size()); m < Want.Columns; ++m)
      FColumns.push_back(
          AddGridLine(Sheet, Lattice.X(m), 0, Lattice.X(m), Lattice.Y(Want.Rows), kGridOwnerTag));
  }
  FShownColumns = Want.Columns;

  // The rows reach the last column: the same lines, lengthened or
  // shortened.
  const double Long = Lattice.X(Want.Columns);
  if (Want.Columns == 0) {
    if (FRowsShown)
      Sheet.DeleteUnits(FRows);
    FRowsShown = false;
  } else {
    if (!FRowsShown)
      Sheet.RestoreUnits(FRows);
    for (int l = static_cast<int>(FRows.size()); l < Want.Rows; ++l)
      FRows.push_back(AddGridLine(Sheet, 0, Lattice.Y(l), Long, Lattice.Y(l), kGridOwnerTag));
    for (const IUnitPtr& Row : FRows) {
      if (Row->GetProperty("Points[1].x") != Long) {
        Row->SetProperty("Points[1].x", Long);
        Row->Update();
      }
    }
    FRowsShown = true;
  }
  FSize.Columns = Want.Columns;
}

}  // namespace lumidot
