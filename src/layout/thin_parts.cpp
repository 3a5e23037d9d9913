// Thin-part lamps: the stroke sampled on a fine grid, which samples lie
// within reach of a lamp from row runs around every lamp, how far the
// others lie from the stroke's edges, and the dark samples lit widest
// first.
#include "layout/thin_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "geometry/polygon.h"
#include "layout/edge_grid.h"
#include "layout/row_scan.h"

namespace lumidot {

namespace {

// The samples of one stroke's box.
constexpr double kMaxSamples = 4e6;

// Which samples lie within Reach of a lamp: per row, the columns a disk
// covers, marked as a run.
class TCoverage {
 public:
  TCoverage(std::size_t Columns, std::size_t Rows, double X0, double Y0, double Step, double Reach)
      : FColumns(Columns),
        FRows(Rows),
        FX0(X0),
        FY0(Y0),
        FStep(Step),
        FReach(Reach),
        FCovered(Columns * Rows, 0) {}

  // A lamp: its samples marked.
  void Mark(const TFloatPoint& C) {
    Span(C, [this](std::size_t Row, std::size_t First, std::size_t Last) {
      std::fill(FCovered.begin() + static_cast<std::ptrdiff_t>(Row * FColumns + First),
                FCovered.begin() + static_cast<std::ptrdiff_t>(Row * FColumns + Last + 1), 1);
    });
  }

  bool Covered(std::size_t K) const { return FCovered[K] != 0; }
  const std::vector<std::uint8_t>& Samples() const { return FCovered; }

 private:
  template <typename TVisit>
  void Span(const TFloatPoint& C, TVisit Visit) const {
    const double Row0 = std::ceil((C.Y - FReach - FY0) / FStep);
    const double Row1 = std::floor((C.Y + FReach - FY0) / FStep);
    for (double R = std::max(0.0, Row0); R <= Row1 && R < static_cast<double>(FRows); ++R) {
      const double DY = FY0 + R * FStep - C.Y;
      const double Half = std::sqrt(std::max(0.0, FReach * FReach - DY * DY));
      const double First = std::max(0.0, std::ceil((C.X - Half - FX0) / FStep));
      const double Last =
          std::min(static_cast<double>(FColumns) - 1, std::floor((C.X + Half - FX0) / FStep));
      if (First <= Last)
        Visit(static_cast<std::size_t>(R), static_cast<std::size_t>(First),
              static_cast<std::size_t>(Last));
    }
  }

  std::size_t FColumns, FRows;
  double FX0, FY0, FStep, FReach;
  std::vector<std::uint8_t> FCovered;
};

}  // namespace

int AddThinPartLamps(TStroke& Stroke, const TLattice& Lattice, TLampCells& Occupied,
                     const TLampCells* Blocked) {
  const std::vector<TFloatPoint>& Main = Stroke.FMainOutline.FPoints;
  if (Main.size() < 4 || !(Lattice.D > 0) || !(Lattice.W >= 1) || !(Lattice.H >= 1))
    return 0;
  const auto [MinX, MinY, MaxY, MaxX] = BoundsOf(Main);
  if (!std::isfinite(MinX) || !std::isfinite(MaxX) || !std::isfinite(MinY) ||
      !std::isfinite(MaxY) || !(MinX < MaxX) || !(MinY < MaxY))
    return 0;

  const double D = Lattice.D;
  const double Pitch = std::min(Lattice.W, Lattice.H);
  // Samples every sixteenth of a diameter, so a point within a 32nd of it
  // lies on the centre line of any part; coarser for a huge box.
  double Step = D / 16;
  const double Area = (MaxX - MinX + 2 * Step) * (MaxY - MinY + 2 * Step);
  if (Area / (Step * Step) > kMaxSamples)
    Step = std::sqrt(Area / kMaxSamples);
  const double HalfWidth = D / 8;
  // A point of a part wide enough lies within a quarter diameter of the
  // part's centre samples, and sampling costs a step more: within this of a
  // lamp, every point of the part is within 1.5 pitches of it.
  const double Reach = 1.5 * Pitch - HalfWidth - 2 * Step;
  if (!(Reach > 0))
    return 0;

  const double X0 = MinX;
  const double Y0 = MinY;
  const std::size_t Columns = static_cast<std::size_t>((MaxX - MinX) / Step) + 1;
  const std::size_t Rows = static_cast<std::size_t>((MaxY - MinY) / Step) + 1;
  std::vector<double> Xs(Columns), Ys(Rows);
  for (std::size_t C = 0; C < Columns; ++C)
    Xs[C] = X0 + static_cast<double>(C) * Step;
  for (std::size_t R = 0; R < Rows; ++R)
    Ys[R] = Y0 + static_cast<double>(R) * Step;

  // The lamps of the character near the box.
  TCoverage Coverage(Columns, Rows, X0, Y0, Step, Reach);
  const double R = D / 2;
  const auto Centre = [&Lattice](const TLatticeCell& Cell) { return Lattice.Centre(Cell); };
  const auto MarkNear = [&](const TLatticeCell& Cell) {
    const TFloatPoint C = Centre(Cell);
    if (C.X >= MinX - Reach && C.X <= MaxX + Reach && C.Y >= MinY - Reach && C.Y <= MaxY + Reach)
      Coverage.Mark(C);
  };
  // Only the columns of cells that can reach the box, each from the first
  // row that can, when they are fewer than the lamps: a character of many
  // small strokes would walk all its lamps for every stroke.
  const TLatticeCell Low = Lattice.CellOfLamp({MinX - Reach - R, MinY - Reach - R});
  const TLatticeCell High = Lattice.CellOfLamp({MaxX + Reach - R, MaxY + Reach - R});
  if (High.Column - Low.Column + 3 < static_cast<std::int64_t>(Occupied.size())) {
    for (std::int64_t Column = Low.Column - 1; Column <= High.Column + 1; ++Column) {
      for (auto It = Occupied.lower_bound({Column, Low.Row - 1});
           It != Occupied.end() && It->Column == Column && It->Row <= High.Row + 1; ++It)
        MarkNear(*It);
    }
  } else {
    for (const TLatticeCell& Cell : Occupied)
      MarkNear(Cell);
  }
  // The centre test only for the samples no lamp reaches.
  const std::vector<std::uint8_t> Dim = AcceptedCentresExcept(Stroke, Ys, Xs, Coverage.Samples());

  // How far a sample lies from the stroke's edges, up to a pitch: looked up
  // only for the samples no lamp reaches, few but in dark parts.
  std::vector<TEdgeGrid> Edges;
  Edges.reserve(static_cast<std::size_t>(Stroke.FHoles.Count()) + 1);
  Edges.emplace_back(Main);
  for (const auto& Hole : Stroke.FHoles)
    Edges.emplace_back(Hole->FPoints);
  std::vector<int> Near;
  const auto Clearance = [&](const TFloatPoint& P) {
    double Nearest = Pitch;
    for (const TEdgeGrid& Grid : Edges) {
      const std::vector<TFloatPoint>& Points = Grid.Points();
      Grid.Near(P.X - Nearest, P.Y - Nearest, P.X + Nearest, P.Y + Nearest, Near);
      for (const int E : Near)
        Nearest = std::min(Nearest, SegmentDistance(P, Points[static_cast<std::size_t>(E)],
                                                    Points[static_cast<std::size_t>(E) + 1]));
    }
    return Nearest;
  };

  // The dark samples of parts wide enough, widest first, then upper, then
  // left.
  struct TDark {
    double Width;
    std::size_t K;
  };
  std::vector<TDark> Dark;
  // The lattice's centre test finds where a row crosses an edge from the
  // edge's slope and intercept: on a row through the tiny height of a
  // nearly level edge (a flat top or bottom of the stroke) rounding can put
  // that crossing off the edge, leave it uncounted and read the row as
  // inside far beyond the stroke. A dark sample is inside by the edges' own
  // count as well.
  const auto InStroke = [&](const TFloatPoint& P) {
    if (!Edges.front().Inside(P))
      return false;
    return std::none_of(Edges.begin() + 1, Edges.end(),
                        [&](const TEdgeGrid& Hole) { return Hole.Inside(P); });
  };
  for (auto It = std::find(Dim.begin(), Dim.end(), 1); It != Dim.end();
       It = std::find(It + 1, Dim.end(), 1)) {
    const auto K = static_cast<std::size_t>(It - Dim.begin());
    const TFloatPoint P{Xs[K % Columns], Ys[K / Columns]};
    const double Clear = Clearance(P);
    if (Clear >= HalfWidth && InStroke(P))
      Dark.push_back({Clear, K});
  }
  std::sort(Dark.begin(), Dark.end(), [](const TDark& A, const TDark& B) {
    return A.Width != B.Width ? A.Width > B.Width : A.K < B.K;
  });

  int Added = 0;
  for (const TDark& Sample : Dark) {
    if (Coverage.Covered(Sample.K))
      continue;
    const double X = Xs[Sample.K % Columns];
    const double Y = Ys[Sample.K / Columns];
    // The four cells around the sample, nearest first (halves to the upper,
    // then the left cell): the nearest whose centre lies in the stroke and
    // within reach of the sample, so the outline need not reach out for it,
    // else the nearest; never an occupied one. "In the stroke" asks the
    // edge grids, as for the samples: a walk round the whole outline for
    // each cell would cost a stroke of many vertices dearly.
    const std::int64_t Col0 = Lattice.ColumnOf(X - Lattice.W / 2);
    const std::int64_t Row0 = Lattice.RowOf(Y - Lattice.H / 2);
    std::array<TLatticeCell, 4> Around{TLatticeCell{Col0, Row0}, TLatticeCell{Col0 + 1, Row0},
                                       TLatticeCell{Col0, Row0 + 1},
                                       TLatticeCell{Col0 + 1, Row0 + 1}};
    const auto Distance2 = [&](const TLatticeCell& Cell) {
      const TFloatPoint C = Centre(Cell);
      return (C.X - X) * (C.X - X) + (C.Y - Y) * (C.Y - Y);
    };
    std::stable_sort(Around.begin(), Around.end(),
                     [&](const TLatticeCell& A, const TLatticeCell& B) {
                       const double DA = Distance2(A), DB = Distance2(B);
                       if (DA != DB)
                         return DA < DB;
                       return A.Row != B.Row ? A.Row < B.Row : A.Column < B.Column;
                     });
    const auto Free = [&](const TLatticeCell& Cell) {
      return Occupied.count(Cell) == 0 && (Blocked == nullptr || Blocked->count(Cell) == 0);
    };
    std::optional<TLatticeCell> Chosen;
    for (const TLatticeCell& Cell : Around)
      if (Free(Cell) && Distance2(Cell) <= Reach * Reach && InStroke(Centre(Cell))) {
        Chosen = Cell;
        break;
      }
    for (const TLatticeCell& Cell : Around)
      if (!Chosen && Free(Cell))
        Chosen = Cell;
    if (!Chosen)
      continue;
    const TLatticeCell Cell = *Chosen;
    Occupied.insert(Cell);
    Stroke.AddLamp(Lattice.Corner(Cell));
    Coverage.Mark(Centre(Cell));
    ++Added;
  }
  return Added;
}

}  // namespace lumidot
