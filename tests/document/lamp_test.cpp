// Lamps: moving the corner, and lamps that are not drawn.
#include "document/lamp.h"

#include <gtest/gtest.h>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"

namespace lumidot {
namespace {

// A headless drawing surface and a lamp diameter of 26.
class DrawnLamps : public ::testing::Test {
 protected:
  static constexpr double kDiameter = 26;

  TMemoryView Control;
  ISheet& Sheet = Control.ActiveSheet();
  int UnitCount() const { return Control.Sheet().UnitCount(); }
};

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

TEST(Circle, UndrawnLampsReadNothingBack) {
  TLamps Lamps;
  Lamps.Add(std::make_unique<TLamp>(TFloatPoint{1, 2}));
  Lamps.Add(std::make_unique<TLamp>(TFloatPoint{3, 4}));
  Lamps.RefreshFromUnits();
  EXPECT_EQ(Lamps.Items(1)->FX, 3);
  EXPECT_EQ(Lamps.Items(2), nullptr);
  EXPECT_EQ(Lamps.Items(-1), nullptr);
  Lamps.Delete(0);
  ASSERT_EQ(Lamps.Count(), 1);
  EXPECT_EQ(Lamps.Items(0)->FY, 4);
}

TEST_F(DrawnLamps, DrawingTwiceReplacesTheUnit) {
  TLamp Lamp({10, 20});
  Lamp.Draw(Sheet, 5, kDiameter);
  ASSERT_NE(Lamp.FUnit, nullptr);
  const IUnitPtr First = Lamp.FUnit;
  EXPECT_EQ(First->Left(), 15);
  EXPECT_EQ(First->Top(), 20);
  EXPECT_EQ(First->Width(), 26);
  EXPECT_EQ(First->Height(), 26);
  Lamp.Draw(Sheet, 0, kDiameter);
  EXPECT_EQ(UnitCount(), 1);
  EXPECT_NE(Lamp.FUnit, First);
  EXPECT_EQ(Sheet.FindUnit(First->Name()), nullptr);
  EXPECT_EQ(Lamp.FUnit->Left(), 10);
  EXPECT_EQ(Lamp.FX, 10);  // drawing never moves the lamp itself
}

TEST_F(DrawnLamps, TakenFromAUnitAndReadBackAfterItMoved) {
  const IUnitPtr Unit = Sheet.AddUnit(kCircleKind, 40, 50, 30, 30);
  TLamps Lamps;
  TLamp* Lamp = Lamps.AddFromUnit(Unit);
  EXPECT_EQ(Lamp->FUnit, Unit);
  EXPECT_EQ((TFloatPoint{Lamp->FX, Lamp->FY}), (TFloatPoint{40, 50}));
  EXPECT_EQ(Unit->Width(), 30);  // taken over as it is
  Unit->SetLeft(70);
  Unit->SetTop(5);
  Lamps.RefreshFromUnits();
  EXPECT_EQ((TFloatPoint{Lamp->FX, Lamp->FY}), (TFloatPoint{70, 5}));
}

TEST_F(DrawnLamps, SelectionFollowsTheDrawnLampsInOrder) {
  TLamps Lamps;
  for (double X : {0.0, 40.0, 80.0}) {
    Lamps.Add(std::make_unique<TLamp>(TFloatPoint{X, 0}));
  }
  Lamps.Items(0)->Draw(Sheet, 0, kDiameter);
  Lamps.Items(2)->Draw(Sheet, 0, kDiameter);
  const IUnitPtr Other = Sheet.AddUnit(kCircleKind, 200, 0, 26, 26);
  Sheet.Selection().Add(Other);

  Lamps.SelectUnits(Sheet);
  ASSERT_EQ(Sheet.Selection().Count(), 3);
  EXPECT_EQ(Sheet.Selection().Items(1), Lamps.Items(0)->FUnit);
  EXPECT_EQ(Sheet.Selection().Items(2), Lamps.Items(2)->FUnit);
}

TEST_F(DrawnLamps, RemovingTheUnitsKeepsTheLampsForANewDrawing) {
  TLamps Lamps;
  Lamps.Add(std::make_unique<TLamp>(TFloatPoint{0, 0}));
  Lamps.Add(std::make_unique<TLamp>(TFloatPoint{40, 0}));
  for (const auto& Lamp : Lamps) {
    Lamp->Draw(Sheet, 0, kDiameter);
  }
  const IUnitPtr Keep = Sheet.AddUnit(kCircleKind, 200, 0, 26, 26);
  Lamps.RemoveUnits(Sheet);
  EXPECT_EQ(UnitCount(), 1);
  EXPECT_EQ(Sheet.FindUnit(Keep->Name()), Keep);
  ASSERT_EQ(Lamps.Count(), 2);
  EXPECT_EQ(Lamps.Items(0)->FUnit, nullptr);
  for (const auto& Lamp : Lamps) {
    Lamp->Draw(Sheet, 0, kDiameter);
  }
  EXPECT_EQ(UnitCount(), 3);
}

}  // namespace
}  // namespace lumidot
