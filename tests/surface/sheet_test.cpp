// The sheet through the drawing interface: adding, naming, finding and
// deleting units, exact geometry, properties, the selection, and units that
// outlive their sheet.
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "line_units.h"
#include "surface/drawing_view.h"
#include "surface/sheet.h"

namespace lumidot {
namespace {

// Drives one sheet through the drawing interface and reads everything back through the same
// interface, plus the control's own sheet for the unit count and the pointer. Units are shared
// pointers that the tests keep after deletion, so several tests compare what a held unit still
// answers with what the sheet still finds. Geometry is compared exactly, without tolerance,
// because written values must come back unchanged. Each test has its own control, so names start
// again at 1.
class SheetTest : public ::testing::Test {
 protected:
  SheetTest() : Sheet(Control.ActiveSheet()) {}

  // Inside lumidot the plain name testing finds lumidot::testing, where the shared helper lives,
  // and not gtest's namespace. That is also why the base class is written with a leading ::.
  ILinePtr AddLine(const std::vector<TFloatPoint>& Points) {
    return testing::AddLine(Sheet, Points);
  }

  // Left, top, width, height, in that order; comparing the vectors with == allows no rounding
  // error.
  static std::vector<double> Box(const IUnit& Unit) {
    return {Unit.Left(), Unit.Top(), Unit.Width(), Unit.Height()};
  }

  TDrawingView Control;
  ISheet& Sheet;
};

TEST_F(SheetTest, UnitsOfBothKindsGetTypesAndNamesNeverReused) {
  std::vector<std::string> Added;
  // The handler already sees the final name, so the recorded list shows both the names and the
  // order of adding.
  Control.OnAddUnit = [&](const IUnitPtr& Unit) { Added.push_back(Unit->Name()); };
  const IUnitPtr Line = Sheet.AddUnit(kLineKind, 0, 0, 0, 0);
  const IUnitPtr Circle = Sheet.AddUnit(kCircleKind, 1, 2, 3, 3);
  ASSERT_NE(std::dynamic_pointer_cast<ILine>(Line), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<ILine>(Circle), nullptr);
  EXPECT_EQ(Line->UnitType(), kLineUnitType);
  EXPECT_EQ(Circle->UnitType(), kCircleUnitType);
  // Each kind counts for itself, so the first circle is number 1 although a line came before it.
  EXPECT_EQ(Line->Name(), "line1");
  EXPECT_EQ(Circle->Name(), "圆1");

  // Deleting circle 1 does not free its number: the next circle is 2, and a name held by the model
  // cannot come to mean another unit.
  Sheet.DeleteUnit(Circle);
  const IUnitPtr Next = Sheet.AddUnit(kCircleKind, 0, 0, 1, 1);
  EXPECT_EQ(Next->Name(), "圆2");
  EXPECT_EQ(Added, (std::vector<std::string>{"line1", "圆1", "圆2"}));

  // An unknown kind, a negative size and a NaN position are each refused with an exception.
  EXPECT_THROW(Sheet.AddUnit("矩形", 0, 0, 1, 1), std::runtime_error);
  EXPECT_THROW(Sheet.AddUnit(kCircleKind, 0, 0, -1, 1), std::runtime_error);
  EXPECT_THROW(Sheet.AddUnit(kCircleKind, std::nan(""), 0, 1, 1), std::runtime_error);
}

TEST_F(SheetTest, FindUnitByName) {
  std::vector<IUnitPtr> Units;
  // Even numbers become circles and odd ones lines, so the lookup runs over two interleaved series
  // of names.
  for (int I = 0; I < 100; ++I) {
    Units.push_back(Sheet.AddUnit(I % 2 ? kLineKind : kCircleKind, I, 0, 1, 1));
  }
  for (const IUnitPtr& Unit : Units) {
    EXPECT_EQ(Sheet.FindUnit(Unit->Name()), Unit);
  }
  EXPECT_EQ(Sheet.FindUnit("圆999"), nullptr);
  // Units[10] is a circle and Units[11] the line added after it. Removing one must not disturb the
  // lookup of its neighbour. The deleted unit still gives its name because the vector holds it.
  Sheet.DeleteUnit(Units[10]);
  EXPECT_EQ(Sheet.FindUnit(Units[10]->Name()), nullptr);
  EXPECT_EQ(Sheet.FindUnit(Units[11]->Name()), Units[11]);
}

TEST_F(SheetTest, DoublesReadBackBitForBit) {
  // Values that a detour through float, text or arithmetic would spoil: nextafter(1, 2) differs
  // from 1 in the last bit alone, and 5e-324 is the smallest positive double.
  const double Values[] = {
      0.1, 1.0 / 3, -0.0, 123456.78901234567, std::nextafter(1.0, 2.0), 5e-324, -98765432.10000001};
  const ILinePtr Line = AddLine({{0, 0}});
  const IUnitPtr Circle = Sheet.AddUnit(kCircleKind, 0, 0, 1, 1);
  for (const double V : Values) {
    SCOPED_TRACE(V);
    Line->SetProperty("Points[0].x", V);
    Line->SetProperty("Points[0].Y", -V);
    // The bits are compared because -0.0 == 0.0 is true, so a lost sign would slip through a plain
    // comparison.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Line->GetProperty("Points[0].x")),
              std::bit_cast<std::uint64_t>(V));
    // Written as Y and read as y: both spellings name the same coordinate.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Line->GetProperty("Points[0].y")),
              std::bit_cast<std::uint64_t>(-V));
    Circle->SetLeft(V);
    Circle->SetTop(-V);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Circle->Left()), std::bit_cast<std::uint64_t>(V));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Circle->Top()), std::bit_cast<std::uint64_t>(-V));
    // Negative sizes are refused, so they are left out. -0.0 >= 0 holds, so negative zero is tried
    // as a size too.
    if (V >= 0) {
      Circle->SetWidth(V);
      Circle->SetHeight(V);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Circle->Width()), std::bit_cast<std::uint64_t>(V));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Circle->Height()), std::bit_cast<std::uint64_t>(V));
    }
  }
  // Box writes of a polyline read back exactly too, though its points move
  // by a rounded difference.
  const ILinePtr Outline = AddLine({{0.3, 0.7}, {10.1, 0.2}, {5.5, 9.9}});
  for (const double V : {0.1, 1.0 / 3, 7777.777}) {
    Outline->SetLeft(V);
    Outline->SetTop(V);
    Outline->SetWidth(V);
    Outline->SetHeight(V);
    // All four are read after the last write, so scaling the size must not disturb the left and
    // top written before it.
    EXPECT_EQ(Box(*Outline), (std::vector<double>{V, V, V, V}));
  }
}

TEST_F(SheetTest, BoxesAreTheExactGeometry) {
  const ILinePtr Line = AddLine({{3, 4}, {10.25, -2}, {7, 8.5}});
  // The extremes come from different points: x runs from 3 to 10.25 and y from -2 to 8.5, giving
  // 7.25 by 10.5. These numbers are exact in binary.
  EXPECT_EQ(Box(*Line), (std::vector<double>{3, -2, 7.25, 10.5}));
  const IUnitPtr Circle = Sheet.AddUnit(kCircleKind, 44, 57, 26, 26);
  EXPECT_EQ(Box(*Circle), (std::vector<double>{44, 57, 26, 26}));
  // A new polyline keeps the box it was given until it has points.
  const IUnitPtr Empty = Sheet.AddUnit(kLineKind, 1, 2, 0, 0);
  EXPECT_EQ(Box(*Empty), (std::vector<double>{1, 2, 0, 0}));
}

TEST_F(SheetTest, BoxWritesMoveAndScalePolylines) {
  const ILinePtr Line = AddLine({{10, 20}, {30, 20}, {30, 60}});
  // A move shifts every point by the same amount: left 10 to 0 takes x = 30 to 20, and top 20 to 5
  // takes y = 60 to 45.
  Line->SetLeft(0);
  Line->SetTop(5);
  EXPECT_EQ(Line->GetProperty("Points[1].x"), 20);
  EXPECT_EQ(Line->GetProperty("Points[2].y"), 45);
  Line->SetWidth(40);   // doubles x about the left edge
  Line->SetHeight(20);  // halves y about the top edge
  // The left edge is the fixed point of the stretch, so 0 stays and 20 becomes 40. In y, 45 lies
  // 40 below the top edge at 5 and ends 20 below it, at 25.
  EXPECT_EQ(Line->GetProperty("Points[0].x"), 0);
  EXPECT_EQ(Line->GetProperty("Points[1].x"), 40);
  EXPECT_EQ(Line->GetProperty("Points[1].y"), 5);
  EXPECT_EQ(Line->GetProperty("Points[2].y"), 25);
  EXPECT_EQ(Box(*Line), (std::vector<double>{0, 5, 40, 20}));

  // A vertical line has no width to stretch.
  const ILinePtr Vertical = AddLine({{5, 0}, {5, 10}});
  // The factor would be 3 / 0, so the write is accepted without an exception and changes nothing.
  Vertical->SetWidth(3);
  EXPECT_EQ(Vertical->Width(), 0);
  EXPECT_EQ(Vertical->GetProperty("Points[1].x"), 5);
}

TEST_F(SheetTest, BadPropertiesAndValuesThrow) {
  const ILinePtr Line = AddLine({{0, 0}, {1, 1}});
  // In order: index past the end, negative index, unknown coordinate, wrong word, missing dot,
  // empty index, trailing character, index too large for an integer, and a name that is no point
  // property.
  for (const char* Name :
       {"Points[2].x", "Points[-1].x", "Points[0].z", "Point[0].x", "Points[0]x", "Points[].x",
        "Points[0].xx", "Points[99999999999999999999].y", "Left"}) {
    SCOPED_TRACE(Name);
    EXPECT_THROW(Line->GetProperty(Name), std::runtime_error);
    EXPECT_THROW(Line->SetProperty(Name, 1), std::runtime_error);
  }
  EXPECT_THROW(Line->SetProperty("Points[0].x", std::numeric_limits<double>::infinity()),
               std::runtime_error);
  EXPECT_THROW(Line->SetProperty("Points[0].Y", std::nan("")), std::runtime_error);
  // Being finite is not enough: 1e300 lies beyond the range the sheet accepts.
  EXPECT_THROW(Line->SetProperty("Points[0].Y", 1e300), std::runtime_error);
  EXPECT_THROW(Line->SetPointCount(-1), std::runtime_error);
  // A huge count has to be refused with this exception, not end in a failed allocation.
  EXPECT_THROW(Line->SetPointCount(std::numeric_limits<int>::max()), std::runtime_error);
  EXPECT_THROW(Line->SetWidth(-2), std::runtime_error);
  const IUnitPtr Circle = Sheet.AddUnit(kCircleKind, 0, 0, 1, 1);
  // The same name is valid for the line above; a circle has no points to address.
  EXPECT_THROW(Circle->GetProperty("Points[0].x"), std::runtime_error);
  EXPECT_THROW(Circle->SetProperty("Points[0].x", 1), std::runtime_error);
  EXPECT_THROW(Circle->SetLeft(std::nan("")), std::runtime_error);
  // The failed writes left everything as it was.
  EXPECT_EQ(Box(*Line), (std::vector<double>{0, 0, 1, 1}));
}

TEST_F(SheetTest, PointCountColourKindAndFlags) {
  const ILinePtr Line = AddLine({{1, 2}, {3, 4}, {5, 6}});
  // Growing keeps the existing points and adds new ones at zero; shrinking cuts from the end, so
  // point 0 survives both.
  Line->SetPointCount(5);
  EXPECT_EQ(Line->PointCount(), 5);
  EXPECT_EQ(Line->GetProperty("Points[1].y"), 4);
  EXPECT_EQ(Line->GetProperty("Points[4].x"), 0);
  Line->SetPointCount(1);
  EXPECT_EQ(Line->PointCount(), 1);
  EXPECT_EQ(Line->GetProperty("Points[0].x"), 1);

  EXPECT_EQ(Line->LineColor(), 0u);
  Line->SetLineColor(kSilver);
  Line->SetLineKind(0);
  Line->SetLocked(true);
  Line->SetFixed(true);
  EXPECT_EQ(Line->LineColor(), kSilver);
  EXPECT_EQ(Line->LineKind(), 0);
  EXPECT_TRUE(Line->Locked());
  EXPECT_TRUE(Line->Fixed());
  Line->SetLocked(false);
  EXPECT_FALSE(Line->Locked());
}

TEST_F(SheetTest, SelectionHoldsEachUnitOnceWithItsUnionBox) {
  IGroup& Selection = Sheet.Selection();
  EXPECT_EQ(Selection.Count(), 0);
  EXPECT_EQ(Selection.Width(), 0);
  const IUnitPtr A = Sheet.AddUnit(kCircleKind, 10, 20, 5, 5);
  const ILinePtr B = AddLine({{-4, 30}, {2, 31}});
  const IUnitPtr C = Sheet.AddUnit(kCircleKind, 100, 0, 1, 1);
  Selection.Add(B);
  Selection.Add(A);
  // Adding B again neither duplicates it nor moves it behind A.
  Selection.Add(B);
  ASSERT_EQ(Selection.Count(), 2);
  EXPECT_EQ(Selection.Items(0), B);
  EXPECT_EQ(Selection.Items(1), A);
  // B gives the left edge -4 and the bottom 31, A the top 20 and the right edge 15, hence 19 by
  // 11. C is not selected and does not count.
  EXPECT_EQ(Selection.Left(), -4);
  EXPECT_EQ(Selection.Top(), 20);
  EXPECT_EQ(Selection.Width(), 19);
  EXPECT_EQ(Selection.Height(), 11);
  EXPECT_THROW(Selection.Items(2), std::runtime_error);

  // Units deleted or of another sheet are not taken.
  TDrawingView Other;
  const IUnitPtr Foreign = Other.ActiveSheet().AddUnit(kCircleKind, 0, 0, 1, 1);
  Selection.Add(Foreign);
  Selection.Add(nullptr);
  // Deleting A also takes it out of the selection, and adding it again is ignored, so B alone
  // remains.
  Sheet.DeleteUnit(A);
  Selection.Add(A);
  ASSERT_EQ(Selection.Count(), 1);
  EXPECT_EQ(Selection.Items(0), B);
  // The foreign unit does not end up in the selection of its own sheet either.
  EXPECT_EQ(Other.ActiveSheet().Selection().Count(), 0);

  Selection.Clear();
  EXPECT_EQ(Selection.Count(), 0);
  Selection.Add(C);
  EXPECT_EQ(Selection.Items(0), C);
}

TEST_F(SheetTest, SelectAllAndDeleteSelectedEmptyTheSheetGridLinesIncluded) {
  const ILinePtr Grid = AddLine({{0, 0}, {100, 0}});
  Grid->SetLocked(true);
  Grid->SetFixed(true);
  std::vector<IUnitPtr> Units{Grid};
  for (int I = 0; I < 50; ++I) {
    Units.push_back(Sheet.AddUnit(kCircleKind, I, I, 2, 2));
  }
  Sheet.SelectAll();
  // The line and 50 circles: the locked and fixed flags do not keep a unit out, and the order is
  // that of adding.
  EXPECT_EQ(Sheet.Selection().Count(), 51);
  EXPECT_EQ(Sheet.Selection().Items(0), Grid);
  Sheet.DeleteSelected();
  EXPECT_EQ(Sheet.Selection().Count(), 0);
  for (const IUnitPtr& Unit : Units) {
    EXPECT_EQ(Sheet.FindUnit(Unit->Name()), nullptr);
  }
  Sheet.SelectAll();
  EXPECT_EQ(Sheet.Selection().Count(), 0);
}

TEST_F(SheetTest, DeleteSelectedLeavesTheOthers) {
  // Few and many deleted units take different ways through the scene.
  for (const int Count : {200, 2600}) {
    SCOPED_TRACE(Count);
    std::vector<IUnitPtr> Units;
    for (int I = 0; I < Count; ++I) {
      Units.push_back(Sheet.AddUnit(kCircleKind, I, 0, 1, 1));
    }
    // Unit 1 has an odd index and therefore stays; its flag is checked after the deletion.
    Units[1]->SetLocked(true);
    // Selects every second unit, 100 or 1300 of them, so each deleted unit has a surviving
    // neighbour.
    for (int I = 0; I < Count; I += 2) {
      Sheet.Selection().Add(Units[static_cast<std::size_t>(I)]);
    }
    Sheet.DeleteSelected();
    EXPECT_EQ(Sheet.Selection().Count(), 0);
    for (int I = 0; I < Count; ++I) {
      EXPECT_EQ(Sheet.FindUnit(Units[static_cast<std::size_t>(I)]->Name()) != nullptr, I % 2 == 1);
    }
    // The units that stay are still drawn and can be found under the pointer.
    Control.ScrollTo(Count / 2.0, 0);
    // The last circle spans Count - 1 to Count in x, so the pointer is at its centre, for 200
    // units at 199.5.
    Control.Sheet().SetPointer(QPointF(Count - 0.5, 0.5), 0.1);
    EXPECT_EQ(Sheet.UnitAt(0), Units.back());
    EXPECT_TRUE(Units[1]->Locked());
    Sheet.SelectAll();
    EXPECT_EQ(Sheet.Selection().Count(), Count / 2);
    // The survivors keep their order of adding, so the last one added is still the last item.
    EXPECT_EQ(Sheet.Selection().Items(Count / 2 - 1), Units.back());
    // Empties the sheet, since the next round's counts assume that it starts with no units.
    Sheet.DeleteSelected();
  }
}

TEST_F(SheetTest, DeleteUnitsTakesOnlyTheListedUnitsThoughOneIsRepeated) {
  const IUnitPtr A = Sheet.AddUnit(kCircleKind, 0, 0, 1, 1);
  const IUnitPtr B = Sheet.AddUnit(kCircleKind, 5, 0, 1, 1);
  const IUnitPtr C = Sheet.AddUnit(kCircleKind, 9, 0, 1, 1);
  // As many entries as the sheet has units, but C is not among them.
  Sheet.DeleteUnits(std::vector<IUnitPtr>{A, B, B});
  EXPECT_EQ(Sheet.FindUnit(C->Name()), C);
  // The repeated B is taken off once; three units less A and B leave one.
  EXPECT_EQ(Control.Sheet().UnitCount(), 1);
}

TEST_F(SheetTest, DeletedUnitKeepsItsLastGeometryAndIgnoresWrites) {
  const ILinePtr Line = AddLine({{1, 2}, {3, 4}});
  const IUnitPtr Circle = Sheet.AddUnit(kCircleKind, 5, 6, 7, 7);
  Sheet.Selection().Add(Line);
  Sheet.DeleteUnit(Line);
  Sheet.DeleteUnit(Line);  // twice does nothing
  Sheet.DeleteUnit(nullptr);
  EXPECT_EQ(Sheet.Selection().Count(), 0);

  // Writes to a deleted unit are dropped without an exception, and reads give the values it had
  // when it was deleted.
  Line->SetProperty("Points[0].x", 100);
  Line->SetPointCount(10);
  Line->SetLeft(50);
  Line->SetLineColor(255);
  Line->Update();
  EXPECT_EQ(Line->PointCount(), 2);
  EXPECT_EQ(Line->GetProperty("Points[0].x"), 1);
  EXPECT_EQ(Box(*Line), (std::vector<double>{1, 2, 2, 2}));
  EXPECT_EQ(Line->LineColor(), 0u);
  EXPECT_EQ(Line->Name(), "line1");
  EXPECT_EQ(Sheet.FindUnit("line1"), nullptr);
  Sheet.Selection().Add(Line);
  EXPECT_EQ(Sheet.Selection().Count(), 0);

  // Units the model still holds survive the whole control.
  auto Gone = std::make_unique<TDrawingView>();
  const IUnitPtr Orphan = Gone->ActiveSheet().AddUnit(kCircleKind, 1, 1, 2, 2);
  // Selecting the unit means that the control goes down with a selection that still refers to it.
  Gone->ActiveSheet().Selection().Add(Orphan);
  Gone.reset();
  // The sheet is gone by now, so this write must be dropped without reaching for it; the width
  // stays 2.
  Orphan->SetWidth(9);
  EXPECT_EQ(Box(*Orphan), (std::vector<double>{1, 1, 2, 2}));
  EXPECT_EQ(Box(*Circle), (std::vector<double>{5, 6, 7, 7}));
}

TEST_F(SheetTest, UnitsAddedFromTheAddHandlerAndDeletedThere) {
  // The handler may change the unit it is given, or delete it, at once.
  Control.OnAddUnit = [&](const IUnitPtr& Unit) {
    if (Unit->UnitType() == kCircleUnitType) {
      Unit->SetWidth(26);
      if (Unit->Left() < 0) {
        Sheet.DeleteUnit(Unit);
      }
    }
  };
  const IUnitPtr Kept = Sheet.AddUnit(kCircleKind, 1, 1, 3, 3);
  // AddUnit returns the unit even when the handler has deleted it, so Dropped is not null and can
  // still be asked for its name.
  const IUnitPtr Dropped = Sheet.AddUnit(kCircleKind, -1, 1, 3, 3);
  EXPECT_EQ(Kept->Width(), 26);
  EXPECT_EQ(Sheet.FindUnit(Kept->Name()), Kept);
  EXPECT_EQ(Sheet.FindUnit(Dropped->Name()), nullptr);
}

}  // namespace
}  // namespace lumidot
