// What every artwork reader shares: curves flattened to chords within the
// artwork's tolerance, the scale that sizes a box as asked, and closed
// contours handed over as the artwork's outlines.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <array>
#include <vector>

#include "outline/svg_artwork.h"

namespace lumidot {

// Appends the cubic curve P0..P3 (P0 already appended) as chords none of
// which strays more than Tolerance from the curve.
void FlattenCubic(std::array<QPointF, 4> Curve, double Tolerance, std::vector<QPointF>& Out);

// Refuses a size asked that is no positive number or too large to lay out
// (one line of Chinese); OwnSize takes no size.
void CheckArtworkSize(TArtworkFit Fit, double Size);

// The transform that takes Box, in the source's units, to millimetres of
// the finished artwork with its corner at (0, 0): as tall or as wide as
// asked, or OwnScale millimetres per unit. Sets Artwork's width and height;
// throws when the result would be too large to lay out.
QTransform FitArtworkBox(const QRectF& Box, double OwnScale, TArtworkFit Fit, double Size,
                         TArtwork& Artwork);

// Adds Points, a contour in millimetres of the artwork, to Artwork's
// outlines, closed (first vertex repeated last), with repeated vertices
// dropped; a contour of no area is left out. Vertices counts the vertices
// added so far: beyond what a document can take it throws, naming Source.
void AddArtworkContour(std::vector<QPointF> Points, TArtwork& Artwork, qsizetype& Vertices,
                       const QString& Source);

// The message refusing a source too complex to lay out.
QString TooComplexMessage(const QString& Source);

}  // namespace lumidot
