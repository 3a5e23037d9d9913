// The wiring of a document: the route's input taken from the characters as
// the model holds them (callers that show the drawing read it back first),
// the lattice of the project's pitches, the supplies' shares, and the
// route's figures for the statistics. The route is computed whenever it is
// needed and never stored in the project.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"

namespace lumidot {

// Every character in order with its box and, per stroke, the centres of
// its lamps of the given diameter.
std::vector<TWiringCharacter> WiringCharacters(const TDocument& Document, double Diameter);

// The lamps of each supply in turn.
std::vector<std::int64_t> SupplyShares(const std::vector<TSupply>& Supplies);

// The route of the document's lamps on the lattice of Parameters, cut where
// the supplies' shares end. Throws like RouteWiring for bad settings and
// like TLattice::Of for pitches that admit no lattice.
TRoute RouteDocument(const TDocument& Document, const TLayoutParameters& Parameters,
                     const TWiringSettings& Settings, const std::vector<TSupply>& Supplies);

// Fills the wiring figures of Stats (computed for the same document) from
// its route.
void AddWiringStats(TLampStats& Stats, const TRoute& Route);

// A lamp of the route as the statistics name it: "3欢 2画15号" (the
// character's number and text, the stroke's number, the lamp's number in
// its stroke).
QString RouteLampText(const TLampStats& Stats, const TRouteLamp& Lamp);

}  // namespace lumidot
