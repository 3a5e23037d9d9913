// Characters and the document: placing new characters side by side,
// counting lamps.
#include "document/character.h"

#include <algorithm>
#include <atomic>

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

}  // namespace lumidot
