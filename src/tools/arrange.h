// The arrangement commands of the drawing toolbar: align, space and snap the
// units selected on a sheet. They move drawn units only (Left and Top; sizes
// never change); the document learns the new places when it reads its
// geometry back from the units before saving.
#pragma once

#include <vector>

#include "document/layout_parameters.h"
#include "drawing/drawing_interface.h"

namespace lumidot {

// Every selected unit takes the smallest Left (or Top). The search starts at
// 99999 with a strict comparison, so units all at or beyond 99999 go to 99999.
void AlignLeft(ISheet& Sheet);
void AlignTop(ISheet& Sheet);
// Every selected unit's right (or bottom) edge goes to the largest one. The
// search starts at 0, so units all ending at or left of 0 end at 0.
void AlignRight(ISheet& Sheet);
void AlignBottom(ISheet& Sheet);

// With at least two units selected: orders them by Top (Left), equal values
// keeping their selection order; the first stays, each next one goes one gap
// below (right of) the one before it, the gap being 2 × Round(FRealInterV / 2)
// (FRealInterH) of Parameters. Returns that order; empty when fewer than two
// are selected.
std::vector<IUnitPtr> StackVertically(ISheet& Sheet, const TLayoutParameters& Parameters);
std::vector<IUnitPtr> StackHorizontally(ISheet& Sheet, const TLayoutParameters& Parameters);
// The stacking above, then every unit snapped to the lattice in that order.
void VerticalSpacing(ISheet& Sheet, const TLayoutParameters& Parameters);
void HorizontalSpacing(ISheet& Sheet, const TLayoutParameters& Parameters);

// Moves the unit's box corner into the lattice cell of Parameters holding
// it, half a gap from the cell's corner: where the layout puts a lamp's
// corner.
void SnapUnitToGrid(IUnit& Unit, const TLayoutParameters& Parameters);
// Every selected unit, in selection order.
void SnapToGrid(ISheet& Sheet, const TLayoutParameters& Parameters);

}  // namespace lumidot
