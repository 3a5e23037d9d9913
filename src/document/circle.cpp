// Lamps: creation, drawing into the sheet and moving.
#include "document/circle.h"

#include "document/hole.h"

namespace lumidot {

// The lamp keeps Unit itself and not a copy, so the next Draw deletes that same unit from the
// sheet before adding its own. With a null Unit the corner is left as constructed.
std::unique_ptr<TCircle> TCircle::CreateFromUnit(const IUnitPtr& Unit) {
  auto Lamp = std::make_unique<TCircle>();
  if (Unit) {
    Lamp->FX = Unit->Left();
    Lamp->FY = Unit->Top();
  }
  Lamp->FUnit = Unit;
  return Lamp;
}

// The old unit is deleted first, so redrawing does not leave two units for one lamp. DX shifts the
// drawing alone: with FX 10 and DX 5 the unit is added at 15 while FX stays 10.
void TCircle::Draw(ISheet& Sheet, int DX) {
  if (FUnit) {
    Sheet.DeleteUnit(FUnit);
    FUnit.reset();
  }
  const double D = GHole.FRealDiameter;
  FUnit = Sheet.AddUnit(kCircleKind, FX + DX, FY, D, D);
}

// Changes the stored corner only; a unit already on the sheet stays where it is until Draw
// replaces it.
void TCircle::Scale(bool ScaleX, bool ScaleY, double Factor) {
  if (ScaleX) {
    FX *= Factor;
  }
  if (ScaleY) {
    FY *= Factor;
  }
}

void TCircle::RefreshFromUnit() {
  if (FUnit) {
    FX = FUnit->Left();
    FY = FUnit->Top();
  }
}

void TCircle::SelectUnit(ISheet& Sheet) const {
  if (FUnit) {
    Sheet.Selection().Add(FUnit);
  }
}

TCircle* TCircles::Add(std::unique_ptr<TCircle> Lamp) {
  FItems.push_back(std::move(Lamp));
  return FItems.back().get();
}

TCircle* TCircles::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TCircles::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

void TCircles::SelectUnits(ISheet& Sheet) const {
  for (const auto& Lamp : FItems) {
    Lamp->SelectUnit(Sheet);
  }
}

void TCircles::RefreshFromUnits() {
  for (const auto& Lamp : FItems) {
    Lamp->RefreshFromUnit();
  }
}

void TCircles::RemoveUnits(ISheet& Sheet) {
  // One call for the whole list: the sheet takes them out in time linear in
  // their number.
  std::vector<IUnitPtr> Units;
  Units.reserve(FItems.size());
  for (const auto& Lamp : FItems) {
    if (Lamp->FUnit) {
      // Lamps without a unit are skipped, and the others hand their unit over to the list.
      Units.push_back(std::move(Lamp->FUnit));
    }
  }
  Sheet.DeleteUnits(Units);
}

}  // namespace lumidot
