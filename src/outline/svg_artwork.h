// Artwork from an SVG drawing: the filled shapes Qt SVG paints, recorded by
// a paint engine of our own, scaled to the size asked and flattened to
// closed outlines in millimetres of the sheet, ready for the containment
// tree that nests glyph outlines into strokes.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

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

// Something of the drawing that is not imported: a shape drawn without a
// visible fill (strokes only, lines, transparent shapes), or what was left
// out unread (pictures, references to other files, masked shapes).
struct TArtworkSkip {
  QString FKind;
  // Whether the place below is known (a shape the renderer painted).
  bool FHasPlace = false;
  // Its top-left corner in the drawing's own user units and in the
  // millimetres of TArtwork::FOutlines.
  QPointF FInDrawing;
  QPointF FAt;
};

// The outlines of one drawing.
class TArtwork {
 public:
  // Closed outlines (first vertex repeated last) in drawing order, x right,
  // y down, in millimetres; the box of the filled shapes starts at (0, 0).
  // No outline crosses itself or another: a shape whose contours cross is
  // resolved by its fill rule (non-zero or even-odd) into the boundaries of
  // its fill, and filled shapes whose outlines cross are merged into one.
  // A shape lying wholly inside another is kept apart: nesting them by
  // containment, as glyph outlines are, makes it a hole of the other.
  TPolygons FOutlines;
  // The box of the filled shapes (curves at their extremes, not only the
  // flattened vertices).
  double FWidth = 0;
  double FHeight = 0;
  // What was not imported, in drawing order, then what was left out unread.
  std::vector<TArtworkSkip> FSkipped;
  // Set when crossings between shapes were too many to resolve all: those
  // left are imported as drawn.
  bool FUnresolved = false;
  // What the warning says before the list; empty for the drawing's own
  // heading.
  QString FSkippedHeading;

  // One line of Chinese naming what was not imported and where, the places
  // on the sheet taken with the artwork's top-left corner at (Left, Top);
  // empty when nothing was skipped.
  QString SkippedWarning(double Left = 0, double Top = 0) const;
};

// Reads the SVG drawing in Bytes (Source names it in messages, usually its
// path). Size is the height or width asked in millimetres (ignored for
// OwnSize). Throws std::runtime_error with one line of Chinese when Bytes is
// not an SVG drawing, holds no filled closed shape, Size is not a positive
// number, the artwork would be too small, too large or too complex to lay
// out, or the drawing breaks the limits of MakeSafeDrawing. Nothing the
// drawing names outside itself is ever opened.
TArtwork ReadSvgArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                        double Size);

}  // namespace lumidot
