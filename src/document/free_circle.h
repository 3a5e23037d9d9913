// TFreeCircle, a circle drawn with the pen where no stroke takes it, and
// TFreeCircles, the document's list of them. They are shown and drawn into
// pictures like lamps, but they are no lamps: never saved, counted or
// exported.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lumidot {

class TFreeCircle {
 public:
  TFreeCircle() = default;
  TFreeCircle(const TFreeCircle&) = delete;
  TFreeCircle& operator=(const TFreeCircle&) = delete;

  // A copy of the box.
  std::unique_ptr<TFreeCircle> Clone() const;

  // The box of the circle: its top-left corner and its size.
  double FX = 0;
  double FY = 0;
  double FWidth = 0;
  double FHeight = 0;
  // The drawing binding's key for the unit showing the circle, 0 for none;
  // a plain value the binding alone gives out and reads.
  std::uint32_t FDrawingKey = 0;
};

class TFreeCircles {
 public:
  TFreeCircle* Add(std::unique_ptr<TFreeCircle> Circle);
  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr for an index outside the list.
  TFreeCircle* Items(int Index) const;
  void Clear() { FItems.clear(); }
  // Takes out the circles for which Leaves holds, in order, and hands them
  // over; the others keep their order.
  template <class TLeaves>
  std::vector<std::unique_ptr<TFreeCircle>> ExtractIf(TLeaves&& Leaves);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TFreeCircle>> FItems;
};

template <class TLeaves>
std::vector<std::unique_ptr<TFreeCircle>> TFreeCircles::ExtractIf(TLeaves&& Leaves) {
  std::vector<std::unique_ptr<TFreeCircle>> Taken;
  std::vector<std::unique_ptr<TFreeCircle>> Kept;
  for (auto& Circle : FItems) {
    if (Leaves(static_cast<const TFreeCircle&>(*Circle)))
      Taken.push_back(std::move(Circle));
    else
      Kept.push_back(std::move(Circle));
  }
  FItems = std::move(Kept);
  return Taken;
}

}  // namespace lumidot
