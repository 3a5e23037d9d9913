// The lattice grid behind the text: locked, fixed silver lines on the lamp
// lattice from the sheet's origin to the last character, drawn once and
// kept in step with the document as characters come and go.
#pragma once

#include <cstdint>
#include <vector>

#include "document/character.h"
#include "document/lattice.h"
#include "document/layout_parameters.h"
#include "drawing/drawing_interface.h"

namespace lumidot {

// The owner tag of every grid line: the grid belongs to no character, and
// an undo step leaves it alone (the grid follows the document instead).
inline constexpr std::uint64_t kGridOwnerTag = ~std::uint64_t{0};

// How many lines a grid has: Columns vertical ones at the lattice's column
// edges 0, W, 2 W, … and Rows horizontal ones at its row edges 0, H, …, each
// as long as the other lines reach (no closing line on the right and
// bottom).
struct TGridSize {
  int Columns = 0;
  int Rows = 0;
  TLattice Lattice;
  std::int64_t Lines() const { return std::int64_t{Columns} + Rows; }
  friend bool operator==(const TGridSize&, const TGridSize&) = default;
};

class TLatticeGrid {
 public:
  // The grid of Words with Hole's pitches: as New draws it for its
  // characters, Round((B + 0.2 × FWordHeight) / FRealHeight) rows, where B
  // is the lowest box's bottom (FWordHeight for one row of boxes), and
  // Round(R / FRealWidth) columns, where R is how far the rightmost box
  // reaches past the first box's place (x = 20), so the grid ends at the
  // last character, on the lattice of Hole (the pitches as typed). Nothing
  // for an empty document or pitches that admit no lattice. Throws like DrawGridLines for more than
  // 200000 lines either way.
  static TGridSize SizeFor(const TDocument& Words, const TLayoutParameters& Hole);

  // Makes the grid on Sheet the grid of Words: the columns it lacks come
  // back (the same lines, under their own names) or are drawn, surplus ones
  // leave the sheet, and the rows are lengthened or shortened to the last
  // column; another lattice draws it all anew. The cost grows with the rows
  // and the columns that change, never with the document. Lines the sheet
  // lost (cleared by a New) come back when wanted.
  void Update(ISheet& Sheet, const TDocument& Words, const TLayoutParameters& Hole);

  // The lines on the sheet now; they count in the document's budget.
  std::int64_t Lines() const {
    return std::int64_t{FShownColumns} + (FRowsShown ? static_cast<std::int64_t>(FRows.size()) : 0);
  }

 private:
  void Forget(ISheet& Sheet);

  TGridSize FSize;                 // the lattice of the lines held, and the columns shown
  std::vector<IUnitPtr> FColumns;  // every column line made, shown or not, by place
  std::vector<IUnitPtr> FRows;
  int FShownColumns = 0;
  bool FRowsShown = false;
};

}  // namespace lumidot
