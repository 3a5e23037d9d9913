// Strokes: building them from outlines and lamps, finding which stroke or
// outline a drawn unit belongs to, moving them and selecting their units.
#include "document/bh.h"

#include "document/progress.h"

namespace lumidot {

// Keeps strokes, each a main outline (FBHM) with holes (FBHSub) and lamps (FBHC), and links them
// to the units drawn on a sheet. TBH works on one stroke; TBHs owns an ordered list of them and
// passes calls on, or searches the list for the stroke that fits a unit. Outlines are matched by
// the unit they were drawn as, lamps are assigned by lying inside the main outline. Draw puts the
// shapes on the sheet, and RefreshFromUnits goes the other way.
void TBH::SetMain(const TPolygon& P) {
  FBHM.Assign(P);
}

TPolygon* TBH::AddSub(const TPolygon& P) {
  auto Hole = std::make_unique<TPolygon>();
  Hole->Assign(P);
  // Set after Assign, so the copy is a hole whatever P was.
  Hole->FIsOuter = false;
  return FBHSub.Add(std::move(Hole));
}

TCircle* TBH::AddLamp(const TFloatPoint& P) {
  return FBHC.Add(std::make_unique<TCircle>(P));
}

TCircle* TBH::AddLampFromUnit(const IUnitPtr& Unit) {
  return FBHC.AddFromUnit(Unit);
}

// Tests the main outline alone, so a unit lying in a hole counts as contained too; AddLampUnit's
// search order allows for that.
bool TBH::ContainsUnit(const IUnitPtr& Unit) const {
  return Unit && IsUnitInside(FBHM, *Unit);
}

// Stricter than ContainsUnit: the point must be inside the main outline and outside every hole.
bool TBH::AcceptsLampCentre(const TFloatPoint& C) const {
  if (!FBHM.IsPointInside(C)) {
    return false;
  }
  for (const auto& Hole : FBHSub) {
    if (Hole->IsPointInside(C)) {
      return false;
    }
  }
  return true;
}

bool TBH::OwnsOutline(const IUnitPtr& Unit) const {
  // Undrawn outlines have no unit: a null Unit must not match them.
  if (!Unit) {
    return false;
  }
  if (FBHM.FUnit == Unit) {
    return true;
  }
  for (const auto& Hole : FBHSub) {
    if (Hole->FUnit == Unit) {
      return true;
    }
  }
  return false;
}

TPolygon* TBH::FindOutline(const IUnitPtr& Unit) {
  if (!Unit) {
    return nullptr;
  }
  if (FBHM.FUnit == Unit) {
    return &FBHM;
  }
  for (const auto& Hole : FBHSub) {
    if (Hole->FUnit == Unit) {
      return Hole.get();
    }
  }
  return nullptr;
}

// Outlines and lamps must move by the same amount, or the lamps would no longer sit in their
// stroke.
void TBH::ShiftX(int DX) {
  FBHM.ShiftX(DX);
  for (const auto& Hole : FBHSub) {
    Hole->ShiftX(DX);
  }
  for (const auto& Lamp : FBHC) {
    Lamp->ShiftX(DX);
  }
}

void TBH::Scale(bool ScaleX, bool ScaleY, double Factor) {
  FBHM.Scale(ScaleX, ScaleY, Factor);
  for (const auto& Hole : FBHSub) {
    Hole->Scale(ScaleX, ScaleY, Factor);
  }
  for (const auto& Lamp : FBHC) {
    Lamp->Scale(ScaleX, ScaleY, Factor);
  }
}

void TBH::RefreshFromUnits() {
  RefreshFromUnit(FBHM);
  // The member of the same name hides the free function, hence the qualifier.
  lumidot::RefreshFromUnits(FBHSub);
  FBHC.RefreshFromUnits();
}

void TBH::SelectOutlines(ISheet& Sheet) const {
  SelectUnit(FBHM, Sheet);
  SelectUnits(FBHSub, Sheet);
}

void TBH::SelectLamps(ISheet& Sheet) const {
  FBHC.SelectUnits(Sheet);
}

void TBH::SelectAll(ISheet& Sheet) const {
  SelectOutlines(Sheet);
  SelectLamps(Sheet);
}

void TBH::Draw(ISheet& Sheet, int DX, IProgress& Progress) {
  lumidot::Draw(FBHM, Sheet, DX);
  for (const auto& hole : FBHSub)
    lumidot::Draw(*hole, Sheet, DX);
  // The inner bar counts lamps only; it is set up after the outlines are drawn and restarts for
  // each stroke.
  Progress.SetInnerMax(FBHC.Count());
  Progress.SetInnerPosition(0);
  for (const auto& lamp : FBHC) {
    lamp->Draw(Sheet, DX);
    Progress.StepInner();
  }
}

int TBHs::Add(std::unique_ptr<TBH> S) {
  FItems.push_back(std::move(S));
  return Count() - 1;
}

TBH* TBHs::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TBHs::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    // Destroys the stroke and moves later ones down an index, so pointers to it and stored indices
    // go stale. Other indices out of range are ignored.
    FItems.erase(FItems.begin() + Index);
  }
}

std::int64_t TBHs::LampCount() const {
  std::int64_t Sum = 0;
  for (const auto& S : FItems) {
    Sum += S->LampCount();
  }
  return Sum;
}

void TBHs::ShiftX(int DX) {
  for (const auto& S : FItems) {
    S->ShiftX(DX);
  }
}

void TBHs::Scale(bool ScaleX, bool ScaleY, double Factor) {
  for (const auto& S : FItems) {
    S->Scale(ScaleX, ScaleY, Factor);
  }
}

void TBHs::RefreshFromUnits() {
  for (const auto& S : FItems) {
    S->RefreshFromUnits();
  }
}

bool TBHs::AddLampUnit(const IUnitPtr& Unit) {
  // The last stroke wins: a stroke formed later may lie inside an earlier
  // one's main outline (in its hole), and the inner one is the better owner.
  for (auto It = FItems.rbegin(); It != FItems.rend(); ++It)
    if ((*It)->ContainsUnit(Unit)) {
      (*It)->AddLampFromUnit(Unit);
      return true;
    }
  // Also the result for a null Unit, which no stroke contains.
  return false;
}

TBH* TBHs::FindByOutline(const IUnitPtr& Unit) const {
  for (const auto& S : FItems) {
    if (S->OwnsOutline(Unit)) {
      return S.get();
    }
  }
  return nullptr;
}

TPolygon* TBHs::FindOutline(const IUnitPtr& Unit) const {
  for (const auto& S : FItems) {
    if (TPolygon* P = S->FindOutline(Unit)) {
      return P;
    }
  }
  return nullptr;
}

void TBHs::SelectAll(ISheet& Sheet) const {
  for (const auto& S : FItems) {
    S->SelectAll(Sheet);
  }
}

}  // namespace lumidot
