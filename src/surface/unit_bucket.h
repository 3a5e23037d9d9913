// TUnitBucket, the scene item that paints every unit of one square of the
// sheet (and one layer: grid lines, outlines or lamps). Units have no scene
// item of their own: a sheet of a million lamps holds a few thousand
// buckets, so adding, deleting and moving a unit never makes the scene walk
// its item list. TMovePreview paints the units the user is dragging.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QGraphicsItem>

namespace lumidot {

class TUnit;

// The area a unit paints into: its box, half a millimetre larger all round
// (a horizontal or vertical line has an empty box, which the scene index
// would never find).
QRectF PaintBox(const TUnit& Unit);
// Paints Unit as the window shows it; Lod is the painter's pixels per mm.
void PaintUnit(QPainter& Painter, const TUnit& Unit, double Lod);
// Whether P (sheet mm) lies within Tolerance of a polyline's segments, or
// inside a circle grown by Tolerance.
bool HitUnit(const TUnit& Unit, const QPointF& P, double Tolerance);

class TUnitBucket final : public QGraphicsItem {
 public:
  enum { Type = UserType + 1 };
  // Stacking of the layers: grid lines at the bottom, lamps on top.
  enum TLayer { kLocked = 0, kLines = 1, kLamps = 2 };

  TUnitBucket(std::uint64_t Key, TLayer Layer);

  int type() const override { return Type; }
  QRectF boundingRect() const override { return FBounds; }
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

  std::uint64_t Key() const { return FKey; }
  // The units in painting order (the last on top).
  const std::vector<TUnit*>& Units() const { return FUnits; }
  // Constant time: the bucket keeps each unit's place in it.
  void Add(TUnit& Unit);
  void Remove(TUnit& Unit);
  // After Unit's geometry changed: the bucket grows to cover it. It never
  // shrinks until it is empty, so a change costs nothing in its size.
  void Cover(const TUnit& Unit);
  // Repaints the area of one unit.
  void Repaint(const TUnit& Unit);

 private:
  std::uint64_t FKey;
  std::vector<TUnit*> FUnits;
  QRectF FBounds;
};

// The units being dragged, painted at the pointer's offset; the buckets
// leave them out meanwhile.
class TMovePreview final : public QGraphicsItem {
 public:
  explicit TMovePreview(std::vector<std::shared_ptr<TUnit>> Units);
  ~TMovePreview() override;

  QRectF boundingRect() const override { return FBounds; }
  void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

 private:
  std::vector<std::shared_ptr<TUnit>> FUnits;
  QRectF FBounds;
};

}  // namespace lumidot
