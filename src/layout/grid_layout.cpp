// The lattice layout of one stroke and of all strokes of a character.
#include "layout/grid_layout.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

#include "document/layout_parameters.h"
#include "document/limits.h"
#include "document/parameter_limits.h"
#include "document/progress.h"
#include "document/stroke.h"
#include "layout/edge_grid.h"
#include "layout/inflate.h"
#include "layout/row_scan.h"
#include "layout/thin_parts.h"

namespace lumidot {

namespace {

// The stored raster: at most 2^28 pixels (256 MB at a byte a pixel; a
// stroke 16 m square).
constexpr std::int64_t kMaxRasterPixels = std::int64_t{1} << 28;
// Lattice cells examined for one stroke. Each may become a lamp with a drawn
// unit and a tree node (about 1 KB together), so this keeps one stroke below
// about 250 MB; a 3 m character with 10 mm pitches needs a tenth of it.
constexpr std::int64_t kMaxCells = 250'000;

constexpr QRgb kRasterWhite = qRgb(255, 255, 255);
// What the raster holds: stroke pixels black (byte 0), background white.
constexpr QRgb kRasterInk = qRgb(0, 0, 0);
constexpr uchar kRasterBackground = 0xFF;

// Whether the Length bytes from Line are all background, eight at a time.
bool AllBackground(const uchar* Line, std::size_t Length) {
  constexpr std::uint64_t kEight = ~std::uint64_t{0};
  std::size_t i = 0;
  for (; i + 8 <= Length; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, Line + i, 8);
    if (eight != kEight)
      return false;
  }
  for (; i < Length; ++i)
    if (Line[i] != kRasterBackground)
      return false;
  return true;
}

bool Finite(double Value) {
  return std::isfinite(Value) && std::fabs(Value) <= kMaxCoordinate;
}

// The polygon's vertices rounded and moved by (-DX, -DY). Coordinates are
// clamped far outside any raster so a stray vertex cannot overflow int.
QPolygon RasterPolygon(const TPolygon& P, std::int64_t DX, std::int64_t DY) {
  constexpr double kClamp = 4.0 * kMaxCoordinate;
  QPolygon polygon;
  polygon.reserve(P.PointCount());
  for (const TFloatPoint& v : P.FPoints) {
    const double x = std::isnan(v.X) ? 0 : std::clamp(v.X, -kClamp, kClamp);
    const double y = std::isnan(v.Y) ? 0 : std::clamp(v.Y, -kClamp, kClamp);
    const TIntPoint r = RoundPoint({x, y});
    polygon.append(QPoint(static_cast<int>(r.X - DX), static_cast<int>(r.Y - DY)));
  }
  return polygon;
}

// Sizes Raster for a stroke whose raster is Width × Height with the given x
// origin, storing only the rows and columns its rounded vertices (plus a
// margin for the one-pixel pen) can reach: the lamps come out as with the
// whole raster, whose other pixels are all background.
void PrepareRaster(const TStroke& Stroke, QImage& Raster, std::int64_t Width, std::int64_t Height,
                   std::int64_t XOrigin) {
  std::int64_t minX = std::numeric_limits<std::int64_t>::max();
  std::int64_t minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
  std::int64_t maxY = maxX;
  auto take = [&](const TPolygon& P) {
    for (const TFloatPoint& v : P.FPoints) {
      if (!Finite(v.X) || !Finite(v.Y))
        throw std::runtime_error(kTooLargeMessage);
      const TIntPoint r = RoundPoint(v);
      minX = std::min(minX, r.X - XOrigin);
      maxX = std::max(maxX, r.X - XOrigin);
      minY = std::min(minY, r.Y);
      maxY = std::max(maxY, r.Y);
    }
  };
  take(Stroke.FMainOutline);
  for (const auto& hole : Stroke.FHoles)
    take(*hole);

  std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // right, bottom exclusive
  if (minX <= maxX) {
    left = std::max<std::int64_t>(0, minX - 2);
    right = std::min<std::int64_t>(Width, maxX + 3);
    top = std::max<std::int64_t>(0, minY - 2);
    bottom = std::min<std::int64_t>(Height, maxY + 3);
  }
  if (right <= left || bottom <= top) {
    Raster = QImage();
    return;
  }
  const std::int64_t w = right - left;
  const std::int64_t h = bottom - top;
  if (w > kMaxRasterPixels / h)
    throw std::runtime_error(kTooLargeMessage);
  if (Raster.width() != w || Raster.height() != h || Raster.format() != QImage::Format_Grayscale8) {
    Raster = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_Grayscale8);
    if (Raster.isNull())
      throw std::runtime_error(kTooLargeMessage);
  }
  Raster.setOffset(QPoint(static_cast<int>(left), static_cast<int>(top)));
}

}  // namespace

bool CellHasStroke(const QImage& Raster, std::int64_t CX, std::int64_t CY, std::int64_t Across,
                   std::int64_t Down) {
  if (Raster.isNull())
    return false;
  const std::int64_t offX = Raster.offset().x();
  const std::int64_t offY = Raster.offset().y();
  // The block clipped to the stored pixels, in image coordinates, inclusive.
  const std::int64_t x0 = std::max(CX, offX) - offX;
  const std::int64_t x1 = std::min(CX + Across, offX + Raster.width() - 1) - offX;
  const std::int64_t y0 = std::max(CY, offY) - offY;
  const std::int64_t y1 = std::min(CY + Down, offY + Raster.height() - 1) - offY;
  if (x0 > x1 || y0 > y1)
    return false;
  const std::size_t length = static_cast<std::size_t>(x1 - x0 + 1);
  for (std::int64_t y = y0; y <= y1; ++y)
    if (!AllBackground(Raster.constScanLine(static_cast<int>(y)) + x0, length))
      return true;
  return false;
}

void Rasterize(const TStroke& Stroke, QImage& Bitmap, int XOrigin, TEdgePen Pen) {
  if (Bitmap.isNull())
    return;
  Bitmap.fill(kRasterBackground);
  const QColor ink(kRasterInk);
  const QColor background(kRasterWhite);
  const QColor pen = Pen == TEdgePen::Inside ? ink : background;
  QPainter painter(&Bitmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(pen, 1));
  const std::int64_t dx = std::int64_t{XOrigin} + Bitmap.offset().x();
  const std::int64_t dy = Bitmap.offset().y();
  painter.setBrush(ink);
  painter.drawPolygon(RasterPolygon(Stroke.FMainOutline, dx, dy), Qt::OddEvenFill);
  painter.setBrush(background);
  for (const auto& hole : Stroke.FHoles)
    painter.drawPolygon(RasterPolygon(*hole, dx, dy), Qt::OddEvenFill);
}

void PlaceLatticeLamps(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen,
                       QImage& Bitmap, IProgress& Progress, const TLampCells* Lit) {
  const TLattice lattice = TLattice::Of(Parameters);
  const double W = lattice.W;
  const double H = lattice.H;
  const double D = lattice.D;

  const TBoundBox b = Stroke.GetBounds();
  if (!Finite(b.MinX) || !Finite(b.MinY) || !Finite(b.MaxX) || !Finite(b.MaxY))
    throw std::runtime_error(kTooLargeMessage);
  const std::int64_t width = Round(b.MaxX - b.MinX);
  const std::int64_t height = Round(b.MaxY);
  const std::int64_t xOrigin = Round(b.MinX);

  // The examined cells are those of the one lattice of the document: the
  // first column is the lattice column holding the stroke's rounded MinX
  // (its edge in raster columns, so at most 0), the first row the lattice
  // row holding its rounded MinY; so strokes left of or above the origin
  // stay on it. Each edge is its index times the pitch, in document
  // coordinates first, so a whole-millimetre pitch gives whole raster
  // columns and rows.
  const std::int64_t yOrigin = Round(b.MinY);
  const std::int64_t firstColumn = lattice.ColumnOf(static_cast<double>(xOrigin));
  const std::int64_t firstRow = lattice.RowOf(static_cast<double>(yOrigin));
  const auto edgeX = [&](std::int64_t k) {
    return lattice.X(firstColumn + k) - static_cast<double>(xOrigin);
  };
  const auto edgeY = [&](std::int64_t k) { return lattice.Y(firstRow + k); };
  const double lastX = static_cast<double>(width - 2);
  const double lastY = static_cast<double>(height);
  // Before counting one by one: a count beyond the cells allowed is
  // refused whatever rounding would add.
  const double columnsAbout = std::max(0.0, (lastX - edgeX(0)) / W + 1);
  const double rowsAbout = std::max(0.0, (lastY - edgeY(0)) / H + 1);
  if (columnsAbout * rowsAbout > static_cast<double>(kMaxCells) + columnsAbout + rowsAbout + 1)
    throw std::runtime_error(kTooLargeMessage);
  std::int64_t columns = 0;
  while (edgeX(columns) < lastX)
    ++columns;
  std::int64_t rows = 0;
  while (edgeY(rows) < lastY)
    ++rows;
  if (columns > 0 && rows > kMaxCells / columns)
    throw std::runtime_error(kTooLargeMessage);

  PrepareRaster(Stroke, Bitmap, width, height, xOrigin);
  Rasterize(Stroke, Bitmap, static_cast<int>(xOrigin), Pen);

  // An estimate only; the bar need not reach it.
  const double estimate =
      static_cast<double>(Round(width / W)) * static_cast<double>(Round(height / H));
  Progress.SetInnerMax(static_cast<int>(std::clamp(estimate, 0.0, 2147483647.0)));
  Progress.SetInnerPosition(0);

  // The lamp of a cell sits half a gap inside it, unrounded: where the pen
  // and the snap put a lamp of that cell. Its centre is D / 2 further on.
  // The centre test of every cell at once, row by row.
  std::vector<double> centreX, centreY;
  for (std::int64_t i = 0; i < columns; ++i)
    centreX.push_back(lattice.Corner({firstColumn + i, 0}).X + D / 2);
  for (std::int64_t j = 0; j < rows; ++j)
    centreY.push_back(lattice.Corner({0, firstRow + j}).Y + D / 2);
  const std::vector<bool> accepted = AcceptedCentres(Stroke, centreY, centreX);

  // The test block of a cell starts at its lamp's corner, rounded, and is
  // as wide as the cell's rounded edges lie apart: the pitch itself when it
  // is whole, else its neighbours in turn, following the pitch.
  const double inset = (W - D) / 2;
  const double insetY = (H - D) / 2;
  for (std::int64_t i = 0; i < columns; ++i) {
    const double x = edgeX(i);
    const std::int64_t cx = Round(inset + x);
    const std::int64_t across = Round(edgeX(i + 1)) - Round(x);
    for (std::int64_t j = 0; j < rows; ++j) {
      Progress.StepInner();
      const double y = edgeY(j);
      const TLatticeCell cell{firstColumn + i, firstRow + j};
      if (Lit != nullptr && Lit->contains(cell))
        continue;
      const std::int64_t cy = Round(insetY + y);
      const std::int64_t down = Round(edgeY(j + 1)) - Round(y);
      if (CellHasStroke(Bitmap, cx, cy, across, down) &&
          accepted[static_cast<std::size_t>(j) * centreX.size() + static_cast<std::size_t>(i)]) {
        Stroke.AddLamp(lattice.Corner(cell));
      }
    }
  }
}

namespace {

// Tries at laying a stroke's thin-part lamps so the push-out takes them in.
constexpr int kFillAttempts = 3;

// Whether a lamp's circle lies inside the main outline and outside every
// hole, Clearance clear of them (less 1e-6 mm). The outlines' grids are
// built once, so checking every lamp costs what the outlines and the lamps
// hold, not their product.
class TWholeLampCheck {
 public:
  TWholeLampCheck(const TStroke& Stroke, double Radius, double Clearance)
      : FRadius(Radius), FNeed(Radius + Clearance - 1e-6) {
    FGrids.reserve(static_cast<std::size_t>(Stroke.FHoles.Count()) + 1);
    FGrids.emplace_back(Stroke.FMainOutline.FPoints);
    for (const auto& hole : Stroke.FHoles)
      FGrids.emplace_back(hole->FPoints);
  }

  bool Whole(const TLamp& Lamp) const {
    const TFloatPoint c{Lamp.FX + FRadius, Lamp.FY + FRadius};
    for (std::size_t i = 0; i < FGrids.size(); ++i) {
      const TEdgeGrid& grid = FGrids[i];
      // The main outline comes first and holds the lamp; the holes keep out.
      if (grid.Inside(c) != (i == 0))
        return false;
      grid.Near(c.X - FNeed, c.Y - FNeed, c.X + FNeed, c.Y + FNeed, FNear);
      const std::vector<TFloatPoint>& points = grid.Points();
      for (const int e : FNear)
        if (SegmentDistance(c, points[static_cast<std::size_t>(e)],
                            points[static_cast<std::size_t>(e) + 1]) < FNeed)
          return false;
    }
    return true;
  }

 private:
  double FRadius;
  double FNeed;
  std::vector<TEdgeGrid> FGrids;  // the main outline's, then each hole's
  mutable std::vector<int> FNear;
};

}  // namespace

void PushOutStroke(TStroke& Stroke, const TLayoutParameters& Parameters) {
  // One grid of the lamps for all outlines: they do not move meanwhile.
  const TLampGrid grid = LampGridFor(Stroke.FLamps, Parameters);
  std::vector<std::vector<TFloatPoint>> bays, pinched;
  Inflate(Stroke.FMainOutline, &Stroke.FLamps, 0, Parameters, &grid, &bays);
  for (const auto& hole : Stroke.FHoles) {
    Inflate(*hole, &Stroke.FLamps, 0, Parameters, &grid, &pinched);
    bays.insert(bays.end(), std::make_move_iterator(pinched.begin()),
                std::make_move_iterator(pinched.end()));
  }
  for (const auto& bay : bays) {
    TPolygon hole;
    hole.FPoints = bay;
    Stroke.AddSub(hole);
  }
}

void CompleteLayout(TStroke& Stroke, const TLayoutParameters& Parameters, TLampCells* Occupied) {
  const int latticeLamps = Stroke.LampCount();
  const bool fill = Parameters.FFillThinParts && Occupied != nullptr;
  const TLattice lattice = TLattice::Of(Parameters);
  if (fill)
    AddThinPartLamps(Stroke, lattice, *Occupied);
  if (!Parameters.FAutoExpand)
    return;
  // The outlines before the push, for another try.
  std::vector<std::vector<TFloatPoint>> before{Stroke.FMainOutline.FPoints};
  for (const auto& hole : Stroke.FHoles)
    before.push_back(hole->FPoints);
  const int holes = Stroke.FHoles.Count();
  const double radius = Parameters.FRealDiameter / 2;
  const double clearance = Parameters.FUseMargin ? std::max(0.0, Parameters.FMargin) : 0.0;
  TLampCells givenUp;
  for (int attempt = 0;; ++attempt) {
    PushOutStroke(Stroke, Parameters);
    // A thin-part lamp the push could not take in whole (one in a narrow
    // gap between two parts of the stroke, say) is given up, its cell kept
    // free: a whole outline comes first. The dark part gets another cell
    // near it, and the push starts again; after the last try the lamps
    // still cut just go (the outline stays as pushed, whole round the
    // others).
    std::vector<int> cut;
    if (Stroke.LampCount() > latticeLamps) {
      const TWholeLampCheck check(Stroke, radius, clearance);
      for (int i = Stroke.LampCount() - 1; i >= latticeLamps; --i)
        if (!check.Whole(*Stroke.FLamps.Items(i)))
          cut.push_back(i);
    }
    if (cut.empty())
      return;
    for (const int i : cut) {
      const TLamp& lamp = *Stroke.FLamps.Items(i);
      const TLatticeCell cell = lattice.CellOfLamp({lamp.FX, lamp.FY});
      givenUp.insert(cell);
      Occupied->erase(cell);
      Stroke.FLamps.Delete(i);
    }
    if (attempt == kFillAttempts)
      return;
    while (Stroke.FHoles.Count() > holes)
      Stroke.FHoles.Delete(Stroke.FHoles.Count() - 1);
    Stroke.FMainOutline.FPoints = before[0];
    for (int h = 0; h < holes; ++h)
      Stroke.FHoles.Items(h)->FPoints = before[static_cast<std::size_t>(h) + 1];
    for (const auto& lamp : Stroke.FLamps)
      lamp->FTouched = false;
    AddThinPartLamps(Stroke, lattice, *Occupied, &givenUp);
  }
}

namespace {

// The cells of the stroke's lamps join Cells. Taken once the stroke's
// lamps are placed, not one by one, so the lamps lie together in memory
// and the set's nodes after them.
void AddCells(TLampCells& Cells, const TStroke& Stroke, const TLattice& Lattice) {
  for (const auto& lamp : Stroke.FLamps)
    Cells.insert(Lattice.CellOfLamp({lamp->FX, lamp->FY}));
}

}  // namespace

TLampCells LampCellsOf(const TStrokes& Strokes, const TLayoutParameters& Parameters) {
  const TLattice lattice = TLattice::Of(Parameters);
  TLampCells cells;
  for (const auto& stroke : Strokes)
    for (const auto& lamp : stroke->FLamps)
      cells.insert(lattice.CellOfLamp({lamp->FX, lamp->FY}));
  return cells;
}

void LayoutGrid(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen, QImage& Bitmap,
                IProgress& Progress, const TStrokes* Character) {
  const TLattice lattice = TLattice::Of(Parameters);
  // The cells lit already: by the other strokes of the character, and by
  // any lamp the stroke has.
  TLampCells cells;
  if (Character != nullptr)
    cells = LampCellsOf(*Character, Parameters);
  for (const auto& lamp : Stroke.FLamps)
    cells.insert(lattice.CellOfLamp({lamp->FX, lamp->FY}));
  PlaceLatticeLamps(Stroke, Parameters, Pen, Bitmap, Progress, &cells);
  AddCells(cells, Stroke, lattice);
  CompleteLayout(Stroke, Parameters, &cells);
}

void LayoutAndDraw(TStrokes& Strokes, const TLayoutParameters& Parameters, TEdgePen Pen,
                   TDrawingBinding& Drawing, QImage& Bitmap, IProgress& Progress) {
  // The lattice lamps of every stroke first, each cell lit once, so the
  // thin-part lamps of one stroke keep off the cells of all the others.
  const TLattice lattice = TLattice::Of(Parameters);
  TLampCells cells = LampCellsOf(Strokes, Parameters);
  for (const auto& stroke : Strokes) {
    PlaceLatticeLamps(*stroke, Parameters, Pen, Bitmap, Progress, &cells);
    AddCells(cells, *stroke, lattice);
  }
  for (int i = 0; i < Strokes.Count(); ++i) {
    TStroke& stroke = *Strokes.Items(i);
    const QString k = QString::number(i + 1);
    Progress.AppendStatus(QStringLiteral("--第") + k + QStringLiteral("画"));
    CompleteLayout(stroke, Parameters, &cells);
    Progress.AppendStatus(QStringLiteral("--第") + k + QStringLiteral("画，上图..."));
    Drawing.DrawStroke(stroke, 0, Parameters.FRealDiameter, Progress);
  }
}

}  // namespace lumidot
