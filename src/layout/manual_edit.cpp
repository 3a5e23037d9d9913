// Manual lamp and stroke editing, and pruning the document after deletions.
#include "layout/manual_edit.h"

#include <QImage>
#include <algorithm>
#include <functional>
#include <vector>

#include "document/lamp_owners.h"
#include "document/lattice.h"
#include "document/layout_parameters.h"
#include "layout/grid_layout.h"
#include "layout/inflate.h"

namespace lumidot {

namespace {

bool IsErased(const TDrawingBinding& Drawing, const IUnitPtr& Unit) {
  return Unit && !Drawing.IsOnSheet(Unit);
}

// The stroke's outlines take its design again; holes beyond the design's
// leave the drawing first.
void RestoreDesign(TStroke& Stroke, TDrawingBinding& Drawing) {
  const int Keep =
      Stroke.FDesign ? static_cast<int>(Stroke.FDesign->Holes.size()) : Stroke.FHoles.Count();
  for (int i = Keep; i < Stroke.FHoles.Count(); ++i)
    Drawing.EraseOutline(*Stroke.FHoles.Items(i));
  Stroke.ApplyDesign();
}

// Prunes one character's strokes; returns the lamps dropped.
std::int64_t ForgetErasedUnits(TStrokes& Strokes, TDrawingBinding& Drawing,
                               const TLayoutParameters& Parameters) {
  std::int64_t Dropped = 0;
  for (int s = Strokes.Count() - 1; s >= 0; --s) {
    TStroke& Stroke = *Strokes.Items(s);
    if (IsErased(Drawing, Drawing.UnitOf(Stroke.FMainOutline))) {
      // Without its main outline the stroke has no area left: it goes, and
      // so do its holes and lamps still drawn.
      Drawing.EraseStroke(Stroke);
      Dropped += Stroke.LampCount();
      Strokes.Delete(s);
      continue;
    }
    bool Changed = false;
    std::vector<int> DesignHoles;
    for (int i = Stroke.FHoles.Count() - 1; i >= 0; --i)
      if (IsErased(Drawing, Drawing.UnitOf(*Stroke.FHoles.Items(i)))) {
        if (const int Design = Stroke.DesignHoleOf(i); Design >= 0)
          DesignHoles.push_back(Design);
        Stroke.FHoles.Delete(i);
        Changed = true;
      }
    for (int i = Stroke.FLamps.Count() - 1; i >= 0; --i)
      if (IsErased(Drawing, Drawing.UnitOf(*Stroke.FLamps.Items(i)))) {
        Stroke.FLamps.Delete(i);
        ++Dropped;
        Changed = true;
      }
    if (!Changed)
      continue;
    if (Stroke.FDesign && !DesignHoles.empty()) {
      // Highest first, so the indices still to go stay where they were.
      std::sort(DesignHoles.begin(), DesignHoles.end(), std::greater<>());
      DesignHoles.erase(std::unique(DesignHoles.begin(), DesignHoles.end()), DesignHoles.end());
      for (const int Design : DesignHoles)
        Stroke.FDesign->Holes.erase(Stroke.FDesign->Holes.begin() + Design);
    }
    PushOutFromDesign(Stroke, Parameters, Drawing);
  }
  return Dropped;
}

}  // namespace

void SizeAndSnapPenLamp(IUnit& Unit, const TLayoutParameters& Parameters) {
  const TLattice Lattice = TLattice::Of(Parameters);
  Unit.SetWidth(Parameters.FRealDiameter);
  Unit.SetHeight(Parameters.FRealDiameter);
  Unit.SetLeft(Lattice.SnapLeft(Unit.Left()));
  Unit.SetTop(Lattice.SnapTop(Unit.Top()));
}

bool TakePenLamp(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                 const TLayoutParameters& Parameters) {
  if (!Unit)
    return false;
  TStroke* Stroke = TLampOwners(Words).Find(CentreOf(*Unit)).Stroke;
  if (Stroke == nullptr)
    return false;
  Drawing.TakeLamp(*Stroke, Unit);
  PushOutFromDesign(*Stroke, Parameters, Drawing);
  return true;
}

bool AddPenLamp(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                const TLayoutParameters& Parameters) {
  if (!Unit)
    return false;
  SizeAndSnapPenLamp(*Unit, Parameters);
  return TakePenLamp(Words, Drawing, Unit, Parameters);
}

void Redraw(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen,
            TDrawingBinding& Drawing, IProgress& Progress, const TStrokes* Character) {
  Drawing.EraseLamps(Stroke.FLamps);
  Stroke.FLamps.Clear();
  RestoreDesign(Stroke, Drawing);
  QImage Bitmap;
  LayoutGrid(Stroke, Parameters, Pen, Bitmap, Progress, Character);
  Drawing.DrawStroke(Stroke, 0, Parameters.FRealDiameter, Progress);
}

void RelayoutStrokes(TStrokes& Strokes, const TLayoutParameters& Parameters, TEdgePen Pen,
                     TDrawingBinding& Drawing, IProgress& Progress) {
  for (const auto& Stroke : Strokes) {
    Drawing.EraseLamps(Stroke->FLamps);
    Stroke->FLamps.Clear();
    RestoreDesign(*Stroke, Drawing);
  }
  QImage Bitmap;
  LayoutAndDraw(Strokes, Parameters, Pen, Drawing, Bitmap, Progress);
}

void PushOutFromDesign(TStroke& Stroke, const TLayoutParameters& Parameters,
                       TDrawingBinding& Drawing) {
  RestoreDesign(Stroke, Drawing);
  if (Parameters.FAutoExpand && Stroke.FMainOutline.PointCount() > 0) {
    for (const auto& Lamp : Stroke.FLamps)
      Lamp->FTouched = false;
    PushOutStroke(Stroke, Parameters);
  }
  Drawing.DrawOutline(Stroke.FMainOutline, 0);
  for (const auto& Hole : Stroke.FHoles)
    Drawing.DrawOutline(*Hole, 0);
}

TPolygon* ResizeOutline(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                        bool Enlarge, const TLayoutParameters& Parameters) {
  if (!Unit)
    return nullptr;
  TPolygon* Outline = Drawing.FindOutline(Words, Unit);
  if (!Outline)
    return nullptr;
  // Offsetting needs at least one edge.
  if (Outline->PointCount() < 2)
    return Outline;
  // A positive distance grows the stroke: for a hole that narrows it, so the
  // sign follows the outline's role to make the clicked outline itself grow.
  const double Distance = (Enlarge == Outline->FIsOuter) ? 1.0 : -1.0;
  // Growing the stroke keeps its lamps whole; shrinking it is what was
  // asked for.
  TStroke* Stroke = Drawing.FindStroke(Words, Unit);
  Inflate(*Outline, Stroke != nullptr ? &Stroke->FLamps : nullptr, Distance, Parameters);
  if (Stroke == nullptr) {
    Drawing.ShowOutline(*Outline);
    return Outline;
  }
  // The outline as resized is what the user asked for: its design. The
  // stroke's outlines are then pushed from the design past its lamps.
  if (!Stroke->FDesign)
    Stroke->KeepDesign();
  else if (Outline == &Stroke->FMainOutline)
    Stroke->FDesign->Main = Outline->FPoints;
  else
    for (int i = 0; i < Stroke->FHoles.Count(); ++i)
      if (Stroke->FHoles.Items(i) == Outline) {
        if (const int Design = Stroke->DesignHoleOf(i); Design >= 0)
          Stroke->FDesign->Holes[static_cast<std::size_t>(Design)] = Outline->FPoints;
        break;
      }
  const bool Main = Outline == &Stroke->FMainOutline;
  PushOutFromDesign(*Stroke, Parameters, Drawing);
  // A part of a hole the push had pinched off is made anew from its design
  // hole: the main outline stands for the stroke then.
  if (Main || std::any_of(Stroke->FHoles.begin(), Stroke->FHoles.end(),
                          [Outline](const auto& Hole) { return Hole.get() == Outline; }))
    return Outline;
  return &Stroke->FMainOutline;
}

TStroke* RedrawStrokeOf(TDocument& Words, const IUnitPtr& Unit, const TLayoutParameters& Parameters,
                        TEdgePen Pen, TDrawingBinding& Drawing, IProgress& Progress) {
  if (!Unit)
    return nullptr;
  TStroke* Stroke = Drawing.FindStroke(Words, Unit);
  if (Stroke == nullptr)
    return nullptr;
  const TStrokes* Character = nullptr;
  for (const auto& Word : Words)
    if (Drawing.FindStroke(Word->FStrokes, Unit) == Stroke)
      Character = &Word->FStrokes;
  Redraw(*Stroke, Parameters, Pen, Drawing, Progress, Character);
  return Stroke;
}

std::int64_t ForgetErasedUnits(TDocument& Words, TDrawingBinding& Drawing,
                               const TLayoutParameters& Parameters) {
  std::int64_t Dropped = 0;
  for (const auto& Word : Words)
    Dropped += ForgetErasedUnits(*Word, Drawing, Parameters);
  ForgetErasedFreeCircles(Words, Drawing);
  return Dropped;
}

std::int64_t ForgetErasedUnits(TCharacter& Word, TDrawingBinding& Drawing,
                               const TLayoutParameters& Parameters) {
  return ForgetErasedUnits(Word.FStrokes, Drawing, Parameters);
}

void ForgetErasedFreeCircles(TDocument& Words, TDrawingBinding& Drawing) {
  Words.FFreeCircles.ExtractIf(
      [&Drawing](const TFreeCircle& Circle) { return IsErased(Drawing, Drawing.UnitOf(Circle)); });
}

}  // namespace lumidot
