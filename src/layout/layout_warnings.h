// What a finished layout should not hide from the sign maker: strokes that
// got no lamp at all (narrower than the thin-part lamps reach), and lamps
// closer to each other than one diameter. The layout never makes those: it
// lights each lattice cell once and the pitch is never below the diameter,
// so they are lamps drawn or moved by hand, or read from a project as they
// were.
#pragma once

#include <QString>
#include <QStringList>

#include "document/character.h"

namespace lumidot {

struct TLayoutWarnings {
  int UnlitStrokes = 0;
  QStringList UnlitCharacters;  // each character with such a stroke, once
  int CloseLampPairs = 0;       // pairs of lamps of one character
};

// Over characters First .. Last - 1 of Words; lamps of diameter Diameter.
// Pairs are counted by the distance of their centres, less than Diameter
// (less 1e-6 mm); the cost grows with the lamps.
TLayoutWarnings FindLayoutWarnings(const TDocument& Words, int First, int Last, double Diameter);

// One line for the status bar or the command line; empty when nothing is
// to say.
QString LayoutWarningText(const TLayoutWarnings& Warnings);

}  // namespace lumidot
