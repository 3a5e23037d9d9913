// Untangling a pushed-out outline: where two of its edges cross or touch,
// the part of the outline between them that runs against the outline's own
// direction (a loop the corner rules left, or the walls of a narrow notch
// pushed past each other) is cut off at the crossing point.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "geometry/point.h"
#include "layout/edge_grid.h"

namespace lumidot {

// What else may go: Keep (when given) names the pairs of edges, by tag,
// whose meeting stays (the outline had it before); a lobe of the same
// direction as the whole outline, joined to the rest where two edges meet,
// is cut off when it is the smaller part and MayCutLobe (when given)
// agrees, called with the lobe as a closed vertex list, its area in mm² and
// the grid of the whole outline it is cut from (a point inside the lobe
// that the whole's even-odd test puts outside lies in the rest as well:
// the lobe overlaps the rest there). Without MayCutLobe lobes stay.
//
// A reversed loop is cut off and dropped while it is thin: its area over
// its length of outline at most ThinLoop mm (the overlap of pushed walls,
// the swallowtail of a corner). A fatter one (the opening of a bay whose
// mouth the push closed) is cut off too when SplitOff is given, and offered
// to it as a closed vertex list: SplitOff keeps it (as a hole) or answers
// false, and then it is dropped like a thin one. Without SplitOff it stays.
struct TLoopRules {
  std::function<bool(int, int)> Keep;
  std::function<bool(const std::vector<TFloatPoint>&, double, const TEdgeGrid&)> MayCutLobe;
  double ThinLoop = HUGE_VAL;
  std::function<bool(const std::vector<TFloatPoint>&)> SplitOff;
};

// Points is a closed vertex list; Tags, when not empty, holds one tag per
// edge (edge i from Points[i] to Points[i + 1]) and follows the edges:
// the two pieces of a cut edge keep its tag. Repeated vertices are merged
// first. For every pair of edges that meet, the part between them whose
// area has the opposite sign to the whole outline's, while the rest keeps
// the whole's sign, is removed (a part without area counts as opposite);
// a lobe as the rules allow. Loops that overlap each other are cut over a
// few rounds; what still meets after them stays.
void RemoveLoops(std::vector<TFloatPoint>& Points, std::vector<int>& Tags,
                 const TLoopRules& Rules = {});

}  // namespace lumidot
