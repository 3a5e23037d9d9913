// Lit lattice cells and the dropping of a second lamp on one.
#include "layout/lit_cells.h"

#include <algorithm>
#include <vector>

namespace lumidot {

TLitCells::TLitCells(const TLattice& Lattice) : FLattice(Lattice) {
}

TLatticeCell TLitCells::CellOf(const TLamp& Lamp) const {
  return FLattice.CellOfLamp({Lamp.FX, Lamp.FY});
}

void TLitCells::Add(const TCharacter& Character) {
  for (const auto& Stroke : Character.FStrokes)
    for (const auto& Lamp : Stroke->FLamps)
      FLit.insert(CellOf(*Lamp));
}

int TLitCells::DropLit(TCharacter& Character, TDrawingBinding& Drawing,
                       const std::vector<TRealBound>* Zone) {
  // Box edges count as inside, so a centre on the border of a zone is looked at.
  const auto InZone = [&](const TLamp& Lamp) {
    if (Zone == nullptr)
      return true;
    const TFloatPoint C = Lamp.Centre(FLattice.D);
    return std::any_of(Zone->begin(), Zone->end(), [&C](const TRealBound& Box) {
      return C.X >= Box.Left && C.X <= Box.Left + Box.Width && C.Y >= Box.Top &&
             C.Y <= Box.Top + Box.Height;
    });
  };
  int Dropped = 0;
  for (const auto& Stroke : Character.FStrokes) {
    // Backwards, so a deletion does not shift the indices still to visit.
    for (int i = Stroke->FLamps.Count() - 1; i >= 0; --i) {
      TLamp& Lamp = *Stroke->FLamps.Items(i);
      if (!InZone(Lamp) || !FLit.contains(CellOf(Lamp)))
        continue;
      // The drawing is erased through the lamp, so this must come before the lamp leaves its list.
      Drawing.EraseLamp(Lamp);
      Stroke->FLamps.Delete(i);
      ++Dropped;
    }
  }
  // Marking waits until every stroke has been checked; marking earlier would make a character's
  // second lamp on a cell fall to its own first. Lamps outside Zone are left unmarked.
  for (const auto& Stroke : Character.FStrokes)
    for (const auto& Lamp : Stroke->FLamps)
      if (InZone(*Lamp))
        FLit.insert(CellOf(*Lamp));
  return Dropped;
}

}  // namespace lumidot
