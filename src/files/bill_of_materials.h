// The bill of materials of a sign: what the workshop buys for it, counted
// from the same statistics and route every other output shows (lamps,
// supplies, chains with their wire and lead, power injections), with
// unit prices where the user gave them.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "layout/lamp_stats.h"

namespace lumidot {

// The controller ports one controller has at first use.
inline constexpr std::int64_t kFirstUseControllerPorts = 8;
inline constexpr std::int64_t kMaxControllerPorts = 1'000'000;

// The choices the bill is made with: the ports of one controller and the
// unit prices (none: the bill has no price for that line).
struct TBomSettings {
  std::int64_t ControllerPorts = kFirstUseControllerPorts;
  std::optional<double> LampPrice;        // per lamp
  std::optional<double> SupplyPrice;      // per supply
  std::optional<double> ControllerPrice;  // per controller
  std::optional<double> WirePrice;        // per metre of wire, chain and lead alike
};

// Throws std::runtime_error with a message naming the value when the ports
// are not 1 … kMaxControllerPorts or a price is negative or no number.
void CheckBomSettings(const TBomSettings& Settings);

enum class TBomItem { Lamps, Supplies, Controllers, Wire, Lead, Injections };

// One line of the bill.
struct TBomLine {
  TBomItem Item = TBomItem::Lamps;
  QString Name;    // "灯管"
  QString Detail;  // what sets the item apart: "直径26毫米", "60 W"
  double Quantity = 0;
  QString Unit;  // "个", "米"
  std::optional<double> UnitPrice;
  std::optional<double> Amount;  // Quantity × UnitPrice
};

// One chain's wire.
struct TBomChain {
  int Number = 0;
  int Lamps = 0;
  double WireMm = 0;
  double LeadMm = 0;
};

struct TBillOfMaterials {
  // Lamps (one line per diameter), supplies (one line per rating),
  // controllers, wire, lead and injection points, in that order.
  std::vector<TBomLine> Lines;
  std::vector<TBomChain> Chains;
  double LampDiameter = 0;  // mm
  double SupplyWatts = 0;   // the rating
  std::int64_t Lamps = 0;
  std::int64_t Supplies = 0;
  std::int64_t ChainCount = 0;
  std::int64_t ControllerPorts = 0;
  std::int64_t Controllers = 0;  // ⌈chains ÷ ports⌉
  double WireMm = 0;             // all chains
  double LeadMm = 0;
  std::int64_t Injections = 0;
  bool Priced = false;  // some line has a price
  double Total = 0;     // the priced lines' amounts
};

// The bill of Stats (with the wiring's figures filled in), lamps of
// Diameter mm and supplies of Power's rating. Settings must pass
// CheckBomSettings.
TBillOfMaterials BillOfMaterials(const TLampStats& Stats, double Diameter,
                                 const TPowerSettings& Power, const TBomSettings& Settings);

// A quantity as the bill prints it: whole numbers plain, metres to 0.01.
QString BomQuantityText(const TBomLine& Line);
// A money amount to 0.01.
QString BomMoneyText(double Amount);

}  // namespace lumidot
