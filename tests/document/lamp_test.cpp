// Lamps: moving the corner, and the list of a stroke.
#include "document/lamp.h"

#include <gtest/gtest.h>

namespace lumidot {
namespace {

// Checks that scaling and shifting a lamp change its stored corner in place, and that a list of
// lamps answers lookups by index, giving null outside its range. Each scaling case builds a fresh
// lamp so that no earlier change carries over.
TEST(Circle, ScaleMovesOnlyTheChosenCoordinates) {
  struct TCase {
    bool ScaleX;
    bool ScaleY;
    TFloatPoint Expected;
  };
  for (const TCase& Case : {TCase{true, false, {20, 30}}, TCase{false, true, {10, 60}},
                            TCase{true, true, {20, 60}}, TCase{false, false, {10, 30}}}) {
    TLamp Lamp({10, 30});
    Lamp.Scale(Case.ScaleX, Case.ScaleY, 2);
    EXPECT_EQ((TFloatPoint{Lamp.FX, Lamp.FY}), Case.Expected);
  }
  TLamp Lamp({10, 30});
  Lamp.ShiftX(-15);
  EXPECT_EQ(Lamp.FX, -5);
}

TEST(Circle, ListLooksUpAndDeletesByIndex) {
  TLamps Lamps;
  Lamps.Add(std::make_unique<TLamp>(TFloatPoint{1, 2}));
  Lamps.Add(std::make_unique<TLamp>(TFloatPoint{3, 4}));
  EXPECT_EQ(Lamps.Items(1)->FX, 3);
  EXPECT_EQ(Lamps.Items(2), nullptr);
  EXPECT_EQ(Lamps.Items(-1), nullptr);
  // Deleting index 0 moves the second lamp down, so index 0 now gives the lamp made at {3, 4}.
  Lamps.Delete(0);
  ASSERT_EQ(Lamps.Count(), 1);
  EXPECT_EQ(Lamps.Items(0)->FY, 4);
}

}  // namespace
}  // namespace lumidot
