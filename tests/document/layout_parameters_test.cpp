// Project parameters: creation values, the pitch invariant and the cover line flag.
#include "document/layout_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace lumidot {
namespace {

// Checks project parameters as plain values: what a fresh object holds, how the setters keep each
// pitch equal to diameter plus gap, and how the cover line flag and the font are stored. The
// pitches FRealWidth and FRealHeight are stored fields, not sums worked out on reading. A direct
// write to a field therefore bypasses the sum until a setter for that direction runs.
TEST(LayoutParametersTest, CreationValues) {
  const TLayoutParameters hole;
  for (double length : {hole.FRealWidth, hole.FRealHeight, hole.FRealInterH, hole.FRealInterV,
                        hole.FRealDiameter, hole.FWordHeight, hole.FWordWidth}) {
    EXPECT_EQ(length, 0.0);
  }
  for (int value : {hole.FRelativeH, hole.FRelativeW, hole.FRelativeD, hole.FRelativeSH,
                    hole.FRelativeSW, hole.FBorderType, int{hole.LayPtType}}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(hole.FMargin, 1.0);
  EXPECT_TRUE(hole.FAutoExpand);
  EXPECT_FALSE(hole.FUseMargin);
  EXPECT_FALSE(hole.FEnableCoverLine);
  EXPECT_EQ(hole.FFont, TFont());
}

TEST(LayoutParametersTest, PitchesAre38InEverySetterOrder) {
  using TSetter = std::function<void(TLayoutParameters&)>;
  // The order must start sorted: next_permutation returns false on wrapping round to the sorted
  // order, so only this start covers all six orders.
  std::array<int, 3> order = {0, 1, 2};
  const std::array<TSetter, 3> setters = {
      [](TLayoutParameters& h) { h.SetRealDiameter(26); },
      [](TLayoutParameters& h) { h.SetRealInterH(12); },
      [](TLayoutParameters& h) { h.SetRealInterV(12); },
  };
  do {
    TLayoutParameters hole;
    for (int i : order)
      setters[i](hole);
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    EXPECT_EQ(hole.FRealWidth, 38.0);
    EXPECT_EQ(hole.FRealHeight, 38.0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(LayoutParametersTest, GapSetterMovesOnlyItsOwnPitch) {
  TLayoutParameters hole;
  hole.SetRealDiameter(26);
  hole.SetRealInterV(12);
  hole.SetRealInterH(20);
  // Horizontal is 26 + 20 = 46, while vertical keeps its earlier 26 + 12 = 38.
  EXPECT_EQ(hole.FRealWidth, 46.0);
  EXPECT_EQ(hole.FRealHeight, 38.0);
}

TEST(LayoutParametersTest, PitchFromAFileStaysUntilTheNextSetter) {
  TLayoutParameters hole;
  hole.FRealDiameter = 26;
  hole.FRealInterH = 12;
  hole.FRealWidth = 50;  // as a project file may give it
  // Setting the vertical gap must leave the horizontal 50 alone; the horizontal setter below then
  // replaces it with 26 + 12 = 38.
  hole.SetRealInterV(12);
  EXPECT_EQ(hole.FRealWidth, 50.0);
  hole.SetRealInterH(12);
  EXPECT_EQ(hole.FRealWidth, 38.0);
}

// The flag is only carried; the edge pen is the session's (tests/app).
TEST(LayoutParametersTest, CoverLineIsAFlagBothWays) {
  TLayoutParameters parameters;
  parameters.SetEnableCoverLine(true);
  EXPECT_TRUE(parameters.FEnableCoverLine);
  parameters.SetEnableCoverLine(false);
  EXPECT_FALSE(parameters.FEnableCoverLine);
}

TEST(LayoutParametersTest, SetFontCopiesTheCallersFont) {
  TFont font;
  font.SetName(QStringLiteral("黑体"));
  font.SetSize(42);
  TLayoutParameters parameters;
  parameters.SetFont(font);
  // Changing the caller's font after SetFont shows that the parameters hold their own value.
  font.SetName(QStringLiteral("Arial"));
  EXPECT_EQ(parameters.FFont.Name(), QStringLiteral("黑体"));
  EXPECT_EQ(parameters.FFont.Size(), 42);
}

}  // namespace
}  // namespace lumidot
