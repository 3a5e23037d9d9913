// Characters and the document: placing new characters side by side,
// counting lamps, finding outlines by their drawn units and erasing a
// character's units.
#include "document/character.h"

#include <algorithm>
#include <atomic>

#include "document/lamp_owners.h"
#include "document/layout_parameters.h"

namespace lumidot {

namespace {

std::uint64_t NextWordId() {
  static std::atomic<std::uint64_t> Last{0};
  return ++Last;
}

}  // namespace

TCharacter::TCharacter(const QString& Text) : FText(Text), FId(NextWordId()) {
}

TPolygon* TCharacter::FindOutline(const IUnitPtr& Unit) const {
  if (FStrokes.Count() == 0) {
    return nullptr;
  }
  return FStrokes.FindOutline(Unit);
}

void TCharacter::EraseUnits(ISheet& Sheet) const {
  SelectAll(Sheet);
  Sheet.DeleteSelected();
}

int TDocument::Add(std::unique_ptr<TCharacter> W) {
  FItems.push_back(std::move(W));
  return Count() - 1;
}

TCharacter* TDocument::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TDocument::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

std::unique_ptr<TCharacter> TDocument::Extract(int Index) {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  std::unique_ptr<TCharacter> Taken = std::move(FItems[static_cast<std::size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  return Taken;
}

void TDocument::Insert(int Index, std::unique_ptr<TCharacter> W) {
  FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), std::move(W));
}

int TDocument::AddCharacter(const QString& Text, const TLayoutParameters& Parameters) {
  auto Character = std::make_unique<TCharacter>(Text);
  Character->SetBoundWidth(Parameters.FWordWidth);
  Character->SetBoundHeight(Parameters.FWordHeight);
  TCharacter* Added = Character.get();
  const int Index = Add(std::move(Character));
  // Placed by index alone: after a deletion a new box may overlap one that
  // remains, as the document has always done.
  Added->SetBoundLeft(Index * Parameters.FWordWidth + 20);
  return Index;
}

std::int64_t TDocument::LampCount() const {
  std::int64_t Sum = 0;
  for (const auto& W : FItems) {
    Sum += W->LampCount();
  }
  return Sum;
}

TStroke* TDocument::FindByOutline(const IUnitPtr& Unit) const {
  for (const auto& W : FItems) {
    if (TStroke* S = W->FStrokes.FindByOutline(Unit)) {
      return S;
    }
  }
  return nullptr;
}

TPolygon* TDocument::FindOutline(const IUnitPtr& Unit) const {
  for (const auto& W : FItems) {
    if (TPolygon* P = W->FindOutline(Unit)) {
      return P;
    }
  }
  return nullptr;
}

bool TDocument::AddLampUnit(const IUnitPtr& Unit) {
  TStroke* Stroke = TLampOwners(*this).Find(Unit).Stroke;
  if (Stroke == nullptr)
    return false;
  Stroke->AddLampFromUnit(Unit);
  return true;
}

void TDocument::RefreshFromUnits() {
  for (const auto& W : FItems) {
    W->RefreshFromUnits();
  }
  FFreeCircles.RefreshFromUnits();
}

}  // namespace lumidot
