// TMemoryView: the control of a sheet in memory.
#include "drawing/memory_view.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace lumidot {

// Acts as a drawing control without a window: units added to the sheet are passed on to OnAddUnit,
// the zoom is clamped, and pen kinds and commands are only checked.
TMemoryView::TMemoryView() {
  FSheet.FOnUnitAdded = [this](const IUnitPtr& Unit) {
    if (OnAddUnit)
      OnAddUnit(Unit);
  };
}

TMemoryView::~TMemoryView() {
  FSheet.FOnUnitAdded = nullptr;
}

void TMemoryView::SetZoom(int Percent) {
  FZoom = std::clamp(Percent, 1, 1000);
}

void TMemoryView::BeginDrawUnit(const std::string& Kind, int /*Flags*/) {
  if (Kind != kCircleKind && Kind != kLineKind)
    throw std::runtime_error("The pen cannot draw units of kind \"" + Kind + "\"");
}

void TMemoryView::Execute(const std::string& Command) {
  static const std::string kPrefix = "systemparams.";
  std::string Lower;
  // Only the text before '=' counts, without blanks and in lower case, so "System Params.Zoom = 5"
  // passes.
  for (const char C : Command.substr(0, Command.find('=')))
    if (C != ' ' && C != '\t')
      Lower += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  if (Command.find('=') == std::string::npos || !Lower.starts_with(kPrefix))
    throw std::runtime_error("Unknown drawing command \"" + Command + "\"");
}

}  // namespace lumidot
