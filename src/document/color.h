// Colours of the model (0x00BBGGRR, as the drawing interface stores them) and
// Qt's colour type.
#pragma once

#include <QColor>

#include "drawing/drawing_interface.h"

namespace lumidot {

// The high byte is ignored.
inline QColor ToQColor(TColor Color) {
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                static_cast<int>((Color >> 16) & 0xFF));
}
inline TColor FromQColor(const QColor& Color) {
  return static_cast<TColor>(Color.red()) | (static_cast<TColor>(Color.green()) << 8) |
         (static_cast<TColor>(Color.blue()) << 16);
}

}  // namespace lumidot
