// Counting a document's items against its memory budget.
#include "document/budget.h"

#include <QString>

#include <cmath>
#include <stdexcept>

#include "document/limits.h"

namespace lumidot {

namespace {

// Estimates how large a document is, in items, and refuses one beyond kMaxDocumentItems.
// StrokeItems, WordItems and DocumentItems add up what exists; MaxLayoutLamps and
// ExpectedLayoutLamps predict the lamps of a layout from its pitches, as an upper figure from the
// bounds and an average from the area. CheckDocumentBudget takes the count as a double and throws
// when it is too large.
std::int64_t OutlineItems(const TPolygon& Outline) {
  return Outline.PointCount() + 1;
}

// Twice the signed area (shoelace); the outline need not be closed.
double TwiceArea(const TPolygon& Outline) {
  const auto& P = Outline.FPoints;
  double Sum = 0;
  for (std::size_t i = 0; i < P.size(); ++i) {
    const TFloatPoint& A = P[i];
    // The modulo joins the last point to the first; if they are equal, that term is 0. A 10 by 10
    // square sums to 200.
    const TFloatPoint& B = P[(i + 1) % P.size()];
    Sum += A.X * B.Y - B.X * A.Y;
  }
  return Sum;
}

bool UsablePitches(double W, double H, double XFactor) {
  return std::isfinite(W) && std::isfinite(H) && W >= 1 && H >= 1 && std::isfinite(XFactor) &&
         XFactor > 0;
}

}  // namespace

std::int64_t StrokeItems(const TStroke& Stroke) {
  // Each lamp counts as two items. A stroke with 4 outline points, 3 lamps, no holes and no design
  // comes to kStrokeOwnItems + 5 + 6.
  std::int64_t Items =
      kStrokeOwnItems + OutlineItems(Stroke.FMainOutline) + 2 * std::int64_t{Stroke.LampCount()};
  for (const auto& Hole : Stroke.FHoles) {
    Items += OutlineItems(*Hole);
  }
  // The design's vertices, as outlines' vertices; it draws no unit.
  if (Stroke.FDesign) {
    Items += static_cast<std::int64_t>(Stroke.FDesign->Main.size());
    for (const auto& Hole : Stroke.FDesign->Holes) {
      Items += static_cast<std::int64_t>(Hole.size());
    }
  }
  return Items;
}

std::int64_t WordItems(const TCharacter& Word) {
  std::int64_t Items = kCharacterOwnItems;
  for (const auto& Stroke : Word.FStrokes) {
    Items += StrokeItems(*Stroke);
  }
  return Items;
}

std::int64_t DocumentItems(const TDocument& Words) {
  std::int64_t Items = 0;
  for (const auto& Word : Words) {
    Items += WordItems(*Word);
  }
  return Items;
}

std::int64_t MaxLayoutLamps(const TStroke& Stroke, double W, double H, double XFactor) {
  if (!UsablePitches(W, H, XFactor) || Stroke.FMainOutline.PointCount() == 0) {
    return 0;
  }
  const TBoundBox B = Stroke.GetBounds();  // as drawn, when it is
  // The extra 2 covers partly filled cells at both edges. Bounds of 100 by 50 with W 10, H 20 and
  // XFactor 1 give 12 columns and 4 rows, so 48.
  const double Columns = std::floor((B.MaxX - B.MinX) * XFactor / W) + 2;
  const double Rows = std::floor((B.MaxY - B.MinY) / H) + 2;
  const double Cells = Columns * Rows;
  // Beyond any budget; the caller refuses it.
  return std::isfinite(Cells) && Cells < 1e15 ? static_cast<std::int64_t>(Cells)
                                              : std::int64_t{1} << 50;
}

double ExpectedLayoutLamps(const TStroke& Stroke, double W, double H, double XFactor) {
  if (!UsablePitches(W, H, XFactor)) {
    return 0;
  }
  // Absolute values, because the sign depends on the direction in which an outline runs.
  double Twice = std::fabs(TwiceArea(Stroke.FMainOutline));
  for (const auto& Hole : Stroke.FHoles) {
    Twice -= std::fabs(TwiceArea(*Hole));
  }
  // Holes larger than the main outline give 0, not a negative count.
  const double Area = Twice > 0 ? Twice / 2 * XFactor : 0;
  return Area / (W * H);
}

void CheckDocumentBudget(double Items) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(Items <= static_cast<double>(kMaxDocumentItems))) {
    throw std::runtime_error(
        QStringLiteral("%1：需要约 %2 项（灯管、顶点与图元），最多 %3 项")
            .arg(QString::fromUtf8(kTooLargeDocument))
            .arg(std::isfinite(Items) ? QString::number(Items, 'f', 0) : QStringLiteral("无穷"))
            .arg(kMaxDocumentItems)
            .toStdString());
  }
}

}  // namespace lumidot
