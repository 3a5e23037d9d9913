// Painting the document into a picture file, as the window shows it: the
// lattice grid lines, the outlines, the lamps and the free circles on
// white. For the command line's render and layout outputs and the window's
// export.
#pragma once

#include <QString>

#include "document/character.h"
#include "document/layout_parameters.h"

namespace lumidot {

// Pictures larger than this many pixels on a side, or in all, are refused.
inline constexpr int kMaxPictureSide = 20000;
inline constexpr double kMaxPicturePixels = 100e6;

// Writes Path as PNG or SVG, chosen by its extension (any other throws),
// from the document as the model holds it: the grid of Words with Hole's
// pitches (as TLatticeGrid draws it; none where the pitches admit none or
// too many lines), silver; every stroke's main outline and holes, black;
// every lamp, Hole's diameter across, then every free circle, red on pale
// red; each line one pixel wide. The picture shows the box of all these
// plus a margin of 10 pixels.
// PixelsPerMm 0 fits 2000 pixels on the longer side of the drawing; a
// negative or non-finite scale, or one giving a picture past the limits
// above, throws. An empty document gives a small white picture.
// TrueScale (SVG only) gives the picture's width and height in millimetres
// of the sheet, 10 mm of margin included, so it imports at its real size;
// PixelsPerMm and the pixel limits do not apply then.
void SaveDocumentPicture(const TDocument& Words, const TLayoutParameters& Hole, const QString& Path,
                         double PixelsPerMm, bool TrueScale = false);

}  // namespace lumidot
