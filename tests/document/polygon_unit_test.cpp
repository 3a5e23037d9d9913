// Outline geometry that needs a real sheet: bounds from the drawn unit, the
// unit-inside test, selecting the unit, and drawing and reading back.
#include <memory>

#include <gtest/gtest.h>

#include "document/polygon_unit.h"
#include "drawing/memory_view.h"
#include "geometry/polygon.h"

namespace lumidot {
namespace {

class PolygonUnitTest : public ::testing::Test {
 protected:
  PolygonUnitTest() : Sheet(Control.ActiveSheet()) {
    for (const TFloatPoint& P : {TFloatPoint{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) {
      Square.AddXY(P.X, P.Y);
    }
  }

  TMemoryView Control;
  ISheet& Sheet;
  TPolygon Square;
};

TEST_F(PolygonUnitTest, BoundsComeFromTheDrawnUnit) {
  TPolygon Outline;
  for (const TFloatPoint& P : {TFloatPoint{0.1, 3.7}, {12.3, 0.2}, {7.9, 20.05}, {0.1, 3.7}}) {
    Outline.AddXY(P.X, P.Y);
  }
  Draw(Outline, Sheet, 20);
  EXPECT_EQ(DrawnBounds(Outline), (TBoundBox{20.1, 0.2, 20.05, 32.3}));
  // Moved on the sheet, the outline's bounds follow its unit.
  Outline.FUnit->SetLeft(100);
  EXPECT_EQ(DrawnBounds(Outline).MinX, 100);
  EXPECT_EQ(Outline.FPoints[0].X, 0.1);
}

TEST_F(PolygonUnitTest, UnitInsideByTheCentreOfItsBox) {
  const IUnitPtr Inside = Sheet.AddUnit(kCircleKind, 4, 4, 2, 2);
  const IUnitPtr OnLeftEdge = Sheet.AddUnit(kCircleKind, -1, 4, 2, 2);  // centre x = 0
  EXPECT_TRUE(IsUnitInside(Square, *Inside));
  EXPECT_FALSE(IsUnitInside(Square, *OnLeftEdge));
}

TEST_F(PolygonUnitTest, SelectUnitAddsTheDrawnUnitOnce) {
  SelectUnit(Square, Sheet);  // not drawn yet: nothing
  EXPECT_EQ(Sheet.Selection().Count(), 0);
  Draw(Square, Sheet, 0);
  SelectUnit(Square, Sheet);
  SelectUnit(Square, Sheet);
  ASSERT_EQ(Sheet.Selection().Count(), 1);
  EXPECT_EQ(Sheet.Selection().Items(0), Square.FUnit);
}

TEST_F(PolygonUnitTest, DrawAndRefreshRoundTripTheVertices) {
  TPolygon Outline;
  for (const TFloatPoint& P : {TFloatPoint{0.1, 0.2}, {1.0 / 3, 5}, {2.5, 1e-7}, {0.1, 0.2}}) {
    Outline.AddXY(P.X, P.Y);
  }
  Draw(Outline, Sheet, 7);
  const IUnitPtr Unit = Outline.FUnit;
  ASSERT_NE(Unit, nullptr);
  EXPECT_EQ(Unit->UnitType(), kLineUnitType);
  EXPECT_EQ(Unit->GetProperty("Points[1].x"), 1.0 / 3 + 7);
  EXPECT_EQ(Unit->GetProperty("Points[2].y"), 1e-7);

  // Redrawing reuses the unit; a vertex the user moved comes back exactly.
  Draw(Outline, Sheet, 0);
  EXPECT_EQ(Outline.FUnit, Unit);
  Sheet.SelectAll();
  EXPECT_EQ(Sheet.Selection().Count(), 1);
  Unit->SetProperty("Points[2].x", 9.87654321);
  RefreshFromUnit(Outline);
  EXPECT_EQ(Outline.FPoints,
            (std::vector<TFloatPoint>{{0.1, 0.2}, {1.0 / 3, 5}, {9.87654321, 1e-7}, {0.1, 0.2}}));

  // A unit deleted from the sheet still reads back its last points.
  Sheet.DeleteUnit(Unit);
  Outline.FPoints.clear();
  RefreshFromUnit(Outline);
  EXPECT_EQ(Outline.PointCount(), 4);
}

}  // namespace
}  // namespace lumidot
