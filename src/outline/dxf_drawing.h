// Artwork from a DXF drawing (text form): the closed shapes a cutting or CAD
// program draws, scaled to the size asked and flattened to closed outlines in
// millimetres of the sheet, ready for the containment tree as SVG artwork is.
//
// Read: closed LWPOLYLINE and POLYLINE (bulges as arcs), CIRCLE, ELLIPSE,
// SPLINE, the boundaries of HATCH; LINE, ARC and every open curve among those
// joined end to end into loops; INSERT expanded with its block's transform
// (arrays included); $INSUNITS for the drawing's own size (millimetres when
// absent). Layers that are off or frozen, and paper space, are left out.
#pragma once

#include <QByteArray>
#include <QString>

#include "outline/svg_artwork.h"

namespace lumidot {

// Ends of open curves this close (in millimetres of the finished artwork)
// are joined.
inline constexpr double kDxfJoinTolerance = 0.01;

// Reads the DXF drawing in Bytes (Source names it in messages, usually its
// path), sized as Fit and Size ask as ReadSvgArtwork does (OwnSize: the
// drawing's units). The artwork's skipped list names the chains that could
// not be closed and the entities of kinds not imported, each with its layer
// and place. Throws std::runtime_error with one line of Chinese when Bytes is
// no DXF drawing, holds no closed shape, Size is not a positive number, or
// the artwork would be too large or too complex to lay out.
TArtwork ReadDxfArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                        double Size);

}  // namespace lumidot
