// The wiring of a sign: the order in which the lamps are chained, the
// chains that order is cut into (one controller port each, never across a
// supply's share), the power injection points and the wire lengths. A pure
// computation over plain values: the window, the command line and the
// exports build the input from the document and never store the result.
//
// The order: every character gets one path through all its lamps, starting
// at the lamp nearest the chosen corner of its box. Within a stroke the path
// follows the lattice rows (a stroke wider than tall) or columns back and
// forth; a stroke whose rows split (a ring, a fork) is swept one band at a
// time. From the end of a band or stroke the path enters the nearest
// unvisited band, of the same stroke first. Then 2-opt and Or-opt moves over
// each lamp's 8 nearest lamps shorten the path while they can (Or-opt also
// moves longer pieces whose taking out joins two near lamps: a branch of a
// stroke walked out and back); its first lamp stays. Last, kicks: two short
// neighbouring pieces of the path swap places and the moves work from
// there, and the result stays only when it is shorter. The characters'
// paths follow one another in text order.
//
// Deterministic: no hashing, no parallel work, kicks from a fixed
// pseudo-random sequence, every tie broken by index, centres held to
// 1/1024 mm and a move taken only when it shortens the path by more than a
// micrometre, so the last bits of a coordinate cannot change the order.
// The work per character is bounded by a multiple of its lamps.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "document/lattice.h"
#include "geometry/point.h"

namespace lumidot {

// The corner of each character's box where its path starts.
enum class TWireStart { TopLeft, TopRight, BottomLeft, BottomRight };

// First-use values of the wiring settings.
inline constexpr TWireStart kFirstUseWireStart = TWireStart::TopLeft;
inline constexpr std::int64_t kFirstUsePortLamps = 1024;
inline constexpr std::int64_t kFirstUseInjectEvery = 100;
// The most lamps a port setting may name; far beyond any controller.
inline constexpr std::int64_t kMaxPortLamps = 1'000'000'000;

struct TWiringSettings {
  TWireStart Start = kFirstUseWireStart;
  std::int64_t PortLamps = kFirstUsePortLamps;      // lamps one controller port drives, ≥ 1
  std::int64_t InjectEvery = kFirstUseInjectEvery;  // lamps between injections; 0: none
};

// "tl", "tr", "bl", "br": the keys the settings file and the command line
// use. ParseWireStart takes them in any case, blanks around them allowed,
// and nothing else.
QString WireStartKey(TWireStart Start);
std::optional<TWireStart> ParseWireStart(const QString& Key);

// "左上角", "右上角", "左下角", "右下角": how the dialogs name the corner.
QString WireStartCaption(TWireStart Start);

// Throws std::runtime_error with a message for the user when PortLamps lies
// outside 1 … kMaxPortLamps or InjectEvery outside 0 … kMaxPortLamps.
void CheckWiringSettings(const TWiringSettings& Settings);

// One character, in text order: its box and, per stroke in order, the
// centres of its lamps in order.
struct TWiringCharacter {
  TBoundBox Box;
  std::vector<std::vector<TFloatPoint>> Strokes;
};

// One lamp of the route, in route order.
struct TRouteLamp {
  int Character = 0;  // index into the input
  int Stroke = 0;     // index into the character's strokes
  int Lamp = 0;       // index into the stroke's lamps
  TFloatPoint Centre;
  int Chain = 0;  // index into TRoute::Chains
  int Index = 0;  // place in its chain, from 0
};

// One chain: Count lamps from place First of the route on. The wire joins
// lamps of one character, a lead the last lamp of a character to the first
// of the next within the chain; both are sums of centre distances. The feed
// from the controller or supply to a chain's first lamp is not counted: the
// document does not say where they stand.
struct TChain {
  int First = 0;
  int Count = 0;
  double WireMm = 0;
  double LeadMm = 0;
  int Last() const { return First + Count - 1; }
};

struct TRoute {
  std::vector<TRouteLamp> Lamps;  // in route order
  std::vector<TChain> Chains;     // in route order; chain k is numbered k + 1
  // Places in Lamps where power is injected: in every chain each lamp whose
  // index is a positive multiple of InjectEvery (the first lamp is fed by
  // the chain's own lead).
  std::vector<int> Injections;
  double WireMm = 0;
  double LeadMm = 0;
};

// The route of the characters' lamps. Chains end after PortLamps lamps and
// wherever a supply's share ends: SupplyShares lists the lamps of each
// supply in turn, counted along the route (AssignSupplies' supplies, whose
// characters follow in text order as the route does); lamps past their sum
// take no further supply breaks. Settings must pass CheckWiringSettings and
// the lattice's sides must be positive; throws std::runtime_error
// otherwise.
TRoute RouteWiring(const std::vector<TWiringCharacter>& Characters, const TLattice& Lattice,
                   const TWiringSettings& Settings, const std::vector<std::int64_t>& SupplyShares);

}  // namespace lumidot
