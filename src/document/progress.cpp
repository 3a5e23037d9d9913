// The status logic both progress displays share.
#include "document/progress.h"

#include <algorithm>
#include <limits>

namespace lumidot {

void TProgressState::StepOverall() {
  // Saturates rather than wrapping past INT_MAX.
  if (FOverallPosition < std::numeric_limits<int>::max())
    ++FOverallPosition;
  // Runs even when the counter is saturated, so the display still gets its call for the step.
  Changed();
}

void TProgressState::StepInner() {
  if (FInnerPosition < std::numeric_limits<int>::max())
    ++FInnerPosition;
  Changed();
}

void TProgressState::SetStatus(const QString& Text) {
  FStatus = Text;
  FBaseStatus = Text;
  Changed();
}

void TProgressState::AppendStatus(const QString& Text) {
  // Built from the base, so a second call replaces the first suffix: base "A" with "1" and then
  // "2" shows "A 2".
  FStatus = FBaseStatus + QLatin1Char(' ') + Text;
  Changed();
}

int TProgressState::Shown(int Position, int Max) {
  // Also keeps std::clamp's bounds in order.
  if (Max <= 0)
    return 0;
  return std::clamp(Position, 0, Max);
}

double TProgressState::OverallFraction() const {
  // The cast avoids integer division, which would give 0 until the bar is full.
  return FOverallMax > 0 ? static_cast<double>(OverallShown()) / FOverallMax : 0.0;
}

double TProgressState::InnerFraction() const {
  return FInnerMax > 0 ? static_cast<double>(InnerShown()) / FInnerMax : 0.0;
}

}  // namespace lumidot
