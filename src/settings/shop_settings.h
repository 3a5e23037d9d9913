// The lamp power settings and the shop exports' choices as the settings
// store keeps them, shared by the statistics window, the export command and
// the command line.
#pragma once

#include "files/bill_of_materials.h"
#include "files/pdf_export.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"
#include "settings/settings_store.h"

namespace lumidot {

// Each value from its key; a value that is missing, not a number or not
// acceptable on its own (CheckPowerSettings) gives the first-use value
// (0.72 W, 60 W, 80 %).
TPowerSettings ReadPowerSettings(const TSettingsStore& Ini);
// Writes the three values, numbers with a point.
void WritePowerSettings(TSettingsStore& Ini, const TPowerSettings& Power);

// The wiring settings; a value that is missing or not acceptable
// (CheckWiringSettings, ParseWireStart) gives the first-use value (tl,
// 1024, 100).
TWiringSettings ReadWiringSettings(const TSettingsStore& Ini);
void WriteWiringSettings(TSettingsStore& Ini, const TWiringSettings& Wiring);

// The PDF paper last chosen (plot when none or unknown) and the mirror
// switch.
TPaper ReadPdfPaper(const TSettingsStore& Ini);
void WritePdfPaper(TSettingsStore& Ini, TPaper Paper);
QString PaperName(TPaper Paper);
// Whether the PDF pattern draws the route (off when never chosen).
bool ReadPdfWiring(const TSettingsStore& Ini);
void WritePdfWiring(TSettingsStore& Ini, bool Wiring);

// The bill of materials' keys: the ports of one controller, and the unit
// prices (per lamp, supply, controller and metre of wire).
inline constexpr const char* kKeyControllerPorts = "ControllerPorts";
inline constexpr const char* kKeyPriceLamp = "Price.Lamp";
inline constexpr const char* kKeyPriceSupply = "Price.Supply";
inline constexpr const char* kKeyPriceController = "Price.Controller";
inline constexpr const char* kKeyPriceWire = "Price.WirePerMetre";

// The bill's settings; ports that are missing or not 1 … kMaxControllerPorts
// give the first-use 8, a price that is empty, not a number or negative
// gives none (no price for that line).
TBomSettings ReadBomSettings(const TSettingsStore& Ini);
// Writes the ports and the prices, a missing price as an empty value.
void WriteBomSettings(TSettingsStore& Ini, const TBomSettings& Bom);

}  // namespace lumidot
