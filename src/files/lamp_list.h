// The lamp list: a CSV file (UTF-8, RFC 4180) with one row per lamp in
// route order, for the installer and for mapping a pixel controller.
#pragma once

#include <QByteArray>
#include <QStringList>

#include "layout/wiring.h"

namespace lumidot {

// The header line, as written.
inline constexpr const char* kLampListHeader = "chain,index,x_mm,y_mm,character,stroke";

// kLampListHeader, then per lamp: its chain's number and its number within
// the chain (both from 1), its centre on the sheet in millimetres (x to
// the right, y downwards, as the project has it; the general number
// format), its character's text (CharacterTexts[character], quoted when it
// holds a comma, a quote or a line break) and its stroke's number within
// the character (from 1). Lines end in CR LF; no byte-order mark.
QByteArray LampListCsv(const TRoute& Route, const QStringList& CharacterTexts);

}  // namespace lumidot
