// TDisplayColors, the three display colours of the main window: the
// background, the lamp grid and the outlines of the drawing, as the window
// shows them (pictures and exports keep their own look). The window owns
// one, reads it from the settings at start, lets the colour settings dialog
// change it and writes it back when it closes.
#pragma once

#include "document/color.h"
#include "settings/settings_store.h"

namespace lumidot {

struct TDisplayColors {
  TColor Back = kDefaultBackColor;
  TColor Grid = kDefaultGridColor;
  TColor Word = kDefaultWordColor;

  // The colour of row 0 (background), 1 (grid) or 2 (text).
  TColor& Row(int Index) { return Index == 0 ? Back : Index == 1 ? Grid : Word; }
  bool operator==(const TDisplayColors&) const = default;

  // The stored colours; the first-use ones when there are none.
  static TDisplayColors Read(const TSettingsStore& Store);
  void Write(TSettingsStore& Store) const;
};

}  // namespace lumidot
