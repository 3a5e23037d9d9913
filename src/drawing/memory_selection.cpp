// TMemorySelection: the ordered set of selected units and its union box.
#include "drawing/memory_selection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "drawing/memory_sheet.h"
#include "drawing/memory_unit.h"

namespace lumidot {

// Keeps the selected units as raw pointers in a list that may have blank places. Each unit carries
// its own selected flag and its slot in the list, so joining and leaving need no search. FCount
// counts the live entries and can be smaller than the list until Compact closes the gaps, which
// access by index and Units do first.
void TMemorySelection::Add(const IUnitPtr& Unit) {
  if (auto* Own = dynamic_cast<TMemoryUnit*>(Unit.get()))
    AddUnit(*Own);
}

void TMemorySelection::AddUnit(TMemoryUnit& Unit) {
  // The flag on the unit is the membership test, which keeps a unit from being listed twice.
  if (Unit.FSelected || !Unit.FOnSheet || Unit.FSheet != &FSheet)
    return;
  Unit.FSelected = true;
  Unit.FSelectionSlot = static_cast<std::uint32_t>(FUnits.size());
  FUnits.push_back(&Unit);
  ++FCount;
}

void TMemorySelection::RemoveUnit(TMemoryUnit& Unit) {
  if (!Unit.FSelected || Unit.FSheet != &FSheet)
    return;
  Unit.FSelected = false;
  // The place is blanked, not erased, so the slots stored in the other units stay right.
  FUnits[Unit.FSelectionSlot] = nullptr;
  --FCount;
  // Squeezing waits until over half the places are blank: a list of 100 is compacted when 49 units
  // remain. Lists of up to 64 places are left alone.
  if (FUnits.size() > 64 && FCount < FUnits.size() / 2)
    Compact();
}

void TMemorySelection::Clear() {
  // The flags must be dropped along with the list, or AddUnit would refuse these units afterwards.
  for (TMemoryUnit* Unit : FUnits) {
    if (Unit != nullptr)
      Unit->FSelected = false;
  }
  FUnits.clear();
  FCount = 0;
}

void TMemorySelection::Compact() const {
  if (FUnits.size() == FCount)
    return;
  // Erasing keeps the selection order but moves entries forward, so each slot is written anew.
  std::erase(FUnits, nullptr);
  for (std::size_t I = 0; I < FUnits.size(); ++I)
    FUnits[I]->FSelectionSlot = static_cast<std::uint32_t>(I);
}

const std::vector<TMemoryUnit*>& TMemorySelection::Units() const {
  Compact();
  return FUnits;
}

IUnitPtr TMemorySelection::Items(int Index) const {
  if (Index < 0 || static_cast<std::size_t>(Index) >= FCount) {
    throw std::runtime_error("The selection has no unit " + std::to_string(Index) + " (it holds " +
                             std::to_string(FCount) + ")");
  }
  Compact();
  return FSheet.SharedUnit(*FUnits[static_cast<std::size_t>(Index)]);
}

TMemorySelection::TBox TMemorySelection::UnionBox() const {
  bool First = true;
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // Going through right minus left could round: 0.1 + 0.2 - 0.1 does not give exactly 0.2 in
  // doubles.
  if (FCount == 1) {
    // One unit: its own box, read exactly as written.
    const IUnit& Unit = Units().front()->Interface();
    return TBox{Unit.Left(), Unit.Top(), Unit.Width(), Unit.Height()};
  }
  // Blank places are skipped here without compacting; an empty selection leaves all four values 0.
  for (const TMemoryUnit* Own : FUnits) {
    if (Own == nullptr)
      continue;
    const IUnit& Unit = Own->Interface();
    const double Left = Unit.Left(), Top = Unit.Top();
    const double Right = Left + Unit.Width(), Bottom = Top + Unit.Height();
    if (First) {
      MinX = Left;
      MinY = Top;
      MaxX = Right;
      MaxY = Bottom;
      First = false;
    } else {
      MinX = std::min(MinX, Left);
      MinY = std::min(MinY, Top);
      MaxX = std::max(MaxX, Right);
      MaxY = std::max(MaxY, Bottom);
    }
  }
  return TBox{MinX, MinY, MaxX - MinX, MaxY - MinY};
}

}  // namespace lumidot
