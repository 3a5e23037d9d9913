// The three display colour preferences of the main window, kept in the
// settings and edited in the colour settings dialog. The drawing does not
// read them (it has its own look); they travel between the settings file and
// that dialog.
#pragma once

#include "document/color.h"

namespace lumidot {

extern TColor GBackColor;
extern TColor GGridColor;
extern TColor GWordColor;

// The three back to their defaults, as at program start; for tests.
void ResetDisplayColors();

}  // namespace lumidot
