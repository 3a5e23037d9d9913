// TUnitItem: geometry copy, painting and hit testing of one unit.
#include "surface/unit_item.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "surface/line_unit.h"
#include "surface/unit.h"
#include "surface/unit_look.h"

namespace lumidot {

namespace {

// Half a millimetre around every item: a horizontal or vertical line has an
// empty box, which the scene index would never find.
constexpr double kBoundsPad = 0.5;
// Lamps smaller than this many pixels are drawn as dots.
constexpr double kDotPixels = 4;

double SegmentDistance(const QPointF& P, const QPointF& A, const QPointF& B) {
  const double DX = B.x() - A.x(), DY = B.y() - A.y();
  const double Length2 = DX * DX + DY * DY;
  double T = 0;
  if (Length2 > 0) {
    T = std::clamp(((P.x() - A.x()) * DX + (P.y() - A.y()) * DY) / Length2, 0.0, 1.0);
  }
  return std::hypot(P.x() - (A.x() + T * DX), P.y() - (A.y() + T * DY));
}

}  // namespace

TUnitItem::TUnitItem(TUnit& Unit) : FUnit(&Unit) {
  SyncGeometry();
  SyncLook();
}

void TUnitItem::SyncGeometry() {
  prepareGeometryChange();
  const QRectF Box = FUnit->Box().normalized();
  if (FUnit->IsCircle()) {
    FEllipse = Box;
  } else {
    const auto& Points = static_cast<const TLineUnit*>(FUnit)->Points();
    FPolyline.resize(static_cast<qsizetype>(Points.size()));
    for (std::size_t I = 0; I < Points.size(); ++I) {
      FPolyline[static_cast<qsizetype>(I)] = QPointF(Points[I].X, Points[I].Y);
    }
  }
  FBounds = Box.adjusted(-kBoundsPad, -kBoundsPad, kBoundsPad, kBoundsPad);
}

void TUnitItem::SyncLook() {
  if (!FUnit->IsCircle()) {
    const auto* Line = static_cast<const TLineUnit*>(FUnit);
    FColor = Line->LineColor();
    FLineKind = Line->LineKind();
  }
  // Locked units (grid lines) lie below everything else.
  setZValue(FUnit->FLocked ? -1 : 0);
  update();
}

void TUnitItem::paint(QPainter* Painter, const QStyleOptionGraphicsItem* /*Option*/,
                      QWidget* /*Widget*/) {
  const bool Selected = FUnit->FSelected;
  if (FUnit->IsCircle()) {
    const double Pixels =
        std::max(FEllipse.width(), FEllipse.height()) *
        QStyleOptionGraphicsItem::levelOfDetailFromTransform(Painter->worldTransform());
    if (Pixels < kDotPixels) {
      // Zoomed far out a lamp is a dot; a filled square looks the same and
      // spares flattening tens of thousands of ellipses on every paint.
      Painter->fillRect(FEllipse, Selected ? SelectedPen().color() : LampPen().color());
      return;
    }
    Painter->setPen(Selected ? SelectedPen() : LampPen());
    Painter->setBrush(Selected ? SelectedLampBrush() : LampBrush());
    Painter->drawEllipse(FEllipse);
  } else {
    Painter->setPen(Selected ? SelectedPen() : LinePen(FColor, FLineKind));
    Painter->drawPolyline(FPolyline);
  }
}

bool TUnitItem::Hit(const QPointF& P, double Tolerance) const {
  if (FUnit->IsCircle()) {
    const double RX = FEllipse.width() / 2 + Tolerance;
    const double RY = FEllipse.height() / 2 + Tolerance;
    const double NX = (P.x() - FEllipse.center().x()) / RX;
    const double NY = (P.y() - FEllipse.center().y()) / RY;
    return NX * NX + NY * NY <= 1;
  }
  if (FPolyline.size() == 1) {
    return std::hypot(P.x() - FPolyline[0].x(), P.y() - FPolyline[0].y()) <= Tolerance;
  }
  for (qsizetype I = 1; I < FPolyline.size(); ++I) {
    if (SegmentDistance(P, FPolyline[I - 1], FPolyline[I]) <= Tolerance) {
      return true;
    }
  }
  return false;
}

}  // namespace lumidot
