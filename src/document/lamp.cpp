// Lamps: creation, moving and the list of a stroke.
#include "document/lamp.h"

namespace lumidot {

// Scales about the sheet's origin. With a diameter of 10 and a factor of 2, a corner at 30 goes to
// 60, so the centre goes from 35 to 65 and not to 70.
void TLamp::Scale(bool ScaleX, bool ScaleY, double Factor) {
  if (ScaleX) {
    FX *= Factor;
  }
  if (ScaleY) {
    FY *= Factor;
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
  // FItems holds only emptied pointers by now, so it must be replaced before anything walks the
  // list again.
  FItems = std::move(Kept);
  return Taken;
}

}  // namespace lumidot
