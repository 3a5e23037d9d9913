// Snapping a position to the lamp lattice: the corner of a lamp's square sits
// half a gap inside its cell, as the grid layout places it. Shared by the
// pen-drawn lamps and the arrangement tools.
#pragma once

#include "document/layout_parameters.h"

namespace lumidot {

// Throws std::runtime_error unless both pitches of Parameters are at least
// 1 mm (a smaller pitch makes the lattice meaningless and 0 divides by zero).
void CheckLatticePitches(const TLayoutParameters& Parameters);

// The corner, along one axis, of the lattice cell holding Position, with
// P = Round(Pitch), the lattice's cell size: P × Round(Position / P − 0.5) +
// Gap / 2. A position exactly on a cell boundary k × P goes to cell k when k
// is even, to cell k − 1 when k is odd; a snapped position stays where it
// is. Pitch must be at least 1.
double SnapToLattice(double Position, double Pitch, double Gap);

}  // namespace lumidot
