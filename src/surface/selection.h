// TSelection, the sheet's selection: units in the order they were added,
// each at most once. Adding, removing and the membership test take constant
// time, so selecting and deleting tens of thousands of units stays fast.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/drawing_interface.h"

namespace lumidot {

class TSheet;
class TUnit;

class TSelection final : public IGroup {
 public:
  explicit TSelection(TSheet& Sheet) : FSheet(Sheet) {}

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

  // Repaint false: neither the item nor the sheet's listener hear of it (the
  // caller repaints once after a bulk change).
  void AddUnit(TUnit& Unit, bool Repaint = true);
  void RemoveUnit(TUnit& Unit, bool Repaint = true);
  // Empties the selection without repainting or telling anyone (the sheet
  // is being emptied).
  void ClearQuietly();
  // The selected units in selection order.
  const std::vector<TUnit*>& Units() const;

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

  TSheet& FSheet;
  mutable std::vector<TUnit*> FUnits;  // none where a unit was removed
  std::size_t FCount = 0;
};

}  // namespace lumidot
