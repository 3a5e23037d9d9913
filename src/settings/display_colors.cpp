// The display colour preferences.
#include "settings/display_colors.h"

namespace lumidot {

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kRedColor = 255;

}  // namespace

TColor GBackColor = kBlack;
TColor GGridColor = kSilver;
TColor GWordColor = kRedColor;

void ResetDisplayColors() {
  GBackColor = kBlack;
  GGridColor = kSilver;
  GWordColor = kRedColor;
}

}  // namespace lumidot
