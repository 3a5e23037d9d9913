// Artwork from a picture (PNG, JPG, BMP): read with Qt's image readers,
// turned to black and white at a grey level (Otsu's by default), traced into
// curves, and the curves scaled to the size asked and flattened to closed
// outlines in millimetres, ready for the containment tree as SVG artwork is.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "outline/svg_artwork.h"

namespace lumidot {

// A picture may hold at most this many pixels; its size is read from its
// header before any pixel is decoded.
inline constexpr qint64 kMaxTracePixels = 40'000'000;

// How a picture becomes shapes.
struct TTraceOptions {
  // The grey level (0–255) parting ink from ground: darker pixels are ink
  // (lighter ones with Invert). -1 takes Otsu's level of the picture.
  int Threshold = -1;
  // Light shapes on a dark ground.
  bool Invert = false;
  // Specks and holes of at most this many pixels are dropped.
  int Despeckle = 2;
  // How round a corner may be before it is kept sharp: 0 makes every
  // corner sharp, 4/3 and more none.
  double Corners = 1.0;
  // Joins runs of curves into fewer where they stray at most CurveTolerance
  // pixels.
  bool OptimizeCurves = true;
  double CurveTolerance = 0.2;
};

// The picture in Bytes (Source names it in messages) as an 8-bit grey
// picture with its alpha: transparent pixels count as ground. Throws
// std::runtime_error with one line of Chinese when Bytes is no picture Qt
// reads, is empty, or holds more than kMaxTracePixels pixels.
QImage ReadTracePicture(const QByteArray& Bytes, const QString& Source);

// The grey level Otsu's method parts Picture at: the level that best splits
// its histogram (transparent pixels taken as ground) into two classes.
int OtsuLevel(const QImage& Picture, bool Invert);

// Picture in black (ink) and white (ground) as Options part it, for showing
// the result before tracing.
QImage InkPicture(const QImage& Picture, const TTraceOptions& Options);

// Traces Picture (from ReadTracePicture) as Options ask and sizes the
// outlines as Fit and Size do for SVG artwork (OwnSize: the picture's own
// dots per inch, 96 when it names none). Throws std::runtime_error with one
// line of Chinese when the size asked is no positive number, the picture
// holds no shape, or it is too large or too complex to lay out.
TArtwork TracePicture(const QImage& Picture, const QString& Source, TArtworkFit Fit, double Size,
                      const TTraceOptions& Options);

// ReadTracePicture, then TracePicture.
TArtwork ReadPictureArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                            double Size, const TTraceOptions& Options);

}  // namespace lumidot
