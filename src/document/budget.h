// The document's memory budget (kMaxDocumentItems): what a document holds
// and what a layout would add, counted in items, and the check that refuses
// work passing it before that work allocates anything.
#pragma once

#include <cstdint>

#include "document/character.h"
#include "document/stroke.h"

namespace lumidot {

// The items held: each character kCharacterOwnItems, each stroke
// kStrokeOwnItems, each lamp two (itself and its drawn unit, drawn or not
// yet), each outline its vertices plus its unit, each vertex of a design
// kept apart from the outlines one.
std::int64_t StrokeItems(const TStroke& Stroke);
std::int64_t WordItems(const TCharacter& Word);
std::int64_t DocumentItems(const TDocument& Words);

// The most lamps a lattice layout of Stroke can place with pitches W × H:
// one per lattice cell over the stroke's box, its x stretched by XFactor
// first (the rendering's scale of a new character). 0 for pitches the
// layout refuses anyway.
std::int64_t MaxLayoutLamps(const TStroke& Stroke, double W, double H, double XFactor = 1);
// The lamps such a layout is expected to place: the stroke's area (holes
// taken off) over one cell.
double ExpectedLayoutLamps(const TStroke& Stroke, double W, double H, double XFactor = 1);

// Throws std::runtime_error "项目过大，无法处理" with the count when Items
// passes kMaxDocumentItems.
void CheckDocumentBudget(double Items);

}  // namespace lumidot
