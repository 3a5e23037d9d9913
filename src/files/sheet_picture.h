// Drawing a whole sheet into a picture file, as the window shows it: grid
// lines, outlines and lamps on white. For the command line's render and
// layout outputs.
#pragma once

#include <QString>

#include "drawing/drawing_interface.h"

namespace lumidot {

// Pictures larger than this many pixels on a side, or in all, are refused.
inline constexpr int kMaxPictureSide = 20000;
inline constexpr double kMaxPicturePixels = 100e6;

// Writes Path as PNG or SVG, chosen by its extension (any other throws).
// PixelsPerMm 0 fits 2000 pixels on the longer side of the drawing; a
// negative or non-finite scale, or one giving a picture past the limits
// above, throws. An empty sheet gives a small white picture.
// TrueScale (SVG only) gives the picture's width and height in millimetres
// of the sheet, 10 mm of margin included, so it imports at its real size;
// PixelsPerMm and the pixel limits do not apply then.
void SaveSheetPicture(const ISheet& Sheet, const QString& Path, double PixelsPerMm,
                      bool TrueScale = false);

}  // namespace lumidot
