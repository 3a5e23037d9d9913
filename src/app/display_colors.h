// The three display colour preferences of the main window, kept in the
// settings and edited in the colour settings dialog. The drawing does not
// read them (it has its own look); they travel between the settings file and
// that dialog.
#pragma once

#include <QColor>

#include "drawing/drawing_interface.h"

namespace lumidot {

extern TColor GBackColor;
extern TColor GGridColor;
extern TColor GWordColor;

// The three back to their defaults, as at program start; for tests.
void ResetDisplayColors();

// TColor is 0x00BBGGRR; the high byte is ignored.
inline QColor ToQColor(TColor Color) {
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                static_cast<int>((Color >> 16) & 0xFF));
}
inline TColor FromQColor(const QColor& Color) {
  return static_cast<TColor>(Color.red()) | (static_cast<TColor>(Color.green()) << 8) |
         (static_cast<TColor>(Color.blue()) << 16);
}

}  // namespace lumidot
