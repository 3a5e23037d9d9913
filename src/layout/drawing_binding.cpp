// The drawing binding: drawing the document's items into units, finding an
// item by its unit, reading edits back and selecting.
#include "layout/drawing_binding.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/memory_unit.h"

namespace lumidot {

namespace {

// What a sheet in memory refuses when the outline is drawn, x shifted by DX,
// refused alike when nothing is drawn: a file or a layout the drawing could
// not show fails the same way either way.
void CheckOutline(const TPolygon& Outline, int DX) {
  if (Outline.FPoints.size() > static_cast<std::size_t>(kMaxMemoryLinePoints)) {
    throw std::runtime_error("A polyline holds at most " + std::to_string(kMaxMemoryLinePoints) +
                             " points");
  }
  for (const TFloatPoint& P : Outline.FPoints) {
    CheckUnitCoordinate(P.X + DX, "A point of a unit");
    CheckUnitCoordinate(P.Y, "A point of a unit");
  }
}

// The same for a lamp's circle.
void CheckLamp(const TLamp& Lamp, int DX, double Diameter) {
  CheckUnitCoordinate(Lamp.FX + DX, "The left of a unit");
  CheckUnitCoordinate(Lamp.FY, "The top of a unit");
  CheckUnitSize(Diameter, "The width of a unit");
  CheckUnitSize(Diameter, "The height of a unit");
}

ILine& AsLine(const IUnitPtr& Unit) {
  auto* Line = dynamic_cast<ILine*>(Unit.get());
  if (Line == nullptr)
    throw std::runtime_error("The drawn unit of an outline is not a polyline.");
  return *Line;
}

}  // namespace

TFloatPoint CentreOf(const IUnit& Unit) {
  return {Unit.Left() + Unit.Width() / 2, Unit.Top() + Unit.Height() / 2};
}

TDrawingBinding::TDrawingBinding(ISheet* Sheet) : FSheet(Sheet) {
}

ISheet& TDrawingBinding::Sheet() const {
  if (FSheet == nullptr)
    throw std::logic_error("This document is not drawn.");
  return *FSheet;
}

IUnitPtr TDrawingBinding::UnitOf(const TPolygon& Outline) const {
  return Outline.FUnit;
}

IUnitPtr TDrawingBinding::UnitOf(const TLamp& Lamp) const {
  return Lamp.FUnit;
}

IUnitPtr TDrawingBinding::UnitOf(const TFreeCircle& Circle) const {
  return Circle.FUnit;
}

void TDrawingBinding::ForEachUnit(const TCharacter& Word,
                                  const std::function<void(const IUnitPtr&)>& Visit) const {
  for (const auto& Stroke : Word.FStrokes) {
    if (IUnitPtr Unit = UnitOf(Stroke->FMainOutline))
      Visit(Unit);
    for (const auto& Hole : Stroke->FHoles)
      if (IUnitPtr Unit = UnitOf(*Hole))
        Visit(Unit);
    for (const auto& Lamp : Stroke->FLamps)
      if (IUnitPtr Unit = UnitOf(*Lamp))
        Visit(Unit);
  }
}

TPolygon* TDrawingBinding::FindOutline(const TCharacter& Word, const IUnitPtr& Unit) const {
  if (!Unit)
    return nullptr;
  for (const auto& Stroke : Word.FStrokes) {
    if (UnitOf(Stroke->FMainOutline) == Unit)
      return &Stroke->FMainOutline;
    for (const auto& Hole : Stroke->FHoles)
      if (UnitOf(*Hole) == Unit)
        return Hole.get();
  }
  return nullptr;
}

TPolygon* TDrawingBinding::FindOutline(const TDocument& Words, const IUnitPtr& Unit) const {
  for (const auto& Word : Words)
    if (TPolygon* Outline = FindOutline(*Word, Unit))
      return Outline;
  return nullptr;
}

TStroke* TDrawingBinding::FindStroke(const TStrokes& Strokes, const IUnitPtr& Unit) const {
  if (!Unit)
    return nullptr;
  for (const auto& Stroke : Strokes) {
    if (UnitOf(Stroke->FMainOutline) == Unit)
      return Stroke.get();
    for (const auto& Hole : Stroke->FHoles)
      if (UnitOf(*Hole) == Unit)
        return Stroke.get();
  }
  return nullptr;
}

TStroke* TDrawingBinding::FindStroke(const TDocument& Words, const IUnitPtr& Unit) const {
  for (const auto& Word : Words)
    if (TStroke* Stroke = FindStroke(Word->FStrokes, Unit))
      return Stroke;
  return nullptr;
}

int TDrawingBinding::CharacterOfOutline(const TDocument& Words, const IUnitPtr& Unit) const {
  if (!Unit)
    return -1;
  for (int I = 0; I < Words.Count(); ++I)
    if (FindOutline(*Words.Items(I), Unit) != nullptr)
      return I;
  return -1;
}

bool IsOnSheet(const ISheet& Sheet, const IUnitPtr& Unit) {
  // A deleted unit keeps its name, and names are never reused while the
  // sheet lives, so a name lookup that finds this very object proves it is
  // still there.
  return Unit && Sheet.FindUnit(Unit->Name()).get() == Unit.get();
}

bool TDrawingBinding::IsOnSheet(const IUnitPtr& Unit) const {
  return FSheet != nullptr && lumidot::IsOnSheet(*FSheet, Unit);
}

void TDrawingBinding::DrawOutline(TPolygon& Outline, int DX) {
  if (FSheet == nullptr) {
    CheckOutline(Outline, DX);
    return;
  }
  if (!Outline.FUnit) {
    IUnitPtr Unit = FSheet->AddUnit(kLineKind, 0, 0, 0, 0);
    AsLine(Unit).SetLineKind(0);
    Outline.FUnit = std::move(Unit);
  }
  // Shifted even by 0, which turns a -0 into 0 as drawing always has; a
  // push-out may have bevelled corners, so the count follows the outline.
  std::vector<TFloatPoint> Points = Outline.FPoints;
  for (TFloatPoint& Q : Points)
    Q.X = Q.X + DX;
  ILine& Line = AsLine(Outline.FUnit);
  Line.SetPoints(std::move(Points));
  Line.Update();
}

void TDrawingBinding::DrawLamp(TLamp& Lamp, int DX, double Diameter) {
  if (FSheet == nullptr) {
    CheckLamp(Lamp, DX, Diameter);
    return;
  }
  if (Lamp.FUnit) {
    FSheet->DeleteUnit(Lamp.FUnit);
    Lamp.FUnit.reset();
  }
  Lamp.FUnit = FSheet->AddUnit(kCircleKind, Lamp.FX + DX, Lamp.FY, Diameter, Diameter);
}

void TDrawingBinding::DrawStroke(TStroke& Stroke, int DX, double LampDiameter,
                                 IProgress& Progress) {
  DrawOutline(Stroke.FMainOutline, DX);
  for (const auto& Hole : Stroke.FHoles)
    DrawOutline(*Hole, DX);
  Progress.SetInnerMax(Stroke.FLamps.Count());
  Progress.SetInnerPosition(0);
  for (const auto& Lamp : Stroke.FLamps) {
    DrawLamp(*Lamp, DX, LampDiameter);
    Progress.StepInner();
  }
}

void TDrawingBinding::DrawCharacter(TCharacter& Word, double LampDiameter) {
  for (const auto& Stroke : Word.FStrokes) {
    DrawOutline(Stroke->FMainOutline, 0);
    for (const auto& Hole : Stroke->FHoles)
      DrawOutline(*Hole, 0);
    for (const auto& Lamp : Stroke->FLamps)
      DrawLamp(*Lamp, 0, LampDiameter);
  }
}

void TDrawingBinding::ShowOutline(const TPolygon& Outline) {
  if (!Outline.FUnit)
    return;
  ILine& Line = AsLine(Outline.FUnit);
  Line.SetPoints(Outline.FPoints);
  Line.Update();
}

void TDrawingBinding::EraseLamp(TLamp& Lamp) {
  if (Lamp.FUnit && FSheet != nullptr)
    FSheet->DeleteUnit(Lamp.FUnit);
  Lamp.FUnit.reset();
}

void TDrawingBinding::EraseLamps(TLamps& Lamps) {
  // One call for the whole list: the sheet takes them out in time linear in
  // their number.
  std::vector<IUnitPtr> Units;
  Units.reserve(static_cast<std::size_t>(Lamps.Count()));
  for (const auto& Lamp : Lamps)
    if (Lamp->FUnit)
      Units.push_back(std::move(Lamp->FUnit));
  if (FSheet != nullptr)
    FSheet->DeleteUnits(Units);
}

void TDrawingBinding::EraseCharacter(TCharacter& Word) {
  const auto Remove = [this](IUnitPtr& Unit) {
    if (Unit) {
      if (FSheet != nullptr)
        FSheet->DeleteUnit(Unit);
      Unit.reset();
    }
  };
  for (const auto& Stroke : Word.FStrokes) {
    Remove(Stroke->FMainOutline.FUnit);
    for (const auto& Hole : Stroke->FHoles)
      Remove(Hole->FUnit);
    for (const auto& Lamp : Stroke->FLamps)
      Remove(Lamp->FUnit);
  }
}

void TDrawingBinding::EraseStroke(TStroke& Stroke) {
  const auto Remove = [this](IUnitPtr& Unit) {
    if (IsOnSheet(Unit))
      FSheet->DeleteUnit(Unit);
    Unit.reset();
  };
  Remove(Stroke.FMainOutline.FUnit);
  for (const auto& Hole : Stroke.FHoles)
    Remove(Hole->FUnit);
  for (const auto& Lamp : Stroke.FLamps)
    Remove(Lamp->FUnit);
}

TLamp* TDrawingBinding::TakeLamp(TStroke& Stroke, const IUnitPtr& Unit) {
  TLamp* Lamp = Stroke.AddLamp({Unit->Left(), Unit->Top()});
  Lamp->FUnit = Unit;
  return Lamp;
}

TFreeCircle* TDrawingBinding::TakeFreeCircle(TFreeCircles& Circles, const IUnitPtr& Unit) {
  auto Circle = std::make_unique<TFreeCircle>();
  Circle->FX = Unit->Left();
  Circle->FY = Unit->Top();
  Circle->FWidth = Unit->Width();
  Circle->FHeight = Unit->Height();
  Circle->FUnit = Unit;
  return Circles.Add(std::move(Circle));
}

std::unique_ptr<TFreeCircle> TDrawingBinding::CloneFreeCircle(const TFreeCircle& Circle) {
  auto Copy = Circle.Clone();
  Copy->FUnit = Circle.FUnit;
  return Copy;
}

void TDrawingBinding::ShareUnits(const TCharacter& From, const TCharacter& To) {
  for (int S = 0; S < From.FStrokes.Count(); ++S) {
    const TStroke& A = *From.FStrokes.Items(S);
    TStroke& B = *To.FStrokes.Items(S);
    B.FMainOutline.FUnit = A.FMainOutline.FUnit;
    for (int H = 0; H < A.FHoles.Count(); ++H)
      B.FHoles.Items(H)->FUnit = A.FHoles.Items(H)->FUnit;
    for (int L = 0; L < A.FLamps.Count(); ++L)
      B.FLamps.Items(L)->FUnit = A.FLamps.Items(L)->FUnit;
  }
}

TFreeCircle* TDrawingBinding::FindFreeCircle(const TFreeCircles& Circles,
                                             const IUnitPtr& Unit) const {
  if (!Unit)
    return nullptr;
  for (const auto& Circle : Circles)
    if (UnitOf(*Circle) == Unit)
      return Circle.get();
  return nullptr;
}

void TDrawingBinding::Forget(const TCharacter& /*Word*/) {
}

void TDrawingBinding::ReadBack(TPolygon& Outline) const {
  if (Outline.FUnit)
    Outline.FPoints = AsLine(Outline.FUnit).Points();
}

void TDrawingBinding::ReadBack(TCharacter& Word) const {
  for (const auto& Stroke : Word.FStrokes) {
    ReadBack(Stroke->FMainOutline);
    for (const auto& Hole : Stroke->FHoles)
      ReadBack(*Hole);
    for (const auto& Lamp : Stroke->FLamps)
      if (Lamp->FUnit) {
        Lamp->FX = Lamp->FUnit->Left();
        Lamp->FY = Lamp->FUnit->Top();
      }
  }
}

void TDrawingBinding::ReadBack(TFreeCircles& Circles) const {
  for (const auto& Circle : Circles)
    if (Circle->FUnit) {
      Circle->FX = Circle->FUnit->Left();
      Circle->FY = Circle->FUnit->Top();
      Circle->FWidth = Circle->FUnit->Width();
      Circle->FHeight = Circle->FUnit->Height();
    }
}

void TDrawingBinding::Select(const TPolygon& Outline) const {
  if (IUnitPtr Unit = UnitOf(Outline))
    Sheet().Selection().Add(Unit);
}

void TDrawingBinding::SelectOutlines(const TStroke& Stroke) const {
  Select(Stroke.FMainOutline);
  for (const auto& Hole : Stroke.FHoles)
    Select(*Hole);
}

void TDrawingBinding::SelectLamps(const TStroke& Stroke) const {
  for (const auto& Lamp : Stroke.FLamps)
    if (IUnitPtr Unit = UnitOf(*Lamp))
      Sheet().Selection().Add(Unit);
}

void TDrawingBinding::Select(const TStroke& Stroke) const {
  SelectOutlines(Stroke);
  SelectLamps(Stroke);
}

void TDrawingBinding::Select(const TCharacter& Word) const {
  for (const auto& Stroke : Word.FStrokes)
    Select(*Stroke);
}

}  // namespace lumidot
