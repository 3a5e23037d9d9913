// Outline push-out: moves the edges of one outline sideways and rebuilds its
// corners, either by a fixed distance (enlarge / shrink one outline) or, with
// distance 0, just far enough that no lamp of the stroke sticks out through
// it. Free functions, so the plain geometry needs to know nothing of lamps.
#pragma once

#include <vector>

#include "document/lamp.h"
#include "document/layout_parameters.h"
#include "geometry/polygon.h"
#include "geometry/segment.h"
#include "layout/lamp_grid.h"

namespace lumidot {

// Moves the outline and stores its orientation in FClockwise.
//
// Distance != 0: every edge moves by Distance; positive grows the stroke (a
// main outline moves outward, an inner one into its hole), whatever the
// outline's orientation. Lamps is not read.
//
// Distance == 0 (auto-expand): runs of edges whose direction angles differ by
// less than pi/4 from one edge to the next move together, outward by the
// depth of the deepest lamp crossing any of their edges. The angles are
// compared as stored, with no wrap-around at 2*pi. Every lamp found touching
// an edge is marked FTouched and skipped from then on. Lamps may be null (no
// lamps).
//
// Margin mode (Parameters.FUseMargin, auto-expand only): the outline keeps the
// clearance FMargin from its nearest lamps. A run crossed by lamps moves
// FMargin further out than their depth; a run that lamps of the stroke face
// without crossing moves until the nearest is FMargin clear of it (in or
// out); a run with no lamp near it stays where it is.
//
// Corners: where the moved neighbouring edges' lines meet, when that lies
// within twice the larger of the two moves from the old vertex; otherwise a
// bevel of two vertices where the moved edges part; where they overlap, the
// point where their lines cross if it lies on one of them, else a step from
// the end of the one to the start of the other when they run the same way
// (nearly parallel edges moved by different amounts), halfway between them
// when they fold back on each other. A corner whose
// edges did not move stays exactly; between parallel edges the start of the
// moved later edge. The outline stays closed; bevels add vertices. An
// outline of three or more vertices whose last vertex is not its first is
// closed first by appending its first vertex.
//
// Fewer than two vertices: nothing changes.
//
// Grid, when given, indexes Lamps (see LampGridFor) and saves building one
// for this call; a stroke's outlines share one.
//
// Lamps kept whole: with Lamps given and Distance >= 0, after the push every
// lamp centred on the stroke's side of the old outline ends up wholly on
// the stroke's side of the new one (FMargin clear in margin mode): runs it
// still cuts move further out (up to the radius plus margin in all), convex
// corners it cuts are bevelled outside it. A lamp centred outside the old
// outline, within half a pitch, is taken in by moving its nearest run up to
// half a pitch plus the radius (corners beside such a run may move that far
// too). Lamps never move.
//
// No new crossings: edges the push turned round leave the outline, and
// where two edges then meet that did not before, the part between them
// that runs against the outline is cut off (the walls of a notch pushed
// past each other, a corner's swallowtail), or a lobe: a small one with no
// lamp centred in it, or one lying over the rest of the outline (its lamps
// stay in the stroke). When the push closes the mouth of a wider bay of a
// main outline, the bay is cut off as well and, when Bays is given, handed
// over there (a closed vertex list without loops of its own, clear of every
// lamp, for the caller to keep as a hole); a bay that cannot be so is
// filled. Likewise, when the push closes the waist of a hole, the smaller
// part beyond it (a lobe too large to fill) is split off into Bays as a
// hole of its own, or filled. Without Bays those crossings stay. The checks
// of the parts cut off look at no more lamps than a few times those near
// the outline: past that a lobe stays and a bay is filled.
//
// Parameters gives the lamp diameter, the pitches and the margin; they bound
// a fixed-distance move too.
void Inflate(TPolygon& Polygon, TLamps* Lamps, double Distance, const TLayoutParameters& Parameters,
             const TLampGrid* Grid = nullptr,
             std::vector<std::vector<TFloatPoint>>* Bays = nullptr);

// The grid of Lamps that the push-out searches, with the lamp radius and
// pitches of Parameters.
TLampGrid LampGridFor(const TLamps& Lamps, const TLayoutParameters& Parameters);

// Margin mode: for each side of an edge (in the working frame), the smallest
// gap between the edge's line and the circle of a nearby lamp that faces the
// edge (the foot of the perpendicular from its centre lies on the edge); 0
// for a lamp touching or crossing it; negative when there is no such lamp.
struct TEdgeClearance {
  double Left = -1;
  double Right = -1;
};

// The unmarked lamps touching Edge (in the working frame, y up) get their
// FTouched mark. Returns whether one of them crosses the edge's line; Depth
// is then how far the deepest one reaches beyond it, else 0. Only lamps whose
// centre lies within one lamp pitch of the edge's box are looked at.
// Clearance, when given, is measured over the marked lamps as well, so an
// edge is never pulled in past a lamp that another edge has claimed. The
// lamps are Parameters.FRealDiameter across.
bool ScanEdgeLamps(const TSegment& Edge, TLamps& Lamps, const TLayoutParameters& Parameters,
                   double& Depth, TEdgeClearance* Clearance = nullptr);
// The same, looking only at the lamps that Grid (built over Lamps as they
// are) places near the search box; the result and the marks are the same.
bool ScanEdgeLamps(const TSegment& Edge, TLamps& Lamps, const TLayoutParameters& Parameters,
                   const TLampGrid& Grid, double& Depth, TEdgeClearance* Clearance = nullptr);

// Moves edges From .. To - 1 by D to the right of their direction of travel
// (y up); nothing when |D| <= 0.001.
void OffsetRun(TSegments& Edges, int From, int To, double D);

}  // namespace lumidot
