// TSelection: the ordered set of selected units and its union box.
#include "surface/selection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "surface/sheet.h"
#include "surface/unit.h"

namespace lumidot {

namespace {

// Past this many units a selection change repaints the whole scene once
// instead of every item on its own.
constexpr std::size_t kBulkRepaint = 256;

}  // namespace

void TSelection::Add(const IUnitPtr& Unit) {
  // The cast gives null for a null pointer or a foreign implementation, and both are ignored.
  if (auto* Own = dynamic_cast<TUnit*>(Unit.get())) {
    AddUnit(*Own);
  }
}

void TSelection::AddUnit(TUnit& Unit, bool Repaint) {
  if (Unit.FSelected || Unit.FSheet != &FSheet) {
    return;
  }
  Unit.FSelected = true;
  // The size before the push is the index the unit is about to get; RemoveUnit relies on it to
  // find the entry without a search.
  Unit.FSelectionSlot = FUnits.size();
  FUnits.push_back(&Unit);
  ++FCount;
  if (Repaint) {
    FSheet.RepaintUnit(Unit);
    FSheet.SelectionChanged();
  }
}

void TSelection::RemoveUnit(TUnit& Unit, bool Repaint) {
  if (!Unit.FSelected || Unit.FSheet != &FSheet) {
    return;
  }
  Unit.FSelected = false;
  // Leaves a hole instead of erasing, so the slots of later units stay right and the cost stays
  // constant. Loops over FUnits must skip null until Compact has run.
  FUnits[Unit.FSelectionSlot] = nullptr;
  --FCount;
  // Compacts once holes outnumber units, which spreads the sweep over many removals: of 100
  // entries, the removal that leaves 49 triggers it.
  if (FUnits.size() > 64 && FCount < FUnits.size() / 2) {
    Compact();
  }
  if (Repaint) {
    FSheet.RepaintUnit(Unit);
    FSheet.SelectionChanged();
  }
}

void TSelection::Clear() {
  if (FUnits.empty()) {
    return;
  }
  const bool Bulk = FCount > kBulkRepaint;
  for (TUnit* Unit : FUnits) {
    if (Unit != nullptr) {
      Unit->FSelected = false;
      if (!Bulk) {
        FSheet.RepaintUnit(*Unit);
      }
    }
  }
  // Emptied before SelectionChanged, so a listener that reads the selection finds it empty.
  FUnits.clear();
  FCount = 0;
  if (Bulk) {
    FSheet.update();
  }
  FSheet.SelectionChanged();
}

void TSelection::ClearQuietly() {
  for (TUnit* Unit : FUnits) {
    if (Unit != nullptr) {
      Unit->FSelected = false;
    }
  }
  FUnits.clear();
  FCount = 0;
}

// Keeps the selection order. The slots must be renumbered with the erase, or a later RemoveUnit
// would blank another unit's entry. Without holes it returns at once, so calling Items in a loop
// stays cheap.
void TSelection::Compact() const {
  if (FUnits.size() == FCount) {
    return;
  }
  std::erase(FUnits, nullptr);
  for (std::size_t I = 0; I < FUnits.size(); ++I) {
    FUnits[I]->FSelectionSlot = I;
  }
}

// Returns the live list, which adding or removing units changes; a caller that removes while
// iterating needs a copy, as TSheet::DeleteSelected takes.
const std::vector<TUnit*>& TSelection::Units() const {
  Compact();
  return FUnits;
}

IUnitPtr TSelection::Items(int Index) const {
  // Compared with FCount rather than the list's size, which may still include holes.
  if (Index < 0 || static_cast<std::size_t>(Index) >= FCount) {
    throw std::runtime_error("The selection has no unit " + std::to_string(Index) + " (it holds " +
                             std::to_string(FCount) + ")");
  }
  Compact();
  return FSheet.SharedUnit(*FUnits[static_cast<std::size_t>(Index)]);
}

TSelection::TBox TSelection::UnionBox() const {
  if (FCount == 1) {
    // One unit: its own box, read exactly as written.
    const QRectF Box = Units().front()->Box();
    return TBox{Box.x(), Box.y(), Box.width(), Box.height()};
  }
  bool First = true;
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  for (const TUnit* Unit : FUnits) {
    if (Unit == nullptr) {
      continue;
    }
    const QRectF Box = Unit->Box();
    const double Right = Box.x() + Box.width(), Bottom = Box.y() + Box.height();
    // The first box seeds the limits, so the initial zeros do not pull the union to the origin:
    // spans 10 to 20 and 30 to 50 give Left 10 and Width 40. An empty selection yields all zeros.
    if (First) {
      MinX = Box.x();
      MinY = Box.y();
      MaxX = Right;
      MaxY = Bottom;
      First = false;
    } else {
      MinX = std::min(MinX, Box.x());
      MinY = std::min(MinY, Box.y());
      MaxX = std::max(MaxX, Right);
      MaxY = std::max(MaxY, Bottom);
    }
  }
  return TBox{MinX, MinY, MaxX - MinX, MaxY - MinY};
}

}  // namespace lumidot
