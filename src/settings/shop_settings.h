// The lamp power settings and the shop exports' choices as the settings
// store keeps them, shared by the statistics window, the export command and
// the command line.
#pragma once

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

}  // namespace lumidot
