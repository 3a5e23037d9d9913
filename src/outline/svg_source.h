// The SVG source handed to the renderer: a compressed drawing inflated
// within the size limit, the element tree checked for size and depth
// without recursion, and the drawing written again without anything that
// would make the renderer open another file or recurse past the limits.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumidot {

struct TSafeDrawing {
  // The drawing as plain XML, safe to hand to the renderer.
  QByteArray FBytes;
  // What was left out, each named for the warning: pictures, references to
  // other files, style sheets, masked shapes.
  QStringList FLeftOut;
};

// Reads the drawing in Bytes (gzip-compressed or not); Source names it in
// messages. Throws std::runtime_error with one line of Chinese when the
// bytes are not well-formed XML, inflate past kMaxArtworkBytes, hold more
// than kMaxArtworkElements elements (each reuse counted), nest deeper than
// kMaxArtworkNesting (groups, nested drawings and <use> chains together) or
// refer to themselves in a circle.
TSafeDrawing MakeSafeDrawing(const QByteArray& Bytes, const QString& Source);

}  // namespace lumidot
