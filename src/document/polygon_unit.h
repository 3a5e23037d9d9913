// An outline's drawn unit: drawing the outline into it, reading it back,
// selecting it and the bounds the drawing shows.
#pragma once

#include "drawing/drawing_interface.h"
#include "geometry/polygon.h"

namespace lumidot {

// From the drawn unit's box when there is one (the drawing may have moved
// the outline since the model last read it), else TPolygon::GetBounds.
TBoundBox DrawnBounds(const TPolygon& P);
// The centre of the unit's box lies inside P.
bool IsUnitInside(const TPolygon& P, const IUnit& Unit);

// Adds P's unit to the sheet's selection; nothing without one.
void SelectUnit(const TPolygon& P, ISheet& Sheet);
void SelectUnits(const TPolygons& List, ISheet& Sheet);
// Draws into P's unit (adding a "line" unit the first time), x shifted by DX.
void Draw(TPolygon& P, ISheet& Sheet, int DX);
// Writes the vertices into the existing unit without shift.
void UpdateUnitPoints(TPolygon& P);
// Reads the vertices back from the unit; nothing without one.
void RefreshFromUnit(TPolygon& P);
void RefreshFromUnits(const TPolygons& List);

}  // namespace lumidot
