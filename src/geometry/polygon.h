// TPolygon, the outline type of the whole system: glyph contours, the main
// and inner outlines of strokes, and every outline drawn into the sheet.
// A polygon is closed by repeating its first vertex as its last one; edges
// run from each vertex to the next, with no extra edge back to the first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/point.h"

namespace lumidot {

// The smallest box holding every point; all 0 for no points.
TBoundBox BoundsOf(std::span<const TFloatPoint> Points);

class TPolygon {
 public:
  TPolygon() = default;
  TPolygon(const TPolygon&) = delete;
  TPolygon& operator=(const TPolygon&) = delete;

  void AddXY(double X, double Y);
  // Empties the vertex list and forgets the drawing key; FIsOuter stays.
  void Clear();
  // Copies the vertices only; FIsOuter, FClockwise and FDrawingKey stay.
  void Assign(const TPolygon& Source);
  int PointCount() const { return static_cast<int>(FPoints.size()); }
  // (0, 0) for an index outside the vertex list.
  TFloatPoint GetPoint(int Index) const;
  // The smallest box holding every vertex; all 0 without vertices.
  TBoundBox GetBounds() const;
  void ShiftX(int DX);
  void ShiftY(int DY);
  void Scale(bool ScaleX, bool ScaleY, double Factor);

  // Crossing parity along a ray toward growing x. A vertex level with the
  // point counts as one whole unit lower (y + 1), so a point on the right or
  // bottom edge of a square is inside and one on the left or top edge is
  // outside. The vertices are not changed.
  bool IsPointInside(double X, double Y) const;
  bool IsPointInside(const TFloatPoint& P) const { return IsPointInside(P.X, P.Y); }
  // Whether the outline runs clockwise as displayed (y downwards).
  bool IsClockwise() const;

  // Inner lies inside this polygon: a loose box pre-check, then more than
  // four fifths of Inner's distinct vertices inside.
  bool ContainsPolygon(const TPolygon& Inner) const;

  std::vector<TFloatPoint> FPoints;
  bool FIsOuter = true;
  bool FClockwise = false;  // what the last Inflate found
  // The drawing binding's key for the unit showing the outline, 0 for none;
  // a plain value, given out and read by the binding alone
  // (layout/drawing_binding.h).
  std::uint32_t FDrawingKey = 0;
};

class TPolygons {
 public:
  TPolygon* Add(std::unique_ptr<TPolygon> Polygon);
  TPolygon* Items(int Index) const { return FItems[static_cast<std::size_t>(Index)].get(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  // Removes and returns the item (for moving polygons between lists).
  std::unique_ptr<TPolygon> Extract(int Index);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TPolygon>> FItems;
};

}  // namespace lumidot
