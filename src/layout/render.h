// Drawing the document into the sheet: the lattice grid lines behind the
// text, each newly extracted character placed in its box, laid out and
// drawn, and characters read from a file drawn as they are.
#pragma once

#include <cstdint>

#include "document/layout_parameters.h"
#include "document/progress.h"
#include "drawing/drawing_interface.h"

namespace lumidot {

class TCharacter;
class TDocument;
class TDrawingBinding;

// Draws the grid lines for a document of CharacterCount characters with
// the character box and pitches of Parameters: Round(N × FWordWidth / FRealWidth)
// vertical lines and Round(1.2 × FWordHeight / FRealHeight) horizontal ones,
// each a locked, fixed silver polyline of two points, from the sheet's
// origin, with no closing line on the right and bottom. Throws for a pitch
// below 1 mm and for more than 200000 lines either way.
void DrawGridLines(ISheet& Sheet, int CharacterCount, const TLayoutParameters& Parameters);
// One grid line as DrawGridLines draws it: a locked, fixed silver polyline
// from (X1, Y1) to (X2, Y2), carrying OwnerTag. Throws when the sheet gives
// no polyline.
IUnitPtr AddGridLine(ISheet& Sheet, double X1, double Y1, double X2, double Y2,
                     std::uint64_t OwnerTag = 0);
// The refusals of DrawGridLines, made without drawing anything.
void CheckGridLines(int CharacterCount, const TLayoutParameters& Parameters);

// Scales a newly extracted character's x by its box's width over height,
// shifts it to its box (by Round(Left) and Round(Top)), keeps the outlines
// there as each stroke's design, then lays out (with Parameters and Pen)
// and draws its strokes in order through the binding.
void RenderCharacter(TCharacter& Character, const TLayoutParameters& Parameters, TEdgePen Pen,
                     TDrawingBinding& Drawing, IProgress& Progress);
// The same with x scaled by XStretch instead (1 for outlines already at
// their size, as imported artwork is).
void RenderCharacter(TCharacter& Character, const TLayoutParameters& Parameters, TEdgePen Pen,
                     TDrawingBinding& Drawing, IProgress& Progress, double XStretch);

// How far to the right characters First .. end, just read from a file, move
// when appended: the smallest whole number of steps that puts their
// leftmost box at or right of the rightmost box of the characters before
// First, a step being the first multiple of Pitch that is a whole
// millimetre, so their lamps stay on the lattice (Pitch rounded when no
// small multiple is whole). 0 when nothing comes before First or nothing
// overlaps.
int AppendShift(const TDocument& Words, int First, double Pitch);
// Moves characters First .. end, boxes and strokes, DX to the right.
void ShiftCharacters(TDocument& Words, int First, int DX);

}  // namespace lumidot
