// Drawing the lattice grid once and keeping it in step with the document.
#include "layout/lattice_grid.h"

#include <algorithm>
#include <cmath>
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

IUnitPtr AddLine(ISheet& Sheet, double X1, double Y1, double X2, double Y2) {
  const IUnitPtr unit = Sheet.AddUnit(kLineKind, 0, 0, 0, 0);
  auto line = std::dynamic_pointer_cast<ILine>(unit);
  if (!line)
    throw std::runtime_error("绘图控件没有返回折线");
  line->SetLineKind(0);
  line->SetPointCount(2);
  line->SetProperty("Points[0].x", X1);
  line->SetProperty("Points[1].x", X2);
  line->SetProperty("Points[0].Y", Y1);
  line->SetProperty("Points[1].Y", Y2);
  line->SetLocked(true);
  line->SetLineColor(kSilver);
  line->SetFixed(true);
  line->SetOwnerTag(kGridOwnerTag);
  line->Update();
  return unit;
}

}  // namespace

TGridSize TLatticeGrid::SizeFor(const TDocument& Words, const TLayoutParameters& Hole) {
  if (Words.Count() == 0)
    return {};
  double Right = -kMaxCoordinate;
  for (const auto& Word : Words)
    Right = std::max(Right, Word->FRealBound.Left + Word->FRealBound.Width);
  const double W = Hole.FRealWidth;
  const double H = Hole.FRealHeight;
  if (!(W >= 1) || !(H >= 1) || !std::isfinite(W) || !std::isfinite(H))
    return {};
  TGridSize Size;
  Size.Columns = LineCount(std::max(0.0, Right - kFirstBoxLeft) / W);
  Size.Rows = LineCount((0.2 * Hole.FWordHeight + Hole.FWordHeight) / H);
  Size.Wr = Round(W);
  Size.Hr = Round(H);
  if (Size.Columns == 0 || Size.Rows == 0)
    return {};
  return Size;
}

void TLatticeGrid::Forget() {
  FColumns.clear();
  FRows.clear();
  FSize = {};
}

void TLatticeGrid::Update(ISheet& Sheet, const TDocument& Words, const TLayoutParameters& Hole) {
  // Cleared with the sheet: the lines are gone already.
  const auto Gone = [&Sheet](const std::vector<IUnitPtr>& Lines) {
    return !Lines.empty() && (!IsOnSheet(Sheet, Lines.front()) || !IsOnSheet(Sheet, Lines.back()));
  };
  if (Gone(FColumns) || Gone(FRows))
    Forget();

  const TGridSize Want = SizeFor(Words, Hole);
  if (Want == FSize)
    return;
  const bool SameLattice = Want.Wr == FSize.Wr && Want.Hr == FSize.Hr && Want.Rows == FSize.Rows;
  if (!SameLattice) {
    Sheet.DeleteUnits(FColumns);
    Sheet.DeleteUnits(FRows);
    Forget();
  }
  const double Wr = static_cast<double>(Want.Wr);
  const double Hr = static_cast<double>(Want.Hr);
  const double Long = Want.Columns * Wr;
  const double Tall = Want.Rows * Hr;
  // The rows reach the new last column: drawn anew, few as they are.
  Sheet.DeleteUnits(FRows);
  FRows.clear();
  for (int l = 0; l < Want.Rows; ++l)
    FRows.push_back(AddLine(Sheet, 0, l * Hr, Long, l * Hr));
  if (static_cast<int>(FColumns.size()) > Want.Columns) {
    const std::vector<IUnitPtr> Surplus(FColumns.begin() + Want.Columns, FColumns.end());
    Sheet.DeleteUnits(Surplus);
    FColumns.resize(static_cast<std::size_t>(Want.Columns));
  }
  for (int m = static_cast<int>(FColumns.size()); m < Want.Columns; ++m)
    FColumns.push_back(AddLine(Sheet, m * Wr, 0, m * Wr, Tall));
  FSize = Want;
}

}  // namespace lumidot
