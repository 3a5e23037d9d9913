// Manual lamp and stroke editing, and pruning the document after deletions.
#include "layout/manual_edit.h"

#include <QImage>

#include "document/layout_parameters.h"
#include "layout/grid_layout.h"
#include "layout/inflate.h"
#include "layout/lattice_snap.h"

namespace lumidot {

namespace {

void DeleteIfOnSheet(ISheet& Sheet, const IUnitPtr& Unit) {
  if (IsOnSheet(Sheet, Unit))
    Sheet.DeleteUnit(Unit);
}

bool IsErased(const ISheet& Sheet, const IUnitPtr& Unit) {
  return Unit && !IsOnSheet(Sheet, Unit);
}

// Prunes one character's strokes; returns the lamps dropped.
std::int64_t ForgetErasedUnits(TStrokes& Strokes, ISheet& Sheet) {
  std::int64_t Dropped = 0;
  for (int s = Strokes.Count() - 1; s >= 0; --s) {
    TStroke& Stroke = *Strokes.Items(s);
    if (IsErased(Sheet, Stroke.FMainOutline.FUnit)) {
      // Without its main outline the stroke has no area left: it goes, and
      // so do its holes and lamps still drawn.
      for (const auto& Sub : Stroke.FHoles)
        DeleteIfOnSheet(Sheet, Sub->FUnit);
      for (const auto& Lamp : Stroke.FLamps)
        DeleteIfOnSheet(Sheet, Lamp->FUnit);
      Dropped += Stroke.LampCount();
      Strokes.Delete(s);
      continue;
    }
    for (int i = Stroke.FHoles.Count() - 1; i >= 0; --i)
      if (IsErased(Sheet, Stroke.FHoles.Items(i)->FUnit))
        Stroke.FHoles.Delete(i);
    for (int i = Stroke.FLamps.Count() - 1; i >= 0; --i)
      if (IsErased(Sheet, Stroke.FLamps.Items(i)->FUnit)) {
        Stroke.FLamps.Delete(i);
        ++Dropped;
      }
  }
  return Dropped;
}

}  // namespace

void SizeAndSnapPenLamp(IUnit& Unit, const TLayoutParameters& Parameters) {
  CheckLatticePitches(Parameters);
  Unit.SetWidth(Parameters.FRealDiameter);
  Unit.SetHeight(Parameters.FRealDiameter);
  Unit.SetLeft(SnapToLattice(Unit.Left(), Parameters.FRealWidth, Parameters.FRealInterH));
  Unit.SetTop(SnapToLattice(Unit.Top(), Parameters.FRealHeight, Parameters.FRealInterV));
}

bool AddPenLamp(TDocument& Words, const IUnitPtr& Unit, const TLayoutParameters& Parameters) {
  if (!Unit)
    return false;
  SizeAndSnapPenLamp(*Unit, Parameters);
  return Words.AddLampUnit(Unit);
}

void Redraw(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen, ISheet& Sheet,
            IProgress& Progress, const TStrokes* Character) {
  Stroke.FLamps.RemoveUnits(Sheet);
  Stroke.FLamps.Clear();
  RefreshFromUnit(Stroke.FMainOutline);
  for (const auto& Sub : Stroke.FHoles)
    RefreshFromUnit(*Sub);
  QImage Bitmap;
  LayoutGrid(Stroke, Parameters, Pen, Bitmap, Progress, Character);
  Stroke.Draw(Sheet, 0, Parameters.FRealDiameter, Progress);
}

TPolygon* ResizeOutline(TDocument& Words, const IUnitPtr& Unit, bool Enlarge,
                        const TLayoutParameters& Parameters) {
  if (!Unit)
    return nullptr;
  TPolygon* Outline = Words.FindOutline(Unit);
  if (!Outline)
    return nullptr;
  // Without this a vertex the user dragged would jump back to where the
  // model last saw it.
  RefreshFromUnit(*Outline);
  // Offsetting needs at least one edge.
  if (Outline->PointCount() < 2)
    return Outline;
  // A positive distance grows the stroke: for a hole that narrows it, so the
  // sign follows the outline's role to make the clicked outline itself grow.
  const double Distance = (Enlarge == Outline->FIsOuter) ? 1.0 : -1.0;
  // Growing the stroke keeps its lamps whole; shrinking it is what was
  // asked for.
  TStroke* Stroke = Words.FindByOutline(Unit);
  Inflate(*Outline, Stroke != nullptr ? &Stroke->FLamps : nullptr, Distance, Parameters);
  UpdateUnitPoints(*Outline);
  return Outline;
}

TStroke* RedrawStrokeOf(TDocument& Words, const IUnitPtr& Unit, const TLayoutParameters& Parameters,
                        TEdgePen Pen, ISheet& Sheet, IProgress& Progress) {
  if (!Unit)
    return nullptr;
  TStroke* Stroke = Words.FindByOutline(Unit);
  if (Stroke == nullptr)
    return nullptr;
  const TStrokes* Character = nullptr;
  for (const auto& Word : Words)
    if (Word->FStrokes.FindByOutline(Unit) == Stroke)
      Character = &Word->FStrokes;
  Redraw(*Stroke, Parameters, Pen, Sheet, Progress, Character);
  return Stroke;
}

bool IsOnSheet(const ISheet& Sheet, const IUnitPtr& Unit) {
  // A deleted unit keeps its name, and names are never reused while the
  // sheet lives, so a name lookup that finds this very object proves it is
  // still there.
  return Unit && Sheet.FindUnit(Unit->Name()).get() == Unit.get();
}

std::int64_t ForgetErasedUnits(TDocument& Words, ISheet& Sheet) {
  std::int64_t Dropped = 0;
  for (const auto& Word : Words)
    Dropped += ForgetErasedUnits(*Word, Sheet);
  ForgetErasedFreeCircles(Words, Sheet);
  return Dropped;
}

std::int64_t ForgetErasedUnits(TCharacter& Word, ISheet& Sheet) {
  return ForgetErasedUnits(Word.FStrokes, Sheet);
}

void ForgetErasedFreeCircles(TDocument& Words, const ISheet& Sheet) {
  Words.FFreeCircles.ExtractIf(
      [&Sheet](const TFreeCircle& Circle) { return IsErased(Sheet, Circle.FUnit); });
}

}  // namespace lumidot
