// Untangling a pushed-out outline: where two of its edges cross or touch,
// the part of the outline between them that runs against the outline's own
// direction (a loop the corner rules left, or the walls of a narrow notch
// pushed past each other) is cut off at the crossing point.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "geometry/point.h"
#include "layout/edge_grid.h"

namespace lumidot {

// What becomes of a lobe: it stays, goes, or is split off (cut off and
// offered to SplitLobe).
enum class TLobeFate { Stays, Goes, SplitsOff };

// What else may go: Keep (when given) names the pairs of edges, by tag,
// whose meeting stays (the outline had it before); a lobe of the same
// direction as the whole outline, joined to the rest where two edges meet,
// is the smaller part, and LobeFate (when given) tells what becomes of it,
// called with the lobe as a closed vertex list, its area in mm² and the
// grid of the whole outline it is cut from (a point inside the lobe that
// the whole's even-odd test puts outside lies in the rest as well: the lobe
// overlaps the rest there). Without LobeFate lobes stay. A lobe split off
// is offered to SplitLobe (without it, it stays): SplitLobe keeps it (as an
// outline of its own) or answers false, and then it goes. LobeFate sees the
// lobes of a round smallest first, and no more of their vertices than
// kLobeWork times the outline's edges (plus kLobeSlack); the rest stay
// that round, so the lobe checks cost the outline's size at most.
//
// A reversed loop is cut off and dropped while it is thin: its area over
// its length of outline at most ThinLoop mm (the overlap of pushed walls,
// the swallowtail of a corner). A fatter one (the opening of a bay whose
// mouth the push closed) is cut off too when SplitOff is given, and offered
// to it as a closed vertex list: SplitOff keeps it (as a hole) or answers
// false, and then it is dropped like a thin one. Without SplitOff it stays.
struct TLoopRules {
  std::function<bool(int, int)> Keep;
  std::function<TLobeFate(const std::vector<TFloatPoint>&, double, const TEdgeGrid&)> LobeFate;
  std::function<bool(const std::vector<TFloatPoint>&)> SplitLobe;
  double ThinLoop = HUGE_VAL;
  std::function<bool(const std::vector<TFloatPoint>&)> SplitOff;
};

// The lobe vertices LobeFate may see in one round, per edge of the outline
// and in all.
inline constexpr std::size_t kLobeWork = 4;
inline constexpr std::size_t kLobeSlack = 256;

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
