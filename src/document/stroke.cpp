// Strokes: building them from outlines and lamps, finding which stroke or
// outline a drawn unit belongs to, moving them and selecting their units.
#include "document/stroke.h"

#include "document/progress.h"

namespace lumidot {

void TStroke::SetMain(const TPolygon& P) {
  FMainOutline.Assign(P);
}

TPolygon* TStroke::AddSub(const TPolygon& P) {
  auto Hole = std::make_unique<TPolygon>();
  Hole->Assign(P);
  Hole->FIsOuter = false;
  return FHoles.Add(std::move(Hole));
}

TLamp* TStroke::AddLamp(const TFloatPoint& P) {
  return FLamps.Add(std::make_unique<TLamp>(P));
}

TLamp* TStroke::AddLampFromUnit(const IUnitPtr& Unit) {
  return FLamps.AddFromUnit(Unit);
}

bool TStroke::ContainsUnit(const IUnitPtr& Unit) const {
  return Unit && IsUnitInside(FMainOutline, *Unit);
}

bool TStroke::AcceptsLampCentre(const TFloatPoint& C) const {
  if (!FMainOutline.IsPointInside(C)) {
    return false;
  }
  for (const auto& Hole : FHoles) {
    if (Hole->IsPointInside(C)) {
      return false;
    }
  }
  return true;
}

bool TStroke::OwnsOutline(const IUnitPtr& Unit) const {
  // Undrawn outlines have no unit: a null Unit must not match them.
  if (!Unit) {
    return false;
  }
  if (FMainOutline.FUnit == Unit) {
    return true;
  }
  for (const auto& Hole : FHoles) {
    if (Hole->FUnit == Unit) {
      return true;
    }
  }
  return false;
}

TPolygon* TStroke::FindOutline(const IUnitPtr& Unit) {
  if (!Unit) {
    return nullptr;
  }
  if (FMainOutline.FUnit == Unit) {
    return &FMainOutline;
  }
  for (const auto& Hole : FHoles) {
    if (Hole->FUnit == Unit) {
      return Hole.get();
    }
  }
  return nullptr;
}

void TStroke::ShiftX(int DX) {
  FMainOutline.ShiftX(DX);
  for (const auto& Hole : FHoles) {
    Hole->ShiftX(DX);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->ShiftX(DX);
  }
}

void TStroke::ShiftY(int DY) {
  FMainOutline.ShiftY(DY);
  for (const auto& Hole : FHoles) {
    Hole->ShiftY(DY);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->ShiftY(DY);
  }
}

void TStroke::Scale(bool ScaleX, bool ScaleY, double Factor) {
  FMainOutline.Scale(ScaleX, ScaleY, Factor);
  for (const auto& Hole : FHoles) {
    Hole->Scale(ScaleX, ScaleY, Factor);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->Scale(ScaleX, ScaleY, Factor);
  }
}

void TStroke::RefreshFromUnits() {
  RefreshFromUnit(FMainOutline);
  lumidot::RefreshFromUnits(FHoles);
  FLamps.RefreshFromUnits();
}

void TStroke::SelectOutlines(ISheet& Sheet) const {
  SelectUnit(FMainOutline, Sheet);
  SelectUnits(FHoles, Sheet);
}

void TStroke::SelectLamps(ISheet& Sheet) const {
  FLamps.SelectUnits(Sheet);
}

void TStroke::SelectAll(ISheet& Sheet) const {
  SelectOutlines(Sheet);
  SelectLamps(Sheet);
}

void TStroke::Draw(ISheet& Sheet, int DX, double LampDiameter, IProgress& Progress) {
  lumidot::Draw(FMainOutline, Sheet, DX);
  for (const auto& hole : FHoles)
    lumidot::Draw(*hole, Sheet, DX);
  Progress.SetInnerMax(FLamps.Count());
  Progress.SetInnerPosition(0);
  for (const auto& lamp : FLamps) {
    lamp->Draw(Sheet, DX, LampDiameter);
    Progress.StepInner();
  }
}

int TStrokes::Add(std::unique_ptr<TStroke> S) {
  FItems.push_back(std::move(S));
  return Count() - 1;
}

TStroke* TStrokes::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TStrokes::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

std::int64_t TStrokes::LampCount() const {
  std::int64_t Sum = 0;
  for (const auto& S : FItems) {
    Sum += S->LampCount();
  }
  return Sum;
}

void TStrokes::ShiftX(int DX) {
  for (const auto& S : FItems) {
    S->ShiftX(DX);
  }
}

void TStrokes::ShiftY(int DY) {
  for (const auto& S : FItems) {
    S->ShiftY(DY);
  }
}

void TStrokes::Scale(bool ScaleX, bool ScaleY, double Factor) {
  for (const auto& S : FItems) {
    S->Scale(ScaleX, ScaleY, Factor);
  }
}

void TStrokes::RefreshFromUnits() {
  for (const auto& S : FItems) {
    S->RefreshFromUnits();
  }
}

TStroke* TStrokes::FindByOutline(const IUnitPtr& Unit) const {
  for (const auto& S : FItems) {
    if (S->OwnsOutline(Unit)) {
      return S.get();
    }
  }
  return nullptr;
}

TPolygon* TStrokes::FindOutline(const IUnitPtr& Unit) const {
  for (const auto& S : FItems) {
    if (TPolygon* P = S->FindOutline(Unit)) {
      return P;
    }
  }
  return nullptr;
}

void TStrokes::SelectAll(ISheet& Sheet) const {
  for (const auto& S : FItems) {
    S->SelectAll(Sheet);
  }
}

}  // namespace lumidot
