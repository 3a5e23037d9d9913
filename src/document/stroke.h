// TStroke, one stroke of a character: one connected piece of its glyph, made of
// a main (outer) outline, the holes inside it and the lamps placed between
// them; and TStrokes, the strokes of one character in the order they were
// formed or read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/lamp.h"
#include "document/polygon_unit.h"
#include "drawing/drawing_interface.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace lumidot {

class IProgress;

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
  // Appends a lamp taken over from a drawn unit (its corner and the unit).
  TLamp* AddLampFromUnit(const IUnitPtr& Unit);

  // The main outline's bounds (from its unit when it is drawn).
  TBoundBox GetBounds() const { return DrawnBounds(FMainOutline); }
  int LampCount() const { return FLamps.Count(); }
  // The centre of the unit's box lies inside the main outline; holes are
  // not considered. False for no unit.
  bool ContainsUnit(const IUnitPtr& Unit) const;
  // C lies inside the main outline and inside none of the holes.
  bool AcceptsLampCentre(const TFloatPoint& C) const;
  // Unit is the drawn unit of the main outline or of a hole; false for none,
  // even while the outlines are not drawn.
  bool OwnsOutline(const IUnitPtr& Unit) const;
  // The main outline when Unit is its unit, else the first hole drawn as
  // Unit, else nullptr.
  TPolygon* FindOutline(const IUnitPtr& Unit);

  // Shifts or scales the outlines and the lamps' corners (never the lamps'
  // size). The drawn units follow only on the next Draw.
  void ShiftX(int DX);
  void ShiftY(int DY);
  void Scale(bool ScaleX, bool ScaleY, double Factor);
  // Re-reads the outlines and lamps from their units; undrawn ones stay.
  void RefreshFromUnits();

  // Draws the outlines (into their units) and the lamps (fresh units) into
  // the sheet, x shifted by DX; the lamps are LampDiameter across.
  void Draw(ISheet& Sheet, int DX, double LampDiameter, IProgress& Progress);

  // Add the stroke's drawn units to the sheet's selection: the main
  // outline, then the holes in order; the lamps in order; both.
  void SelectOutlines(ISheet& Sheet) const;
  void SelectLamps(ISheet& Sheet) const;
  void SelectAll(ISheet& Sheet) const;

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
  void RefreshFromUnits();
  // The first stroke that owns Unit as one of its outlines, or nullptr.
  TStroke* FindByOutline(const IUnitPtr& Unit) const;
  // The first outline of the strokes in order drawn as Unit, or nullptr.
  TPolygon* FindOutline(const IUnitPtr& Unit) const;

  // SelectAll of every stroke in order.
  void SelectAll(ISheet& Sheet) const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TStroke>> FItems;
};

}  // namespace lumidot
