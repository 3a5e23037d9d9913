// The selection of a sheet in memory: units in the order they were added,
// each at most once; adding, removing and the membership test take
// constant time.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/drawing_interface.h"

namespace lumidot {

class TMemorySheet;
class TMemoryUnit;

class TMemorySelection final : public IGroup {
 public:
  explicit TMemorySelection(TMemorySheet& Sheet) : FSheet(Sheet) {}

  // A unit of another sheet, or one no longer on a sheet, is not added.
  void Add(const IUnitPtr& Unit) override;
  void Clear() override;
  int Count() const override { return static_cast<int>(FCount); }
  // Index from 0 to Count() - 1; any other index throws.
  IUnitPtr Items(int Index) const override;
  double Left() const override { return UnionBox().Left; }
  double Top() const override { return UnionBox().Top; }
  double Width() const override { return UnionBox().Width; }
  double Height() const override { return UnionBox().Height; }

  void AddUnit(TMemoryUnit& Unit);
  void RemoveUnit(TMemoryUnit& Unit);
  // The selected units in selection order.
  const std::vector<TMemoryUnit*>& Units() const;

 private:
  struct TBox {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
  };
  TBox UnionBox() const;
  // Squeezes out the places of removed units.
  void Compact() const;

  TMemorySheet& FSheet;
  mutable std::vector<TMemoryUnit*> FUnits;  // none where a unit was removed
  std::size_t FCount = 0;
};

}  // namespace lumidot
