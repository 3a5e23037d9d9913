// The CAD drawing for routers, lasers and CAD programs: an ASCII DXF of
// release 12 (AC1009) in millimetres with y upwards, as the script has it.
// Layers: OUTLINE (every outline a closed POLYLINE), LAMP (every lamp a red
// CIRCLE), LABEL (one TEXT per character: its number and supplies) and GRID
// (the lamp lattice as LINEs, switched off).
#pragma once

#include <QByteArray>
#include <QString>

#include "document/layout_parameters.h"
#include "document/character.h"
#include "layout/lamp_stats.h"

namespace lumidot {

// The DXF text of the document as the model holds it. Texts are in the
// Chinese code page (ANSI_936); a character outside it is written as
// \U+XXXX. Mirror reflects the drawing left to right (labels stay
// readable). Throws like CheckPowerSettings for bad settings.
QByteArray DxfText(const TDocument& Words, const TLayoutParameters& Hole, const TPowerSettings& Power,
                   bool Mirror);

// Writes DxfText to Path atomically. Throws std::runtime_error naming the
// path when it cannot be written.
void WriteDxf(const TDocument& Words, const TLayoutParameters& Hole, const TPowerSettings& Power,
              const QString& Path, bool Mirror);

}  // namespace lumidot
