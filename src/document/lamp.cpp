// Lamps: creation, drawing into the sheet and moving.
#include "document/lamp.h"

namespace lumidot {

std::unique_ptr<TLamp> TLamp::CreateFromUnit(const IUnitPtr& Unit) {
  auto Lamp = std::make_unique<TLamp>();
  if (Unit) {
    Lamp->FX = Unit->Left();
    Lamp->FY = Unit->Top();
  }
  Lamp->FUnit = Unit;
  return Lamp;
}

void TLamp::Draw(ISheet& Sheet, int DX, double Diameter) {
  if (FUnit) {
    Sheet.DeleteUnit(FUnit);
    FUnit.reset();
  }
  FUnit = Sheet.AddUnit(kCircleKind, FX + DX, FY, Diameter, Diameter);
}

void TLamp::Scale(bool ScaleX, bool ScaleY, double Factor) {
  if (ScaleX) {
    FX *= Factor;
  }
  if (ScaleY) {
    FY *= Factor;
  }
}

void TLamp::RefreshFromUnit() {
  if (FUnit) {
    FX = FUnit->Left();
    FY = FUnit->Top();
  }
}

void TLamp::SelectUnit(ISheet& Sheet) const {
  if (FUnit) {
    Sheet.Selection().Add(FUnit);
  }
}

TLamp* TLamps::Add(std::unique_ptr<TLamp> Lamp) {
  FItems.push_back(std::move(Lamp));
  return FItems.back().get();
}

TLamp* TLamps::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TLamps::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

std::vector<std::unique_ptr<TLamp>> TLamps::ExtractIf(
    const std::function<bool(const TLamp&)>& Leaves) {
  std::vector<std::unique_ptr<TLamp>> Taken;
  std::vector<std::unique_ptr<TLamp>> Kept;
  for (auto& Lamp : FItems)
    (Leaves(*Lamp) ? Taken : Kept).push_back(std::move(Lamp));
  FItems = std::move(Kept);
  return Taken;
}

void TLamps::SelectUnits(ISheet& Sheet) const {
  for (const auto& Lamp : FItems) {
    Lamp->SelectUnit(Sheet);
  }
}

void TLamps::RefreshFromUnits() {
  for (const auto& Lamp : FItems) {
    Lamp->RefreshFromUnit();
  }
}

void TLamps::RemoveUnits(ISheet& Sheet) {
  // One call for the whole list: the sheet takes them out in time linear in
  // their number.
  std::vector<IUnitPtr> Units;
  Units.reserve(FItems.size());
  for (const auto& Lamp : FItems) {
    if (Lamp->FUnit) {
      Units.push_back(std::move(Lamp->FUnit));
    }
  }
  Sheet.DeleteUnits(Units);
}

}  // namespace lumidot
