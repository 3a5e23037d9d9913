// Lamps for the thin parts of a stroke that the lattice misses: a bar
// narrower than a pitch can fall between the rows and columns of lamp
// centres and stay dark. Along such a part, every pitch, the lattice cell
// whose centre lies nearest the part's centre line gets a lamp, so the lamp
// stays on the lattice, though it may stick out of the part (the push-out
// then takes it in).
#pragma once

#include <set>

#include "document/lattice.h"
#include "document/stroke.h"

namespace lumidot {

// Lattice cells, ordered by column, then row.
using TLampCells = std::set<TLatticeCell>;

// Adds lamps to Stroke where a part of it at least a quarter of the lamp
// diameter wide lies farther from every lamp of Occupied (the cells of the
// character's lamps, this stroke's included) than 1.5 times the smaller
// pitch allows: the part's widest points first, each lamp in the cell whose
// centre lies nearest such a point (ties: the upper, then the left cell),
// never in an occupied cell. The new cells join Occupied. Returns the
// number of lamps added. Cost: the samples of the stroke's box, every
// sixteenth of a lamp diameter (coarser for a box that would need more than
// a few million), plus the lamps, plus a look at the nearby edges for each
// sample no lamp reaches.
// Blocked, when given, names cells that hold no lamp but must not get one
// either.
int AddThinPartLamps(TStroke& Stroke, const TLattice& Lattice, TLampCells& Occupied,
                     const TLampCells* Blocked = nullptr);

}  // namespace lumidot
