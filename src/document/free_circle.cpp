// Free circles: copied and listed.
#include "document/free_circle.h"

namespace lumidot {

std::unique_ptr<TFreeCircle> TFreeCircle::Clone() const {
  // FDrawingKey stays 0 in the copy, since the key stands for the unit showing the original.
  auto Copy = std::make_unique<TFreeCircle>();
  Copy->FX = FX;
  Copy->FY = FY;
  Copy->FWidth = FWidth;
  Copy->FHeight = FHeight;
  return Copy;
}

TFreeCircle* TFreeCircles::Add(std::unique_ptr<TFreeCircle> Circle) {
  FItems.push_back(std::move(Circle));
  // The pointer outlives later growth of the list, which moves the owning pointers but not the
  // circles.
  return FItems.back().get();
}

TFreeCircle* TFreeCircles::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    return nullptr;
  return FItems[static_cast<std::size_t>(Index)].get();
}

}  // namespace lumidot
