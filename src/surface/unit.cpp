// TUnit: coordinate checks and the hand-over of geometry changes to the
// sheet, which repaints the unit.
#include "surface/unit.h"

#include <cmath>
#include <stdexcept>

#include "surface/sheet.h"

namespace lumidot {

void CheckCoordinate(double Value, const char* What) {
  if (!std::isfinite(Value) || std::fabs(Value) > kMaxCoordinate) {
    throw std::runtime_error(std::string(What) + "必须是绝对值不超过 100000000 毫米的数");
  }
}

void CheckSize(double Value, const char* What) {
  if (!std::isfinite(Value) || Value < 0 || Value > kMaxCoordinate) {
    throw std::runtime_error(std::string(What) + "必须是 0 到 100000000 毫米之间的数");
  }
}

void TUnit::GeometryChanged(bool Now) {
  if (FSheet == nullptr) {
    return;
  }
  if (Now) {
    FSheet->SyncUnit(*this);
  } else if (!FPending) {
    FPending = true;
    FSheet->ScheduleSync(*this);
  }
}

void TUnit::LookChanged() {
  if (FSheet != nullptr) {
    FSheet->LookChanged(*this);
  }
}

}  // namespace lumidot
