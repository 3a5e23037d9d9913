// Reading an artwork file (SVG) from disk.
#pragma once

#include <QString>

#include "document/limits.h"
#include "outline/svg_artwork.h"

namespace lumidot {

// An artwork file may not be larger than this (nor a compressed one once
// inflated); a logo is a few hundred kilobytes.
inline constexpr qsizetype kMaxArtworkFileBytes = kMaxArtworkBytes;

// Reads the SVG file at Path (links followed, never waiting on a named
// pipe) and makes its outlines as ReadSvgArtwork does. Throws
// std::runtime_error with one line of Chinese naming the file when it cannot
// be read, is too large, or is refused by ReadSvgArtwork.
TArtwork ReadArtworkFile(const QString& Path, TArtworkFit Fit, double Size);

}  // namespace lumidot
