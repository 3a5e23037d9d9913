// Corrections the user makes by hand after a layout: lamps drawn with the
// pen, one outline grown or shrunk by 1 mm, a stroke laid out again, and the
// document brought in line with units the user deleted from the sheet.
//
#pragma once

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/progress.h"
#include "drawing/drawing_interface.h"
#include "layout/drawing_binding.h"

namespace lumidot {

// Drops the stroke's lamps and lays them out anew from its design (the
// outlines as the glyph, the artwork or the user made them, never the ones
// pushed out past the last lamps), with Parameters and Pen; thin-part lamps
// keep off the cells of the lamps of Character (the stroke's character)
// when given.
void Redraw(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen,
            TDrawingBinding& Drawing, IProgress& Progress, const TStrokes* Character = nullptr);
// Lays every stroke of Strokes (one character's) out anew from its design,
// as a new character is laid out: the lattice lamps of all strokes first,
// then each stroke's thin parts and push-out; the drawing follows.
void RelayoutStrokes(TStrokes& Strokes, const TLayoutParameters& Parameters, TEdgePen Pen,
                     TDrawingBinding& Drawing, IProgress& Progress);
// The stroke's outlines become its design pushed out past its lamps as they
// stand (only the design when the parameters push nothing); the drawing
// follows. After every change of a stroke's lamps or design.
void PushOutFromDesign(TStroke& Stroke, const TLayoutParameters& Parameters,
                       TDrawingBinding& Drawing);

// Sizes a pen-drawn unit to the lamp diameter of Parameters and moves its
// corner to their lattice: into the cell holding the corner as drawn, half a
// gap from the cell's corner (a corner on a cell line goes to the even
// cell). Throws before changing anything when a pitch is below 1 mm.
void SizeAndSnapPenLamp(IUnit& Unit, const TLayoutParameters& Parameters);

// SizeAndSnapPenLamp, then the unit is offered to the stroke the lamp rule
// (TLampOwners) names; true when a stroke took it as a lamp, whose outlines
// are then pushed out from its design past it. A unit nobody takes stays on
// the sheet as a plain unit.
bool AddPenLamp(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                const TLayoutParameters& Parameters);
// The unit, as it is, becomes a lamp of the stroke the lamp rule names, and
// the stroke's outlines are pushed out from its design past it; false
// (nothing done) when the rule names none.
bool TakePenLamp(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                 const TLayoutParameters& Parameters);

// The outline drawn as Unit grows (Enlarge) or shrinks by 1 mm: a main
// outline moves outwards or inwards, a hole widens or narrows. The result
// becomes that outline's design, and the stroke's outlines are pushed out
// from the design past the lamps (which are not moved), so a lamp the
// shrunk outline would cut keeps its outline round it; the drawing shows
// the result. Returns the outline, or nullptr (nothing done) when Unit is
// no outline. Parameters bound how far the corners may move.
TPolygon* ResizeOutline(TDocument& Words, TDrawingBinding& Drawing, const IUnitPtr& Unit,
                        bool Enlarge, const TLayoutParameters& Parameters);

// The stroke owning Unit as an outline is laid out again (Redraw above).
// Returns it, or nullptr (nothing done) when Unit is no outline.
TStroke* RedrawStrokeOf(TDocument& Words, const IUnitPtr& Unit, const TLayoutParameters& Parameters,
                        TEdgePen Pen, TDrawingBinding& Drawing, IProgress& Progress);

// Brings the document in line with a sheet from which the user deleted
// units: a lamp or hole whose unit is gone leaves its stroke (a hole with
// the design hole it was pushed from, so no new layout brings it back); a
// stroke whose main outline's unit is gone leaves its character, and its
// remaining units leave the sheet. A stroke that lost a lamp or a hole has
// its outlines pushed out from its design again. Items that were never
// drawn stay. Characters stay, even with no stroke left; free circles whose
// unit is gone leave the document. Returns the number of lamps that left
// the document.
std::int64_t ForgetErasedUnits(TDocument& Words, TDrawingBinding& Drawing,
                               const TLayoutParameters& Parameters);
// The same for one character, at the cost of that character alone: enough
// after a deletion when Word is the only character that drew a deleted unit.
std::int64_t ForgetErasedUnits(TCharacter& Word, TDrawingBinding& Drawing,
                               const TLayoutParameters& Parameters);
// The free circles whose unit is gone leave the document; the rest keep
// their order.
void ForgetErasedFreeCircles(TDocument& Words, TDrawingBinding& Drawing);

}  // namespace lumidot
