// The arrangement commands over a sheet's selection.
#include "tools/arrange.h"

#include <algorithm>
#include <cmath>

#include "document/lattice.h"

namespace lumidot {

namespace {

// Copies the selection into a list in selection order, so the commands below can move units while
// walking a list of their own. A negative Count gives an empty list: the clamp to 0 keeps the cast
// to size_t from asking reserve for a huge amount, and the loop never runs.
std::vector<IUnitPtr> SelectedUnits(ISheet& Sheet) {
  IGroup& Selection = Sheet.Selection();
  std::vector<IUnitPtr> Units;
  const int Count = Selection.Count();
  Units.reserve(static_cast<std::size_t>(std::max(Count, 0)));
  for (int i = 0; i < Count; ++i)
    Units.push_back(Selection.Items(i));
  return Units;
}

// Twice the rounded half gap, so an odd gap of 13 gives 12 and 15 gives 16.
double EvenGap(double Gap) {
  // nearbyint, in the default rounding mode, takes a half to the even neighbour: 13 / 2 = 6.5
  // becomes 6, 15 / 2 = 7.5 becomes 8.
  return 2 * std::nearbyint(Gap / 2);
}

using TGetter = double (IUnit::*)() const;
using TSetter = void (IUnit::*)(double);

// Works on one axis, chosen by the three member pointers: only SetPosition is called, so the other
// coordinate stays. The result is the sorted order, which the spacing commands need for snapping.
std::vector<IUnitPtr> Stack(ISheet& Sheet, TGetter Position, TGetter Size, TSetter SetPosition,
                            double Gap) {
  std::vector<IUnitPtr> Units = SelectedUnits(Sheet);
  if (Units.size() < 2)
    return {};
  // Keyed once, so the order does not depend on reading a unit twice.
  std::vector<std::pair<double, IUnitPtr>> Keyed;
  Keyed.reserve(Units.size());
  for (const IUnitPtr& Unit : Units)
    Keyed.emplace_back(((*Unit).*Position)(), Unit);
  std::stable_sort(Keyed.begin(), Keyed.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  std::vector<IUnitPtr> Order;
  Order.reserve(Keyed.size());
  for (auto& Item : Keyed)
    Order.push_back(std::move(Item.second));
  // Position is read back from a neighbour that has already been moved, so the gaps chain. Tops 0,
  // 5 and 40 with heights of 10 and a gap of 12 become 0, 22 and 44.
  for (std::size_t i = 1; i < Order.size(); ++i) {
    const IUnit& Before = *Order[i - 1];
    ((*Order[i]).*SetPosition)((Before.*Position)() + (Before.*Size)() + Gap);
  }
  return Order;
}

}  // namespace

void AlignLeft(ISheet& Sheet) {
  const std::vector<IUnitPtr> Units = SelectedUnits(Sheet);
  double M = 99999;
  for (const IUnitPtr& Unit : Units)
    if (Unit->Left() < M)
      M = Unit->Left();
  for (const IUnitPtr& Unit : Units)
    Unit->SetLeft(M);
}

void AlignTop(ISheet& Sheet) {
  const std::vector<IUnitPtr> Units = SelectedUnits(Sheet);
  double M = 99999;
  for (const IUnitPtr& Unit : Units)
    if (Unit->Top() < M)
      M = Unit->Top();
  for (const IUnitPtr& Unit : Units)
    Unit->SetTop(M);
}

// The edge is settled in a first pass, before any unit moves. Left 10 with width 20 and Left 50
// with width 10 give M = 60, hence new Lefts of 40 and 50.
void AlignRight(ISheet& Sheet) {
  const std::vector<IUnitPtr> Units = SelectedUnits(Sheet);
  double M = 0;
  for (const IUnitPtr& Unit : Units)
    if (Unit->Left() + Unit->Width() > M)
      M = Unit->Left() + Unit->Width();
  for (const IUnitPtr& Unit : Units)
    Unit->SetLeft(M - Unit->Width());
}

void AlignBottom(ISheet& Sheet) {
  const std::vector<IUnitPtr> Units = SelectedUnits(Sheet);
  double M = 0;
  for (const IUnitPtr& Unit : Units)
    if (Unit->Top() + Unit->Height() > M)
      M = Unit->Top() + Unit->Height();
  for (const IUnitPtr& Unit : Units)
    Unit->SetTop(M - Unit->Height());
}

std::vector<IUnitPtr> StackVertically(ISheet& Sheet, const TLayoutParameters& Parameters) {
  return Stack(Sheet, &IUnit::Top, &IUnit::Height, &IUnit::SetTop, EvenGap(Parameters.FRealInterV));
}

std::vector<IUnitPtr> StackHorizontally(ISheet& Sheet, const TLayoutParameters& Parameters) {
  return Stack(Sheet, &IUnit::Left, &IUnit::Width, &IUnit::SetLeft,
               EvenGap(Parameters.FRealInterH));
}

namespace {

// Sets both coordinates, each worked out from its own current value alone.
void SnapOne(IUnit& Unit, const TLattice& Lattice) {
  Unit.SetLeft(Lattice.SnapLeft(Unit.Left()));
  Unit.SetTop(Lattice.SnapTop(Unit.Top()));
}

}  // namespace

void VerticalSpacing(ISheet& Sheet, const TLayoutParameters& Parameters) {
  // Leaves before the lattice is built, so parameters are not looked at when there is nothing to
  // space.
  if (Sheet.Selection().Count() < 2)
    return;
  const TLattice Lattice = TLattice::Of(Parameters);  // refused before anything moves
  // Stacking is complete before the first unit is snapped. Snapping in between would feed the
  // snapped positions into the next unit's place.
  for (const IUnitPtr& Unit : StackVertically(Sheet, Parameters))
    SnapOne(*Unit, Lattice);
}

void HorizontalSpacing(ISheet& Sheet, const TLayoutParameters& Parameters) {
  if (Sheet.Selection().Count() < 2)
    return;
  const TLattice Lattice = TLattice::Of(Parameters);
  for (const IUnitPtr& Unit : StackHorizontally(Sheet, Parameters))
    SnapOne(*Unit, Lattice);
}

void SnapUnitToGrid(IUnit& Unit, const TLayoutParameters& Parameters) {
  SnapOne(Unit, TLattice::Of(Parameters));
}

void SnapToGrid(ISheet& Sheet, const TLayoutParameters& Parameters) {
  const std::vector<IUnitPtr> Units = SelectedUnits(Sheet);
  // With nothing selected the parameters are never turned into a lattice.
  if (Units.empty())
    return;
  const TLattice Lattice = TLattice::Of(Parameters);
  for (const IUnitPtr& Unit : Units)
    SnapOne(*Unit, Lattice);
}

}  // namespace lumidot
