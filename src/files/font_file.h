// Fonts from a file: a TrueType or OpenType font (or collection) loaded for
// this run of the program, and whether a project's font can be drawn.
#pragma once

#include <QString>

namespace lumidot {

// A font file may not be larger than this; the largest CJK collections are
// a few tens of megabytes.
inline constexpr qsizetype kMaxFontFileBytes = 256 * 1024 * 1024;

// Loads the font file at Path (.ttf, .otf or .ttc) as an application font
// and returns its family name (the first one of a collection): the name a
// project stores. Loading the same file again gives the same name. Throws
// std::runtime_error with one line of Chinese naming the file when it cannot
// be read or holds no font Qt can use.
QString LoadFontFile(const QString& Path);

// Whether Family is an installed or loaded font, or one of the Windows
// names mapped to an installed font.
bool IsFontInstalled(const QString& Family);

// The warning for a project whose font Family is not installed; empty when
// it is.
QString MissingFontWarning(const QString& Family);

}  // namespace lumidot
