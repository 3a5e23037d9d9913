// The arrangement commands on the real drawing surface: alignments with their
// start values, spacing with its even gap and stable order, and the snap to
// the lamp lattice.
#include "tools/arrange.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "test_support.h"

namespace lumidot {
namespace {

// Runs the arrangement commands on a selection of plain boxes and compares where each unit ends
// up. Select puts boxes on the sheet and selects them in list order, which matters for ties, and
// ExpectBox checks a unit afterwards. The spacing and snapping commands also take the lamp
// parameters; with the defaults a lattice cell is 38 wide and high, and a snapped corner lies 6
// inside it. The stacking functions do the spacing without the snap, so gaps can be checked by
// themselves.
struct TBox {
  double Left, Top, Width, Height;
};

class ArrangeTest : public ::testing::Test {
 protected:
  TLayoutParameters Parameters = DefaultLamps();

  ISheet& Sheet() { return Vg.ActiveSheet(); }

  // Adds the boxes as units and selects them in the given order.
  std::vector<IUnitPtr> Select(const std::vector<TBox>& Boxes) {
    std::vector<IUnitPtr> Units;
    for (const TBox& B : Boxes) {
      Units.push_back(Sheet().AddUnit(kCircleKind, B.Left, B.Top, B.Width, B.Height));
      Sheet().Selection().Add(Units.back());
    }
    return Units;
  }

  // Positions come out of arithmetic, so this comparison allows a few units in the last place.
  static void ExpectBox(const IUnitPtr& Unit, const TBox& B) {
    EXPECT_DOUBLE_EQ(Unit->Left(), B.Left);
    EXPECT_DOUBLE_EQ(Unit->Top(), B.Top);
    EXPECT_DOUBLE_EQ(Unit->Width(), B.Width);
    EXPECT_DOUBLE_EQ(Unit->Height(), B.Height);
  }

  TMemoryView Vg;
};

TEST_F(ArrangeTest, AlignmentsMoveEveryUnitToTheOutermostEdgeKeepingSizes) {
  // No single unit supplies all four edges: the second gives left 30, right 70 and bottom 95, the
  // third gives top 40. Aligning right, for example, puts the first at 70 - 10 = 60.
  const std::vector<TBox> Boxes = {{50, 70, 10, 20}, {30, 90, 40, 5}, {60, 40, 5, 15}};
  struct TCase {
    const char* Name;
    void (*Command)(ISheet&);
    std::vector<TBox> Expected;
  };
  const TCase Cases[] = {
      {"left", AlignLeft, {{30, 70, 10, 20}, {30, 90, 40, 5}, {30, 40, 5, 15}}},
      {"top", AlignTop, {{50, 40, 10, 20}, {30, 40, 40, 5}, {60, 40, 5, 15}}},
      {"right", AlignRight, {{60, 70, 10, 20}, {30, 90, 40, 5}, {65, 40, 5, 15}}},
      {"bottom", AlignBottom, {{50, 75, 10, 20}, {30, 90, 40, 5}, {60, 80, 5, 15}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Units of earlier rounds stay on the sheet, so the selection must be emptied or they would
    // take part in the next alignment.
    Sheet().Selection().Clear();
    const std::vector<IUnitPtr> Units = Select(Boxes);
    Case.Command(Sheet());
    for (std::size_t i = 0; i < Units.size(); ++i)
      ExpectBox(Units[i], Case.Expected[i]);
  }
}

TEST_F(ArrangeTest, AlignmentStartValuesReachTheResult) {
  // Every left at or beyond 99999: the search never goes below its start.
  auto Far = Select({{100000, 5, 10, 10}, {120000, 6, 10, 10}});
  // The smallest left is 100000, but the search for the minimum starts at 99999 and keeps that
  // value, so both units move there.
  AlignLeft(Sheet());
  EXPECT_DOUBLE_EQ(Far[0]->Left(), 99999);
  EXPECT_DOUBLE_EQ(Far[1]->Left(), 99999);

  // Every unit ending left of 0: the right edges go to 0.
  Sheet().Selection().Clear();
  auto Negative = Select({{-50, 5, 10, 10}, {-30, 6, 20, 10}});
  // The right edges are -40 and -10. The search for the maximum starts at 0, so the lefts become 0
  // - 10 and 0 - 20.
  AlignRight(Sheet());
  EXPECT_DOUBLE_EQ(Negative[0]->Left(), -10);
  EXPECT_DOUBLE_EQ(Negative[1]->Left(), -20);
}

TEST_F(ArrangeTest, OneSelectedUnitStaysForEveryCommandButTheSnap) {
  // The position is off the lattice, so a snap would show: 101 would become 82. With one unit
  // selected, the spacing commands skip their snap too.
  const TBox Box = {101, 203, 26, 26};
  auto Units = Select({Box});
  for (auto Command : {AlignLeft, AlignTop, AlignRight, AlignBottom})
    Command(Sheet());
  for (auto Command : {VerticalSpacing, HorizontalSpacing})
    Command(Sheet(), Parameters);
  ExpectBox(Units[0], Box);
}

TEST_F(ArrangeTest, GapIsTwiceTheRoundedHalfGap) {
  // Halves round to the even number: 13 / 2 = 6.5 becomes 6 and gives 12, while 15 / 2 = 7.5
  // becomes 8 and gives 16.
  const struct {
    double Inter;
    double Gap;
  } Cases[] = {{12, 12}, {13, 12}, {15, 16}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Inter);
    Parameters.SetRealInterV(Case.Inter);
    Parameters.SetRealInterH(Case.Inter);
    Sheet().Selection().Clear();
    auto Units = Select({{0, 0, 10, 10}, {50, 50, 20, 30}});
    StackVertically(Sheet(), Parameters);
    EXPECT_DOUBLE_EQ(Units[1]->Top(), 10 + Case.Gap);
    StackHorizontally(Sheet(), Parameters);
    EXPECT_DOUBLE_EQ(Units[1]->Left(), 10 + Case.Gap);
  }
}

TEST_F(ArrangeTest, VerticalSpacingStacksInOrderOfTopThenSnaps) {
  auto Units = Select({{5, 300, 26, 50}, {5, 100, 26, 50}, {5, 200, 26, 50}});
  // The topmost unit stays at 100, and each next one starts 50 + 12 lower, at 162 and 224. The
  // returned order is by top, not by selection.
  const std::vector<IUnitPtr> Order = StackVertically(Sheet(), Parameters);
  ASSERT_EQ(Order.size(), 3u);
  EXPECT_EQ(Order[0], Units[1]);
  EXPECT_EQ(Order[1], Units[2]);
  EXPECT_EQ(Order[2], Units[0]);
  EXPECT_DOUBLE_EQ(Units[1]->Top(), 100);
  EXPECT_DOUBLE_EQ(Units[2]->Top(), 162);
  EXPECT_DOUBLE_EQ(Units[0]->Top(), 224);

  // Restores the starting tops, so that the full command does its own stacking before the snap.
  Units[0]->SetTop(300);
  Units[1]->SetTop(100);
  Units[2]->SetTop(200);
  VerticalSpacing(Sheet(), Parameters);
  // 100, 162, 224 land in the cells starting at 76, 152, 190.
  EXPECT_DOUBLE_EQ(Units[1]->Top(), 82);
  // Each unit snaps by itself, so the even gap of 12 is not kept: the first ends at 132 and this
  // one starts at 158.
  EXPECT_DOUBLE_EQ(Units[2]->Top(), 158);
  EXPECT_DOUBLE_EQ(Units[0]->Top(), 196);
  // The snap works on both axes, so a vertical command also moves the left edge, here from 5 to 6.
  for (auto& Unit : Units)
    EXPECT_DOUBLE_EQ(Unit->Left(), 6);
}

TEST_F(ArrangeTest, EqualPositionsKeepTheirSelectionOrder) {
  // The first and third share left 40, so their selection order decides: 0, then 22, then 44.
  auto Units = Select({{40, 0, 10, 10}, {0, 0, 10, 10}, {40, 0, 10, 10}});
  const std::vector<IUnitPtr> Order = StackHorizontally(Sheet(), Parameters);
  ASSERT_EQ(Order.size(), 3u);
  EXPECT_EQ(Order[0], Units[1]);
  EXPECT_EQ(Order[1], Units[0]);
  EXPECT_EQ(Order[2], Units[2]);
  EXPECT_DOUBLE_EQ(Units[0]->Left(), 22);
  EXPECT_DOUBLE_EQ(Units[2]->Left(), 44);
}

TEST_F(ArrangeTest, SnapPutsTheCornerHalfAGapInsideItsCell) {
  // 76 = 2 × 38 lies on a cell line and goes to the cell it starts, as
  // 114 = 3 × 38 does to cell 3; 113.9 is still in cell 2.
  auto Units = Select({{100, 100, 26, 26},
                       {76, 76, 26, 26},
                       {113.9, 113.9, 26, 26},
                       {82, 82, 26, 26},
                       {-1, 37.9, 26, 26},
                       {114, 114, 26, 26}});
  SnapToGrid(Sheet(), Parameters);
  // The fourth unit already lies at 82 and stays there, so snapping twice changes nothing more.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectBox(Units[i], {82, 82, 26, 26});
  }
  // The cell number rounds down, also below zero: -1 lies in cell -1, which starts at -38, and
  // lands at -32. Rounding towards zero would give 6.
  ExpectBox(Units[4], {-32, 6, 26, 26});
  ExpectBox(Units[5], {120, 120, 26, 26});
}

TEST_F(ArrangeTest, PitchBelowOneMillimetreIsRefusedBeforeAnythingMoves) {
  // The horizontal pitch becomes 0.7 while the vertical one is 12.5; one pitch that is too small
  // makes all three commands refuse.
  Parameters.SetRealDiameter(0.5);
  Parameters.SetRealInterH(0.2);
  // The tops are out of order and off the lattice, so any stacking or snapping done before the
  // check would show in the boxes.
  auto Units = Select({{10, 300, 5, 5}, {20, 100, 5, 5}});
  for (auto Command : {SnapToGrid, VerticalSpacing, HorizontalSpacing}) {
    // Caught by hand because the message is compared too; a command that returns normally reaches
    // ADD_FAILURE.
    try {
      Command(Sheet(), Parameters);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& E) {
      EXPECT_STREQ(E.what(), "灯管中心距不能小于1毫米");
    }
  }
  ExpectBox(Units[0], {10, 300, 5, 5});
  ExpectBox(Units[1], {20, 100, 5, 5});

  // With nothing selected there is nothing to refuse.
  Sheet().Selection().Clear();
  EXPECT_NO_THROW(SnapToGrid(Sheet(), Parameters));
}

}  // namespace
}  // namespace lumidot
