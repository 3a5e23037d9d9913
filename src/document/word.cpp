// Characters and the document: placing new characters side by side,
// counting lamps, finding outlines by their drawn units and erasing a
// character's units.
#include "document/word.h"

#include <algorithm>
#include <atomic>

#include "document/hole.h"

namespace lumidot {

namespace {

// Keeps the document's characters in an ordered list that owns them, each with a number drawn from
// one atomic counter shared by the whole program. Searches and totals walk the list in order and
// pass the question on to each character; lookups stop at the first that answers. Indexes are
// plain positions, so they shift whenever a character before them is inserted or removed.
std::uint64_t NextWordId() {
  static std::atomic<std::uint64_t> Last{0};
  return ++Last;
}

}  // namespace

TWord::TWord(const QString& Text) : FWordStr(Text), FId(NextWordId()) {
}

TPolygon* TWord::FindOutline(const IUnitPtr& Unit) const {
  if (FBHs.Count() == 0) {
    return nullptr;
  }
  return FBHs.FindOutline(Unit);
}

// Works through the sheet's selection: the units must be selected first, since DeleteSelected
// takes whatever is selected at that moment.
void TWord::EraseUnits(ISheet& Sheet) const {
  SelectAll(Sheet);
  Sheet.DeleteSelected();
}

int TWords::Add(std::unique_ptr<TWord> W) {
  FItems.push_back(std::move(W));
  return Count() - 1;
}

TWord* TWords::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TWords::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

std::unique_ptr<TWord> TWords::Extract(int Index) {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  // The pointer is moved out before its emptied place is erased, so the character survives and
  // passes to the caller, whereas Delete destroys it.
  std::unique_ptr<TWord> Taken = std::move(FItems[static_cast<std::size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  return Taken;
}

void TWords::Insert(int Index, std::unique_ptr<TWord> W) {
  // An index outside the list goes to the nearer end: with 3 characters, -1 inserts at the front
  // and 7 appends.
  FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), std::move(W));
}

int TWords::AddCharacter(const QString& Text) {
  auto W = std::make_unique<TWord>(Text);
  W->SetBoundWidth(GHole.FWordWidth);
  W->SetBoundHeight(GHole.FWordHeight);
  // W is empty once moved into Add, so the raw pointer is kept to set the left edge, which needs
  // the index Add returns.
  TWord* Added = W.get();
  const int Index = Add(std::move(W));
  // Placed by index alone: after a deletion a new box may overlap one that
  // remains, as the document has always done.
  Added->SetBoundLeft(Index * GHole.FWordWidth + 20);
  return Index;
}

std::int64_t TWords::LampCount() const {
  std::int64_t Sum = 0;
  for (const auto& W : FItems) {
    Sum += W->LampCount();
  }
  return Sum;
}

TBH* TWords::FindByOutline(const IUnitPtr& Unit) const {
  for (const auto& W : FItems) {
    if (TBH* S = W->FBHs.FindByOutline(Unit)) {
      return S;
    }
  }
  return nullptr;
}

TPolygon* TWords::FindOutline(const IUnitPtr& Unit) const {
  for (const auto& W : FItems) {
    if (TPolygon* P = W->FindOutline(Unit)) {
      return P;
    }
  }
  return nullptr;
}

// The first character to accept the unit keeps it and later ones are not asked; false means that
// none took it.
bool TWords::AddLampUnit(const IUnitPtr& Unit) {
  for (const auto& Word : FItems)
    if (Word->AddLampUnit(Unit))
      return true;
  return false;
}

void TWords::RefreshFromUnits() {
  for (const auto& W : FItems) {
    W->RefreshFromUnits();
  }
}

}  // namespace lumidot
