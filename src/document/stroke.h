// TStroke, one stroke of a character: one connected piece of its glyph, made of
// a main (outer) outline, the holes inside it and the lamps placed between
// them; and TStrokes, the strokes of one character in the order they were
// formed or read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/lamp.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace lumidot {

// The outlines of a stroke as the glyph, the artwork or the user's hand made
// them, before they were pushed out past the lamps: the shape asked for,
// which every new layout of the stroke starts from. Plain vertex lists; the
// holes in the order of the stroke's own holes.
struct TStrokeDesign {
  std::vector<TFloatPoint> Main;
  std::vector<std::vector<TFloatPoint>> Holes;
  friend bool operator==(const TStrokeDesign&, const TStrokeDesign&) = default;
};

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

  // --- the design ---
  // The outlines as they stand become the design (a new glyph, artwork).
  void KeepDesign();
  // The design; for a stroke that keeps none, the outlines as they stand.
  TStrokeDesign Design() const;
  // Whether a design is kept that differs from the outlines as they stand,
  // and so must be saved beside them.
  bool DesignDiffers() const;
  // The outlines take the design's vertices (a stroke that keeps none keeps
  // its outlines as its design first): the main outline and the first holes
  // keep their objects and drawing keys, holes beyond the design's leave.
  // Lamps stay.
  void ApplyDesign();
  // The design hole that the stroke's hole at Index was pushed from: the
  // same index for the design's own holes, else (a part of a hole the push
  // pinched off) the design hole holding it; -1 for none.
  int DesignHoleOf(int Index) const;

  TPolygon FMainOutline;  // main outline, FIsOuter true
  TPolygons FHoles;       // holes, each FIsOuter false
  TLamps FLamps;          // lamps
  // The design, when one is kept apart from the outlines above (the cut
  // outlines, pushed out past the lamps). None for a stroke read from a
  // file that kept none: its outlines serve as its design.
  std::optional<TStrokeDesign> FDesign;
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
