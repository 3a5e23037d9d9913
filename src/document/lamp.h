// TLamp, one lamp hole of the sign, and TLamps, the lamps of a stroke.
// A lamp stores only the top-left corner of its square; its size is always
// the project's lamp diameter at the time of use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/point.h"

namespace lumidot {

class TLamp {
 public:
  TLamp() = default;
  // A lamp whose square has its top-left corner at P, not drawn yet.
  explicit TLamp(const TFloatPoint& P) : FX(P.X), FY(P.Y) {}
  TLamp(const TLamp&) = delete;
  TLamp& operator=(const TLamp&) = delete;

  void ShiftX(int DX) { FX += DX; }
  void ShiftY(int DY) { FY += DY; }
  // Moves the corner only; the lamp keeps the project's diameter.
  void Scale(bool ScaleX, bool ScaleY, double Factor);

  TFloatPoint Centre(double Diameter) const { return {FX + Diameter / 2, FY + Diameter / 2}; }

  double FX = 0;
  double FY = 0;
  bool FTouched = false;  // set by the outline push-out; nothing clears it
  int FRow = 0;           // lattice row and column, filled by the workbook export
  int FCol = 0;
  // The drawing binding's key for the unit showing the lamp, 0 for none; a
  // plain value the binding alone gives out and reads.
  std::uint32_t FDrawingKey = 0;
};

class TLamps {
 public:
  TLamp* Add(std::unique_ptr<TLamp> Lamp);
  // nullptr for an index outside the list.
  TLamp* Items(int Index) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  void Delete(int Index);
  void Clear() { FItems.clear(); }
  // Takes the lamps for which Leaves answers true out of the list and hands
  // them over in list order; the others stay, in their order.
  std::vector<std::unique_ptr<TLamp>> ExtractIf(const std::function<bool(const TLamp&)>& Leaves);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TLamp>> FItems;
};

}  // namespace lumidot
