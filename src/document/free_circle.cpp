// Free circles: taken from their units, copied and read back.
#include "document/free_circle.h"

namespace lumidot {

std::unique_ptr<TFreeCircle> TFreeCircle::CreateFromUnit(const IUnitPtr& Unit) {
  auto Circle = std::make_unique<TFreeCircle>();
  Circle->FUnit = Unit;
  Circle->RefreshFromUnit();
  return Circle;
}

std::unique_ptr<TFreeCircle> TFreeCircle::Clone() const {
  auto Copy = std::make_unique<TFreeCircle>();
  Copy->FX = FX;
  Copy->FY = FY;
  Copy->FWidth = FWidth;
  Copy->FHeight = FHeight;
  Copy->FUnit = FUnit;
  return Copy;
}

void TFreeCircle::RefreshFromUnit() {
  if (FUnit) {
    FX = FUnit->Left();
    FY = FUnit->Top();
    FWidth = FUnit->Width();
    FHeight = FUnit->Height();
  }
}

TFreeCircle* TFreeCircles::Add(std::unique_ptr<TFreeCircle> Circle) {
  FItems.push_back(std::move(Circle));
  return FItems.back().get();
}

TFreeCircle* TFreeCircles::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    return nullptr;
  return FItems[static_cast<std::size_t>(Index)].get();
}

TFreeCircle* TFreeCircles::FindByUnit(const IUnitPtr& Unit) const {
  if (!Unit)
    return nullptr;
  for (const auto& Circle : FItems)
    if (Circle->FUnit == Unit)
      return Circle.get();
  return nullptr;
}

void TFreeCircles::RefreshFromUnits() {
  for (const auto& Circle : FItems)
    Circle->RefreshFromUnit();
}

}  // namespace lumidot
