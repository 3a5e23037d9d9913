// TStroke, one stroke of a character: one connected piece of its glyph, made of
// a main (outer) outline, the holes inside it and the lamps placed between
// them; and TStrokes, the strokes of one character in the order they were
// formed or read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/lamp.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace lumidot {

class TStroke {
 public:
  TStroke() = default;
  TStroke(const TStroke&) = delete;
  TStroke& operator=(const TStroke&) = delete;

  // Copies P's vertices into the main outline.
  void SetMain(const TPolygon& P);
  // Appends a copy of P's vertices as an inner outline (FIsOuter false).
  TPolygon* AddSub(const TPolygon& P);
  // Appends an undrawn lamp whose square has its top-left corner at P.
  TLamp* AddLamp(const TFloatPoint& P);

  // The main outline's bounds.
  TBoundBox GetBounds() const { return FMainOutline.GetBounds(); }
  int LampCount() const { return FLamps.Count(); }
  // C lies inside the main outline and inside none of the holes.
  bool AcceptsLampCentre(const TFloatPoint& C) const;

  // Shifts or scales the outlines and the lamps' corners (never the lamps'
  // size). The drawing follows only when it is drawn again.
  void ShiftX(int DX);
  void ShiftY(int DY);
  void Scale(bool ScaleX, bool ScaleY, double Factor);

  TPolygon FMainOutline;  // main outline, FIsOuter true
  TPolygons FHoles;       // holes, each FIsOuter false
  TLamps FLamps;          // lamps
};

class TStrokes {
 public:
  // Appends S (owned) and returns its index.
  int Add(std::unique_ptr<TStroke> S);
  // nullptr for an index outside the list.
  TStroke* Items(int Index) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  void Delete(int Index);
  void Clear() { FItems.clear(); }

  std::int64_t LampCount() const;
  void ShiftX(int DX);
  void ShiftY(int DY);
  void Scale(bool ScaleX, bool ScaleY, double Factor);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TStroke>> FItems;
};

}  // namespace lumidot
