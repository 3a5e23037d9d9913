// Lamps: moving the corner, and lamps that are not drawn.
#include "layout/circle.h"

#include <gtest/gtest.h>

#include <QStandardItem>

namespace lumidot {
namespace {

// Scales and shifts single lamps in place, then fills a TCircles list with lamps that have no
// drawing unit and checks that building nodes and refreshing leave them alone.
TEST(Circle, ScaleMovesOnlyTheChosenCoordinates) {
  struct TCase {
    bool ScaleX;
    bool ScaleY;
    TFloatPoint Expected;
  };
  for (const TCase& Case : {TCase{true, false, {20, 30}}, TCase{false, true, {10, 60}},
                            TCase{true, true, {20, 60}}, TCase{false, false, {10, 30}}}) {
    // Scale changes the lamp itself, so each case starts from a new one.
    TCircle Lamp({10, 30});
    Lamp.Scale(Case.ScaleX, Case.ScaleY, 2);
    EXPECT_EQ((TFloatPoint{Lamp.FX, Lamp.FY}), Case.Expected);
  }
  TCircle Lamp({10, 30});
  Lamp.ShiftX(-15);
  EXPECT_EQ(Lamp.FX, -5);
}

TEST(Circle, UndrawnLampsGiveNoNodesAndReadNothingBack) {
  TCircles Lamps;
  Lamps.Add(std::make_unique<TCircle>(TFloatPoint{1, 2}));
  Lamps.Add(std::make_unique<TCircle>(TFloatPoint{3, 4}));
  QStandardItem Parent;
  Lamps.AddUnitNodes(&Parent);
  EXPECT_EQ(Parent.rowCount(), 0);
  Lamps.RefreshFromUnits();
  // Without a unit to read from, the lamp keeps its own position.
  EXPECT_EQ(Lamps.Items(1)->FX, 3);
  EXPECT_EQ(Lamps.Items(2), nullptr);
  EXPECT_EQ(Lamps.Items(-1), nullptr);
  // Deleting closes the gap, so the second lamp moves to index 0.
  Lamps.Delete(0);
  ASSERT_EQ(Lamps.Count(), 1);
  EXPECT_EQ(Lamps.Items(0)->FY, 4);
}

}  // namespace
}  // namespace lumidot
