// Lamp power and material figures of a document: per character and in total
// the lamps, their watts, the power supplies they need and the stroke area;
// and the sharing of supplies between characters. The window's statistics,
// the command line's stats and the exports all take their figures from here.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "document/character.h"
#include "document/stroke.h"
#include "geometry/polygon.h"
#include "layout/wiring.h"

namespace lumidot {

// What one lamp draws and what one supply may carry. SupplyLoad is the
// highest share of the rating a supply is loaded to, in percent.
struct TPowerSettings {
  double LampWatts = 0.72;
  double SupplyWatts = 60;
  double SupplyLoad = 80;
};

// Throws std::runtime_error with a message naming the value when a setting
// is not a positive finite number or the load lies outside (0, 100].
void CheckPowerSettings(const TPowerSettings& Power);

// The area enclosed by the outline in mm², whatever its direction; 0 for
// fewer than three vertices. A repeated closing vertex adds nothing.
double OutlineArea(const TPolygon& Outline);
// The main outline's area minus the holes' areas, never below 0, in mm².
double StrokeArea(const TStroke& Stroke);

// Which supplies feed one character: a run of consecutive numbers counted
// from 1, or none for a character without lamps.
struct TSupplyRun {
  int First = 0;
  int Count = 0;
};

struct TSupply {
  int Number = 0;  // from 1
  std::int64_t Lamps = 0;
  double Watts = 0;
  double Load = 0;  // Watts over the rating, in percent
};

// Fills supplies next-fit over the characters' lamp counts, in order, a
// whole character at a time. A character joins the current supply while
// that supply's watts stay within rating × load limit, else it opens the
// next one. A character over the limit on its own gets ⌈lamps ÷ the most
// lamps one supply carries⌉ supplies of its own, its lamps shared so the
// counts differ by at most one, earlier supplies taking the extra; the next
// character opens a fresh supply. A character without lamps takes none.
// Runs receives one entry per character. Power must pass CheckPowerSettings.
std::vector<TSupply> AssignSupplies(const std::vector<std::int64_t>& LampCounts,
                                    const TPowerSettings& Power, std::vector<TSupplyRun>& Runs);

struct TCharacterStats {
  QString Text;
  std::int64_t Lamps = 0;
  double Watts = 0;
  double AreaM2 = 0;
  double LampsPerM2 = 0;  // 0 for no area
  TSupplyRun Supplies;
};

// One chain of the wiring: its number (from 1), its first and last lamp,
// its lamps and lengths (TChain).
struct TChainStats {
  int Number = 0;
  TRouteLamp First;
  TRouteLamp Last;
  int Lamps = 0;
  double WireMm = 0;
  double LeadMm = 0;
};

struct TLampStats {
  std::vector<TCharacterStats> Characters;  // in document order
  std::vector<TSupply> Supplies;
  std::int64_t Lamps = 0;
  double Watts = 0;
  double AreaM2 = 0;
  double LampsPerM2 = 0;
  // The wiring's figures, once AddWiringStats (layout/document_wiring.h)
  // has filled them.
  bool HasWiring = false;
  std::vector<TChainStats> Chains;
  double WireMm = 0;
  double LeadMm = 0;
  std::int64_t Injections = 0;
};

// The figures of the document as the model holds it. Throws like
// CheckPowerSettings for bad settings.
TLampStats ComputeLampStats(const TDocument& Words, const TPowerSettings& Power);

// "1", "2-4", or "" for a character without supplies: the numbers a label
// or a table row shows.
QString SupplyNumbersText(const TSupplyRun& Run);

}  // namespace lumidot
