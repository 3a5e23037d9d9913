// Artwork from an SVG drawing: the filled shapes Qt SVG paints, recorded by
// a paint engine of our own, scaled to the size asked and flattened to
// closed outlines in millimetres of the sheet, ready for the containment
// tree that nests glyph outlines into strokes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "geometry/polygon.h"

namespace lumidot {

// How large the artwork is made.
enum class TArtworkFit {
  OwnSize,  // the drawing's own size in its units (unitless lengths are CSS pixels, 96 an inch)
  Height,   // the filled shapes together as tall as asked, proportions kept
  Width,    // the filled shapes together as wide as asked, proportions kept
};

// The most a flattened curve strays from its chords, in millimetres of the
// finished artwork.
inline constexpr double kArtworkChordTolerance = 0.1;

// The outlines of one drawing.
class TArtwork {
 public:
  // Closed outlines (first vertex repeated last) in drawing order, x right,
  // y down, in millimetres; the box of the filled shapes starts at (0, 0).
  // Each outline bounds the fill by the shape's own fill rule: even-odd
  // keeps every contour, non-zero only those with fill on one side and
  // none on the other. Shapes that overlap are not merged: nesting them by
  // containment, as glyph outlines are, makes a shape lying inside another
  // a hole of it.
  TPolygons FOutlines;
  // The box of the filled shapes (curves at their extremes, not only the
  // flattened vertices).
  double FWidth = 0;
  double FHeight = 0;
  // Shapes drawn without a fill (strokes only, lines, pictures), each as
  // its kind and its top-left corner in the millimetres of FOutlines; they
  // are not imported.
  QStringList FSkipped;
  // What the warning says before the list; empty for shapes without a fill.
  QString FSkippedHeading;

  // One line of Chinese naming the skipped shapes; empty when none was.
  QString SkippedWarning() const;
};

// Reads the SVG drawing in Bytes (Source names it in messages, usually its
// path). Size is the height or width asked in millimetres (ignored for
// OwnSize). Throws std::runtime_error with one line of Chinese when Bytes is
// not an SVG drawing, holds no filled closed shape, Size is not a positive
// number, or the artwork would be too large or too complex to lay out.
TArtwork ReadSvgArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                        double Size);

}  // namespace lumidot
