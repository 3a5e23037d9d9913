// The progress state both displays show.
#include "document/progress.h"

#include <gtest/gtest.h>

namespace lumidot {
namespace {

// Checks the counters and status text behind a progress display. TProgressState keeps raw
// positions and derives clamped positions and fractions from them, holds a base status apart from
// the status shown, and calls a Changed hook that a display can override. Callers can work through
// IProgress, which TNullProgress also implements while its base status stays empty.
TEST(ProgressTest, StartsEmptyWithTheSearchMessage) {
  const TProgressState state;
  EXPECT_EQ(state.OverallMax(), 100);
  EXPECT_EQ(state.InnerMax(), 100);
  EXPECT_EQ(state.OverallPosition(), 0);
  EXPECT_EQ(state.InnerPosition(), 0);
  EXPECT_EQ(state.BaseStatus(), QString());
  EXPECT_EQ(state.Status(), QStringLiteral("正在寻找最优布点方法"));
}

TEST(ProgressTest, AppendStatusBuildsOnTheLastSetStatus) {
  TProgressState state;
  state.AppendStatus(QStringLiteral("笔画 1"));
  // The joining space appears even when the base status is empty.
  EXPECT_EQ(state.Status(), QStringLiteral(" 笔画 1"));
  state.SetStatus(QStringLiteral("正在处理 您"));
  state.AppendStatus(QStringLiteral("笔画 1"));
  state.AppendStatus(QStringLiteral("笔画 2"));
  // The second append replaces the first, because each one starts from the base status and not
  // from the text shown.
  EXPECT_EQ(state.Status(), QStringLiteral("正在处理 您 笔画 2"));
  EXPECT_EQ(state.BaseStatus(), QStringLiteral("正在处理 您"));
}

TEST(ProgressTest, BarsShowPositionsClampedToTheirRange) {
  TProgressState state;
  state.SetInnerMax(2);
  for (int i = 0; i < 5; ++i)
    state.StepInner();
  // The raw position may run past the maximum; only the shown value is cut, from 5 to 2.
  EXPECT_EQ(state.InnerPosition(), 5);
  EXPECT_EQ(state.InnerShown(), 2);
  EXPECT_EQ(state.InnerFraction(), 1.0);
  state.SetOverallMax(4);
  state.SetOverallPosition(-3);
  EXPECT_EQ(state.OverallShown(), 0);
  state.SetOverallPosition(1);
  EXPECT_EQ(state.OverallFraction(), 0.25);
  // A maximum of 0 must give a fraction of 0 instead of dividing the position 1 by it.
  state.SetOverallMax(0);
  EXPECT_EQ(state.OverallFraction(), 0.0);
}

TEST(ProgressTest, EveryChangeReachesTheDisplay) {
  class TCounting : public TProgressState {
   public:
    int Changes = 0;

   protected:
    void Changed() override { ++Changes; }
  } state;
  IProgress& progress = state;
  progress.SetOverallMax(3);
  progress.StepOverall();
  progress.SetInnerPosition(1);
  progress.StepInner();
  progress.SetStatus(QStringLiteral("a"));
  progress.AppendStatus(QStringLiteral("b"));
  // Six calls give exactly one notification each, so a step must not notify twice.
  EXPECT_EQ(state.Changes, 6);
}

TEST(ProgressTest, NullProgressTakesEveryCall) {
  TNullProgress null;
  IProgress& progress = null;
  progress.SetStatus(QStringLiteral("a"));
  progress.StepInner();
  EXPECT_EQ(progress.BaseStatus(), QString());
}

}  // namespace
}  // namespace lumidot
