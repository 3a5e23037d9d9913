// Manual lamp and stroke editing, and pruning the document after deletions.
#include "layout/manual_edit.h"

#include <QImage>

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

// Prunes one character's strokes; returns the lamps dropped.
std::int64_t ForgetErasedUnits(TStrokes& Strokes, TDrawingBinding& Drawing) {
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
    for (int i = Stroke.FHoles.Count() - 1; i >= 0; --i)
      if (IsErased(Drawing, Drawing.UnitOf(*Stroke.FHoles.Items(i))))
        Stroke.FHoles.Delete(i);
    for (int i = Stroke.FLamps.Count() - 1; i >= 0; --i)
      if (IsErased(Drawing, Drawing.UnitOf(*Stroke.FLamps.Items(i)))) {
        Stroke.FLamps.Delete(i);
        ++Dropped;
      }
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

bool TakePenLamp(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit) {
  if (!Unit)
    return false;
  TStroke* Stroke = TLampOwners(Words).Find(CentreOf(*Unit)).Stroke;
  if (Stroke == nullptr)
    return false;
  Drawing.TakeLamp(*Stroke, Unit);
  return true;
}

bool AddPenLamp(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                const TLayoutParameters& Parameters) {
  if (!Unit)
    return false;
  SizeAndSnapPenLamp(*Unit, Parameters);
  return TakePenLamp(Words, Drawing, Unit);
}

void Redraw(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen,
            TDrawingBinding& Drawing, IProgress& Progress, const TStrokes* Character) {
  Drawing.EraseLamps(Stroke.FLamps);
  Stroke.FLamps.Clear();
  QImage Bitmap;
  LayoutGrid(Stroke, Parameters, Pen, Bitmap, Progress, Character);
  Drawing.DrawStroke(Stroke, 0, Parameters.FRealDiameter, Progress);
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
  Drawing.ShowOutline(*Outline);
  return Outline;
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

std::int64_t ForgetErasedUnits(TDocument& Words, TDrawingBinding& Drawing) {
  std::int64_t Dropped = 0;
  for (const auto& Word : Words)
    Dropped += ForgetErasedUnits(*Word, Drawing);
  ForgetErasedFreeCircles(Words, Drawing);
  return Dropped;
}

std::int64_t ForgetErasedUnits(TCharacter& Word, TDrawingBinding& Drawing) {
  return ForgetErasedUnits(Word.FStrokes, Drawing);
}

void ForgetErasedFreeCircles(TDocument& Words, TDrawingBinding& Drawing) {
  Words.FFreeCircles.ExtractIf(
      [&Drawing](const TFreeCircle& Circle) { return IsErased(Drawing, Drawing.UnitOf(Circle)); });
}

}  // namespace lumidot
