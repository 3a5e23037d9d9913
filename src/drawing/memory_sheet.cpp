// TMemorySheet: adding, finding, deleting and putting back units.
#include "drawing/memory_sheet.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "drawing/memory_unit.h"

namespace lumidot {

namespace {

// Stores a sheet's units in a slot list that owns them and finds them by name through one list per
// kind, indexed by the unit's number. Adding, deleting and restoring must keep both lists, the
// unit count and the unit's own slot and flags in step. Deletion blanks a slot, and the gaps are
// closed later in one go. A deleted unit keeps its sheet and number, which is what lets
// RestoreUnits put it back under its old name.
TMemoryUnit* Own(const IUnitPtr& Unit) {
  return dynamic_cast<TMemoryUnit*>(Unit.get());
}

}  // namespace

TMemorySheet::~TMemorySheet() {
  // The units may outlive the sheet in the model's hands: cut them loose.
  for (const IUnitPtr& Unit : FUnits) {
    if (Unit) {
      TMemoryUnit& Loose = *Own(Unit);
      Loose.FOnSheet = false;
      Loose.FSelected = false;
      Loose.FSheet = nullptr;
    }
  }
}

// Computes the place from the name instead of searching: with First at 5, "line7" is entry 2. A
// deleted unit's entry is null, so its name finds nothing.
TMemoryUnit* TMemorySheet::Named(const std::string& Name) const {
  for (const bool Circle : {false, true}) {
    const std::string_view Kind = Circle ? kCircleKind : kLineKind;
    if (!Name.starts_with(Kind))
      continue;
    // The exact spelling of a name we give: digits without a leading zero.
    const std::string_view Digits = std::string_view(Name).substr(Kind.size());
    std::uint64_t Number = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
    // Refuses "line", "line07" and "line7x", as well as a number too large for 64 bits, which
    // from_chars reports as an error.
    if (Digits.empty() || Digits.front() == '0' || Error != std::errc() ||
        End != Digits.data() + Digits.size())
      return nullptr;
    const TNameIndex& Index = Circle ? FCircleNames : FLineNames;
    // The first test guards the subtraction, which is unsigned and would wrap round for a number
    // below First.
    if (Number < Index.First || Number - Index.First >= Index.Units.size())
      return nullptr;
    return Index.Units[Number - Index.First];
  }
  return nullptr;
}

IUnitPtr TMemorySheet::AddUnit(const std::string& Kind, double Left, double Top, double Width,
                               double Height) {
  const bool Circle = Kind == kCircleKind;
  if (!Circle && Kind != kLineKind) {
    throw std::runtime_error("The drawing has no unit kind \"" + Kind + "\" (only \"" + kLineKind +
                             "\" and \"" + kCircleKind + "\")");
  }
  // All checks run before a number is drawn or a list touched, so a refused unit leaves the sheet
  // as it was.
  CheckUnitCoordinate(Left, "The left of a unit");
  CheckUnitCoordinate(Top, "The top of a unit");
  CheckUnitSize(Width, "The width of a unit");
  CheckUnitSize(Height, "The height of a unit");
  // Slots are stored in 32 bits, and blank places count towards this limit too.
  if (FUnits.size() >= std::numeric_limits<std::uint32_t>::max())
    throw std::runtime_error("The drawing holds too many units");
  TNameIndex& Names = IndexOf(Circle);
  const std::uint64_t Number = ++Names.Last;
  TMemoryUnit* Added = nullptr;
  IUnitPtr Result;
  if (Circle) {
    auto Unit = std::make_shared<TMemoryCircle>(*this, Number, Left, Top, Width, Height);
    Added = Unit.get();
    Result = std::move(Unit);
  } else {
    auto Unit = std::make_shared<TMemoryLine>(*this, Number, Left, Top, Width, Height);
    Added = Unit.get();
    Result = std::move(Unit);
  }
  Added->FSlot = static_cast<std::uint32_t>(FUnits.size());
  FUnits.push_back(Result);
  ++FUnitCount;
  // The list runs up to the last number given, so appending puts the unit at Number - First: with
  // First 5 and numbers up to 7 listed, number 8 becomes entry 3.
  Names.Units.push_back(Added);
  // Called last, when the unit can already be found by name and deleted by the handler.
  if (FOnUnitAdded)
    FOnUnitAdded(Result);
  return Result;
}

// The unit must be on this sheet; once it is deleted, its slot no longer refers to it.
IUnitPtr TMemorySheet::SharedUnit(const TMemoryUnit& Unit) const {
  return FUnits[Unit.FSlot];
}

std::vector<IUnitPtr> TMemorySheet::Units() const {
  std::vector<IUnitPtr> Result;
  Result.reserve(FUnitCount);
  for (const IUnitPtr& Unit : FUnits) {
    if (Unit)
      Result.push_back(Unit);
  }
  return Result;
}

// Visit must not add or delete units, since either can move the entries of FUnits under the loop.
// Units returns a separate list that holds its own references.
void TMemorySheet::ForEachUnit(const std::function<void(const IUnit&)>& Visit) const {
  for (const IUnitPtr& Unit : FUnits) {
    if (Unit)
      Visit(*Unit);
  }
}

IUnitPtr TMemorySheet::FindUnit(const std::string& Name) const {
  const TMemoryUnit* Found = Named(Name);
  return Found == nullptr ? nullptr : SharedUnit(*Found);
}

void TMemorySheet::DeleteUnit(const IUnitPtr& Unit) {
  TMemoryUnit* Found = Own(Unit);
  if (Found != nullptr && Found->FSheet == this && Found->FOnSheet)
    RemoveUnit(*Found);
}

void TMemorySheet::DeleteUnits(std::span<const IUnitPtr> Units) {
  std::vector<TMemoryUnit*> Ours;
  Ours.reserve(Units.size());
  for (const IUnitPtr& Unit : Units) {
    // Drops only empty pointers and units of another class; RemoveUnits tests the sheet and passes
    // over repeats.
    if (TMemoryUnit* Found = Own(Unit))
      Ours.push_back(Found);
  }
  RemoveUnits(Ours);
}

void TMemorySheet::RestoreUnits(const std::vector<IUnitPtr>& Units) {
  for (const IUnitPtr& Unit : Units) {
    TMemoryUnit* Found = Own(Unit);
    if (Found == nullptr || Found->FOnSheet || Found->FSheet != this)
      continue;
    // Its number keeps its place in the list of its kind, which may have
    // started afresh after the sheet was emptied.
    TNameIndex& Names = IndexOf(Found->IsCircle());
    // If the sheet was emptied after number 10, First is 11. Restoring number 4 then inserts 7
    // blanks in front and sets First to 4, so the unit becomes entry 0 and later numbers keep
    // their places.
    if (Found->FNumber < Names.First) {
      Names.Units.insert(Names.Units.begin(), Names.First - Found->FNumber, nullptr);
      Names.First = Found->FNumber;
    }
    const std::size_t At = Found->FNumber - Names.First;
    if (At >= Names.Units.size())
      Names.Units.resize(At + 1, nullptr);
    if (Names.Units[At] != nullptr)
      continue;
    Names.Units[At] = Found;
    Found->FOnSheet = true;
    Found->FSelected = false;
    // The unit keeps its number but takes a new slot at the end, which places it after the units
    // already there.
    Found->FSlot = static_cast<std::uint32_t>(FUnits.size());
    FUnits.push_back(Unit);
    ++FUnitCount;
  }
}

void TMemorySheet::SelectAll() {
  FSelection.Clear();
  for (const IUnitPtr& Unit : FUnits) {
    if (Unit)
      FSelection.AddUnit(*Own(Unit));
  }
}

void TMemorySheet::DeleteSelected() {
  // A copy is needed because removing units blanks and compacts the selection's own list while
  // RemoveUnits is still walking its argument.
  const std::vector<TMemoryUnit*> Selected = FSelection.Units();
  RemoveUnits(Selected);
}

void TMemorySheet::RemoveUnits(const std::vector<TMemoryUnit*>& Units) {
  std::size_t OnThisSheet = 0;
  for (const TMemoryUnit* Unit : Units)
    OnThisSheet += Unit->FSheet == this && Unit->FOnSheet ? 1 : 0;
  if (OnThisSheet == 0)
    return;
  // Every unit of the sheet, each once: empty it in one sweep.
  if (OnThisSheet == FUnitCount && OnThisSheet == Units.size() &&
      std::unordered_set<const TMemoryUnit*>(Units.begin(), Units.end()).size() == Units.size()) {
    // The set rules out repeats: on a sheet of two units, a list naming the first twice matches
    // both counts, yet the second must stay.
    RemoveAll();
    return;
  }
  for (TMemoryUnit* Unit : Units) {
    // Tested again for each entry because a repeated unit is already off the sheet at its second
    // turn, and its slot is then stale.
    if (Unit->FSheet == this && Unit->FOnSheet)
      RemoveUnit(*Unit);
  }
}

void TMemorySheet::RemoveAll() {
  // The selection holds raw pointers, so it is emptied before the sheet gives up its references,
  // which may be the last ones.
  FSelection.Clear();
  for (const IUnitPtr& Unit : FUnits) {
    if (Unit)
      Own(Unit)->FOnSheet = false;
  }
  FUnits.clear();
  FUnits.shrink_to_fit();
  FUnitCount = 0;
  // The numbers go on; the lists start afresh after the last one given.
  for (TNameIndex* Names : {&FLineNames, &FCircleNames}) {
    Names->Units.clear();
    Names->Units.shrink_to_fit();
    Names->First = Names->Last + 1;
  }
}

void TMemorySheet::RemoveUnit(TMemoryUnit& Unit) {
  // Holds the unit alive until its bookkeeping is undone.
  const IUnitPtr Keep = FUnits[Unit.FSlot];
  // Must come before the sheet's reference is dropped, so that the selection holds no pointer to a
  // unit that may be destroyed.
  FSelection.RemoveUnit(Unit);
  TNameIndex& Names = IndexOf(Unit.IsCircle());
  Names.Units[Unit.FNumber - Names.First] = nullptr;
  // Only leading blanks are removed, and First moves with them: if 6 is already gone, deleting 5
  // moves First from 5 to 7. Blanks further in stay, because an entry's place stands for its
  // number.
  while (!Names.Units.empty() && Names.Units.front() == nullptr) {
    Names.Units.pop_front();
    ++Names.First;
  }
  Unit.FOnSheet = false;
  FUnits[Unit.FSlot].reset();
  --FUnitCount;
  Compact();
}

void TMemorySheet::Compact() {
  const std::size_t Dead = FUnits.size() - FUnitCount;
  // Blanks are tolerated up to 64, or up to a quarter of the live units if that is more: with 1000
  // live units, the 251st blank triggers the squeeze. This spreads the cost of renumbering over
  // many deletions.
  if (Dead <= 64 || Dead * 4 <= FUnitCount)
    return;
  // The order of the units is kept, but their places change, so the loop below must renew each
  // slot: SharedUnit and RemoveUnit index by it.
  std::erase(FUnits, nullptr);
  FUnits.shrink_to_fit();
  for (std::size_t I = 0; I < FUnits.size(); ++I)
    Own(FUnits[I])->FSlot = static_cast<std::uint32_t>(I);
}

}  // namespace lumidot
