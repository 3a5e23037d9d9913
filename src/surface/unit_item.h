// TUnitItem, the scene item that draws one unit. It keeps its own copy of
// the unit's geometry, taken whenever the sheet refreshes it, so that the
// scene index always sees a bounding box that matches what it draws.
#pragma once

#include <QGraphicsItem>
#include <QPolygonF>

#include "drawing/drawing_interface.h"

namespace lumidot {

class TUnit;

class TUnitItem final : public QGraphicsItem {
 public:
  enum { Type = UserType + 1 };

  explicit TUnitItem(TUnit& Unit);

  int type() const override { return Type; }
  QRectF boundingRect() const override { return FBounds; }
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

  TUnit& Unit() const { return *FUnit; }
  // Copies the unit's geometry (the unit is on the sheet).
  void SyncGeometry();
  // Copies colour, line kind and stacking, and repaints.
  void SyncLook();
  // Whether P (sheet mm) lies within Tolerance of a polyline's segments, or
  // inside a circle grown by Tolerance.
  bool Hit(const QPointF& P, double Tolerance) const;

 private:
  TUnit* FUnit;
  QPolygonF FPolyline;
  QRectF FEllipse;
  QRectF FBounds;
  TColor FColor = 0;
  int FLineKind = 0;
};

}  // namespace lumidot
