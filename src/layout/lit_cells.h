// The lattice cells the document's lamps light. Where character boxes
// overlap (a negative spacing, artwork beside a character), two characters
// may light the same cell: the one that lit it first keeps its lamp.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "document/character.h"
#include "layout/drawing_binding.h"

namespace lumidot {

class TLitCells {
 public:
  // Cells Wr x Hr millimetres (the rounded pitches, corners at whole
  // multiples of them) and lamps of diameter Diameter.
  TLitCells(std::int64_t Wr, std::int64_t Hr, double Diameter);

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
  struct TCell {
    std::int64_t Column = 0;
    std::int64_t Row = 0;
    friend bool operator==(const TCell&, const TCell&) = default;
  };
  struct TCellHash {
    std::size_t operator()(const TCell& C) const {
      return std::hash<std::int64_t>()(C.Column * 1000003 + C.Row);
    }
  };
  TCell CellOf(const TLamp& Lamp) const;

  std::int64_t FWr;
  std::int64_t FHr;
  double FDiameter;
  std::unordered_set<TCell, TCellHash> FLit;
};

}  // namespace lumidot
