// The CAD drawing for routers, lasers and CAD programs: an ASCII DXF of
// release 12 (AC1009) in millimetres with y upwards, as the script has it.
// Layers: OUTLINE (every outline a closed POLYLINE), LAMP (every lamp a red
// CIRCLE), LABEL (one TEXT per character: its number and supplies), WIRE
// (the route: an open POLYLINE per chain through its lamps' centres, a
// chain of one lamp with that vertex twice), WIRENO (TEXTs: each chain's
// number at its first lamp, every tenth lamp's number in its chain) and
// GRID (the lamp lattice as LINEs, frozen and switched off, so neither
// shown nor printed). Every TEXT is in the style kDxfTextStyle.
#pragma once

#include <QByteArray>
#include <QString>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"

namespace lumidot {

// The text style of the labels. CAD programs take the font from the
// style's font file (group 3): a TrueType font with Chinese glyphs that
// Chinese systems have. LibreCAD ignores that file and looks up a font of
// its own by the style's name (its DXF reader passes a TEXT's style name
// on as the font name, falling back to "standard", whose glyphs are Latin
// only): kst32b is the font it ships with the most Chinese characters.
inline constexpr const char* kDxfTextStyle = "kst32b";
inline constexpr const char* kDxfTextFont = "simhei.ttf";

// The DXF text of the document as the model holds it. Texts are in the
// Chinese code page (ANSI_936); a character outside it is written as
// \U+XXXX. The route follows Wiring, cut at the supplies Power sizes.
// Mirror reflects the drawing left to right (labels stay readable). Throws
// like CheckPowerSettings and CheckWiringSettings for bad settings.
QByteArray DxfText(const TDocument& Words, const TLayoutParameters& Hole,
                   const TPowerSettings& Power, const TWiringSettings& Wiring, bool Mirror);

// Writes DxfText to Path atomically. Throws std::runtime_error naming the
// path when it cannot be written.
void WriteDxf(const TDocument& Words, const TLayoutParameters& Hole, const TPowerSettings& Power,
              const TWiringSettings& Wiring, const QString& Path, bool Mirror);

}  // namespace lumidot
