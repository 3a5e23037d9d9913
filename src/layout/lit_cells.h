// The lattice cells the document's lamps light. Where character boxes
// overlap (a negative spacing, artwork beside a character), two characters
// may light the same cell: the one that lit it first keeps its lamp.
#pragma once

#include <unordered_set>
#include <vector>

#include "document/character.h"
#include "document/lattice.h"
#include "layout/drawing_binding.h"

namespace lumidot {

class TLitCells {
 public:
  // The cells of Lattice, a lamp's being the one holding its centre.
  explicit TLitCells(const TLattice& Lattice);

  // Marks the cells of Character's lamps lit.
  void Add(const TCharacter& Character);
  // Deletes from Character every lamp whose cell is lit already, with its
  // drawing, then marks the cells of the lamps left lit.
  // Returns how many were deleted. Two lamps of Character itself on one
  // cell both stay. With Zone, only lamps whose centre lies in one of its
  // boxes are looked at: where no other character reaches, no cell can be
  // shared, so a sign of a million lamps keeps only its overlaps here.
  int DropLit(TCharacter& Character, TDrawingBinding& Drawing,
              const std::vector<TRealBound>* Zone = nullptr);

 private:
  TLatticeCell CellOf(const TLamp& Lamp) const;

  TLattice FLattice;
  std::unordered_set<TLatticeCell, TLatticeCellHash> FLit;
};

}  // namespace lumidot
