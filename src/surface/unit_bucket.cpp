// TUnitBucket and TMovePreview: painting and hit testing of units, and the
// bookkeeping of which bucket holds which unit.
#include "surface/unit_bucket.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "files/unit_look.h"
#include "surface/line_unit.h"
#include "surface/sheet.h"
#include "surface/unit.h"

namespace lumidot {

namespace {

// Paints and hit-tests units, and keeps the link between a unit and the bucket that holds it.
// Buckets and the move preview share one painting routine, and a unit's FDragged flag decides
// which of the two shows it. Each unit stores its bucket and its index there, so both must change
// together with the bucket's list. Bounds are built from padded boxes, and the same boxes decide
// what is repainted.
constexpr double kBoundsPad = 0.5;
// Lamps smaller than this many pixels are drawn as dots.
constexpr double kDotPixels = 4;

// T is the foot of the perpendicular as a fraction of AB, clamped to the segment. For A (0,0), B
// (10,0) and P (13,4), T is 1.3, clamped to 1, and the distance to B is 5. If A and B coincide, T
// stays 0 and the distance to A counts.
double SegmentDistance(const QPointF& P, const QPointF& A, const QPointF& B) {
  const double DX = B.x() - A.x(), DY = B.y() - A.y();
  const double Length2 = DX * DX + DY * DY;
  double T = 0;
  if (Length2 > 0) {
    T = std::clamp(((P.x() - A.x()) * DX + (P.y() - A.y()) * DY) / Length2, 0.0, 1.0);
  }
  return std::hypot(P.x() - (A.x() + T * DX), P.y() - (A.y() + T * DY));
}

QPointF ToQPoint(const TFloatPoint& P) {
  return QPointF(P.X, P.Y);
}

// The pens and brushes, made once: painting a hundred thousand lamps must
// not build a pen for each.
struct TLooks {
  QPen Lamp = LampPen();
  QBrush LampFill = LampBrush();
  QPen Selected = SelectedPen();
  QBrush SelectedFill = SelectedLampBrush();
  QColor LampDot = LampPen().color();
  QColor SelectedDot = SelectedPen().color();
};

const TLooks& Looks() {
  static const TLooks Result;
  return Result;
}

// Paints the units of List that are not dragged and reach into Exposed.
template <class TList, class TGet>
void PaintUnits(QPainter& Painter, const QStyleOptionGraphicsItem* Option, const TList& List,
                TGet Get, bool Dragged) {
  const double Lod = QStyleOptionGraphicsItem::levelOfDetailFromTransform(Painter.worldTransform());
  const QRectF Exposed = Option != nullptr ? Option->exposedRect : QRectF();
  for (const auto& Entry : List) {
    const TUnit& Unit = Get(Entry);
    // Buckets ask for false and the preview for true, so a unit is never painted by both. The
    // preview shares ownership of its units, so it can still hold one that has left the sheet;
    // that one is skipped.
    if (Unit.FDragged != Dragged || !Unit.OnSheet()) {
      continue;
    }
    // An empty Exposed means no culling.
    if (!Exposed.isEmpty() && !PaintBox(Unit).intersects(Exposed)) {
      continue;
    }
    PaintUnit(Painter, Unit, Lod);
  }
}

}  // namespace

// The pad also gives a level or upright line an area: from (0,5) to (10,5) the box is 10 x 0 and
// becomes 11 x 1. Without it QRectF::intersects would reject such a line.
QRectF PaintBox(const TUnit& Unit) {
  return Unit.Box().normalized().adjusted(-kBoundsPad, -kBoundsPad, kBoundsPad, kBoundsPad);
}

void PaintUnit(QPainter& Painter, const TUnit& Unit, double Lod) {
  const TLooks& Look = Looks();
  const bool Selected = Unit.FSelected;
  if (Unit.IsCircle()) {
    const QRectF Box = Unit.Box().normalized();
    // Lod is pixels per mm here: a 5 mm lamp at 0.5 measures 2.5 pixels and becomes a dot, at 1 it
    // measures 5 and is drawn as an ellipse.
    if (std::max(Box.width(), Box.height()) * Lod < kDotPixels) {
      // Zoomed far out a lamp is a dot; a filled square looks the same and
      // spares flattening tens of thousands of ellipses on every paint.
      Painter.fillRect(Box, Selected ? Look.SelectedDot : Look.LampDot);
      return;
    }
    Painter.setPen(Selected ? Look.Selected : Look.Lamp);
    Painter.setBrush(Selected ? Look.SelectedFill : Look.LampFill);
    Painter.drawEllipse(Box);
    return;
  }
  const auto& Line = static_cast<const TLineUnit&>(Unit);
  const auto& Points = Line.Points();
  if (Points.empty()) {
    return;
  }
  // A unit off the sheet has no sheet to ask and keeps its own colour.
  const TColor Color =
      Unit.FSheet != nullptr ? Unit.FSheet->ShownLineColor(Line.LineColor()) : Line.LineColor();
  Painter.setPen(Selected ? Look.Selected : LinePen(Color, Line.LineKind()));
  // One buffer for every polyline painted: outlines can hold thousands of
  // points.
  static std::vector<QPointF> Buffer;
  // The static buffer keeps its capacity between calls, which also means that painting must stay
  // on one thread.
  Buffer.resize(Points.size());
  std::transform(Points.begin(), Points.end(), Buffer.begin(), ToQPoint);
  if (Buffer.size() == 1) {
    Painter.drawPoint(Buffer.front());
  } else {
    Painter.drawPolyline(Buffer.data(), static_cast<int>(Buffer.size()));
  }
}

// A lamp is hit inside its ellipse with both radii grown by Tolerance: 10 mm wide with a tolerance
// of 1, it reaches 6 mm from its centre. A line is hit near any of its segments, and one without
// points never is.
bool HitUnit(const TUnit& Unit, const QPointF& P, double Tolerance) {
  if (Unit.IsCircle()) {
    const QRectF Box = Unit.Box().normalized();
    const double RX = Box.width() / 2 + Tolerance;
    const double RY = Box.height() / 2 + Tolerance;
    const double NX = (P.x() - Box.center().x()) / RX;
    const double NY = (P.y() - Box.center().y()) / RY;
    return NX * NX + NY * NY <= 1;
  }
  const auto& Points = static_cast<const TLineUnit&>(Unit).Points();
  if (Points.size() == 1) {
    return std::hypot(P.x() - Points[0].X, P.y() - Points[0].Y) <= Tolerance;
  }
  for (std::size_t I = 1; I < Points.size(); ++I) {
    if (SegmentDistance(P, ToQPoint(Points[I - 1]), ToQPoint(Points[I])) <= Tolerance) {
      return true;
    }
  }
  return false;
}

TUnitBucket::TUnitBucket(std::uint64_t Key, TLayer Layer) : FKey(Key) {
  setZValue(Layer);
  // Without this flag Qt fills exposedRect with the whole bounding rectangle, and the culling in
  // PaintUnits would gain nothing.
  setFlag(ItemUsesExtendedStyleOption);
}

void TUnitBucket::Add(TUnit& Unit) {
  Unit.FBucket = this;
  Unit.FBucketSlot = FUnits.size();
  FUnits.push_back(&Unit);
  Cover(Unit);
}

// Unit must be in this bucket. The last unit fills the gap, so removal costs the same at any size:
// taking A from A, B, C moves C to slot 0. The bounds shrink only once the bucket is empty.
void TUnitBucket::Remove(TUnit& Unit) {
  Repaint(Unit);
  TUnit* Last = FUnits.back();
  FUnits[Unit.FBucketSlot] = Last;
  Last->FBucketSlot = Unit.FBucketSlot;
  FUnits.pop_back();
  Unit.FBucket = nullptr;
  if (FUnits.empty()) {
    prepareGeometryChange();
    FBounds = QRectF();
  }
}

void TUnitBucket::Cover(const TUnit& Unit) {
  const QRectF Box = PaintBox(Unit);
  if (!FBounds.contains(Box)) {
    // Qt needs this call before the bounds change, or the scene's index goes stale.
    prepareGeometryChange();
    FBounds = FBounds.isNull() ? Box : FBounds.united(Box);
  }
  update(Box);
}

void TUnitBucket::Repaint(const TUnit& Unit) {
  update(PaintBox(Unit));
}

void TUnitBucket::paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option,
                        QWidget* /*Widget*/) {
  PaintUnits(
      *Painter, Option, FUnits, [](const TUnit* U) -> const TUnit& { return *U; }, false);
}

// The buckets keep the dragged units in their lists; the flag hides them there, and the repaint
// clears their old image.
TMovePreview::TMovePreview(std::vector<std::shared_ptr<TUnit>> Units) : FUnits(std::move(Units)) {
  setZValue(TUnitBucket::kLamps + 1);
  setFlag(ItemUsesExtendedStyleOption);
  for (const auto& Unit : FUnits) {
    FBounds = FBounds.isNull() ? PaintBox(*Unit) : FBounds.united(PaintBox(*Unit));
    Unit->FDragged = true;
    if (Unit->FBucket != nullptr) {
      Unit->FBucket->Repaint(*Unit);
    }
  }
}

TMovePreview::~TMovePreview() {
  for (const auto& Unit : FUnits) {
    Unit->FDragged = false;
    // A unit taken off the sheet during the drag has no bucket left to repaint.
    if (Unit->FBucket != nullptr) {
      Unit->FBucket->Repaint(*Unit);
    }
  }
}

void TMovePreview::paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option,
                         QWidget* /*Widget*/) {
  PaintUnits(
      *Painter, Option, FUnits, [](const std::shared_ptr<TUnit>& U) -> const TUnit& { return *U; },
      true);
}

}  // namespace lumidot
