// The sheet in memory: names, deleting and putting back, the selection,
// polylines written point by point or at once, and the refusals, as the
// drawing interface promises them.
#include "drawing/memory_sheet.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "drawing/memory_view.h"

namespace lumidot {
namespace {

// Drives an in-memory sheet through its drawing interface: units are added under generated names,
// deleted, put back, selected and reshaped, and a refused request must leave everything as it was.
// The fixture takes its sheet from a view, whose OnAddUnit callback reports additions. AddUnit
// hands back a general unit pointer, so polylines are reached by a dynamic cast, which gives null
// for a unit that is no line. The pointers are shared, which lets the tests go on using units
// after their deletion.
ILinePtr AsLine(const IUnitPtr& Unit) {
  return std::dynamic_pointer_cast<ILine>(Unit);
}

class MemorySheet : public ::testing::Test {
 protected:
  IUnitPtr Circle(double Left, double Top) { return Sheet.AddUnit(kCircleKind, Left, Top, 26, 26); }
  ILinePtr Line(std::vector<TFloatPoint> Points) {
    // The line starts with an empty box and takes its position and size from the points set next.
    ILinePtr Result = AsLine(Sheet.AddUnit(kLineKind, 0, 0, 0, 0));
    Result->SetPoints(std::move(Points));
    return Result;
  }

  TMemoryView View;
  // This refers into View, so View has to be declared first: members are initialised in the order
  // of declaration.
  TMemorySheet& Sheet = View.Sheet();
};

TEST_F(MemorySheet, NamesAreKindAndNumberFoundAtOnceAndNeverReused) {
  std::vector<IUnitPtr> Added;
  View.OnAddUnit = [&Added](const IUnitPtr& Unit) { Added.push_back(Unit); };
  const IUnitPtr First = Circle(0, 0);
  const IUnitPtr Outline = Line({{0, 0}, {10, 0}});
  const IUnitPtr Second = Circle(40, 0);
  EXPECT_EQ(First->Name(), std::string(kCircleKind) + "1");
  // Each kind counts for itself, so the line gets 1 although a circle was added before it.
  EXPECT_EQ(Outline->Name(), "line1");
  EXPECT_EQ(Second->Name(), std::string(kCircleKind) + "2");
  EXPECT_EQ(Added, (std::vector<IUnitPtr>{First, Outline, Second}));
  EXPECT_EQ(Sheet.FindUnit(Second->Name()), Second);
  // Only the exact generated name matches: a leading zero, a missing number, a number not yet
  // given out or trailing text finds nothing.
  for (const char* Name : {"line01", "line", "line2", "line1x", "circle1", ""})
    EXPECT_EQ(Sheet.FindUnit(Name), nullptr) << Name;

  Sheet.DeleteUnit(Second);
  EXPECT_EQ(Sheet.FindUnit(Second->Name()), nullptr);
  // The deleted circle had number 2, yet the next one gets 3, so an old name cannot come to mean a
  // different unit.
  EXPECT_EQ(Circle(0, 40)->Name(), std::string(kCircleKind) + "3");
  // Emptied, the sheet goes on counting.
  Sheet.SelectAll();
  Sheet.DeleteSelected();
  EXPECT_EQ(Sheet.UnitCount(), 0);
  EXPECT_EQ(Circle(0, 0)->Name(), std::string(kCircleKind) + "4");
}

TEST_F(MemorySheet, DeletedUnitsKeepTheirGeometryIgnoreWritesAndComeBackOnTop) {
  const IUnitPtr Lamp = Circle(10, 20);
  const ILinePtr Outline = Line({{0, 0}, {30, 0}, {30, 40}});
  const IUnitPtr Other = Circle(50, 50);
  const TUnitGeometry Was = Outline->Geometry();
  // The repeated lamp and the null entry are passed over without an error.
  Sheet.DeleteUnits(std::vector<IUnitPtr>{Outline, Lamp, Lamp, nullptr});
  EXPECT_EQ(Sheet.Units(), std::vector<IUnitPtr>{Other});

  // Writes to a deleted unit are dropped silently, so the geometry it comes back with is the one
  // it had when deleted.
  Lamp->SetLeft(99);
  Outline->SetPoints({{1, 1}});
  Outline->SetProperty("Points[0].x", 5);
  EXPECT_EQ(Lamp->Left(), 10);
  EXPECT_EQ(Outline->Geometry(), Was);

  // Back under their names, after the units on the sheet; a repeat, or a
  // unit of another sheet, is passed over.
  TMemorySheet Elsewhere;
  const IUnitPtr Foreign = Elsewhere.AddUnit(kCircleKind, 0, 0, 1, 1);
  Elsewhere.DeleteUnit(Foreign);
  Sheet.RestoreUnits({Lamp, Outline, Lamp, Foreign, Other});
  // Other never left the sheet, so it is not added twice, and it now stands first although it was
  // added last.
  EXPECT_EQ(Sheet.Units(), (std::vector<IUnitPtr>{Other, Lamp, Outline}));
  EXPECT_EQ(Sheet.FindUnit(Lamp->Name()), Lamp);
  Sheet.DeleteUnit(Foreign);  // not on this sheet: nothing
  EXPECT_EQ(Sheet.UnitCount(), 3);
}

TEST_F(MemorySheet, SelectionCountsEachUnitOnceAndGivesTheUnionBox) {
  const IUnitPtr A = Circle(10, 20);
  const IUnitPtr B = Circle(100, 5);
  IGroup& Selection = Sheet.Selection();
  EXPECT_EQ(Selection.Width(), 0);
  Selection.Add(A);
  Selection.Add(A);
  EXPECT_EQ(Selection.Count(), 1);
  EXPECT_EQ(Selection.Left(), 10);
  Selection.Add(B);
  EXPECT_EQ(Selection.Left(), 10);
  EXPECT_EQ(Selection.Top(), 5);
  // The box spans x from 10 to 100 + 26 = 126, which is 116 wide, and y from 5 to 20 + 26 = 46,
  // which is 41 high.
  EXPECT_EQ(Selection.Width(), 116);
  EXPECT_EQ(Selection.Height(), 41);
  EXPECT_EQ(Selection.Items(1), B);
  // An index past the end throws here instead of giving null.
  EXPECT_THROW(Selection.Items(2), std::runtime_error);
  // A deleted unit leaves the selection and cannot join it.
  Sheet.DeleteUnit(A);
  EXPECT_EQ(Selection.Count(), 1);
  Selection.Add(A);
  EXPECT_EQ(Selection.Count(), 1);
  Sheet.DeleteSelected();
  EXPECT_EQ(Sheet.UnitCount(), 0);
  EXPECT_EQ(Selection.Count(), 0);
}

TEST_F(MemorySheet, PolylinesReadBackExactlyHoweverWritten) {
  const ILinePtr Outline = AsLine(Sheet.AddUnit(kLineKind, 0, 0, 0, 0));
  // The vertices must exist before their coordinates can be written. Coordinates left unwritten
  // stay 0, as in {10.3, 0}, and the axis letter may be in either case.
  Outline->SetPointCount(3);
  Outline->SetProperty("Points[0].x", 0.1);
  Outline->SetProperty("Points[0].Y", 0.2);
  Outline->SetProperty("Points[1].x", 10.3);
  Outline->SetProperty("Points[2].y", -4);
  EXPECT_EQ(Outline->Points(), (std::vector<TFloatPoint>{{0.1, 0.2}, {10.3, 0}, {0, -4}}));
  EXPECT_EQ(Outline->Left(), 0);
  EXPECT_EQ(Outline->Top(), -4);
  EXPECT_EQ(Outline->Width(), 10.3);
  EXPECT_EQ(Outline->GetProperty("Points[1].X"), 10.3);
  // Moved by its box, the box reads back as written.
  Outline->SetLeft(0.7);
  EXPECT_EQ(Outline->Left(), 0.7);
  // Scaled about the left edge.
  Outline->SetWidth(20.6);
  // The left edge stays at 0.7 while the width doubles from 10.3 to 20.6, which carries the
  // rightmost vertex to 21.3. Scaling involves rounding, hence the looser comparison.
  EXPECT_DOUBLE_EQ(Outline->Points()[1].X, 0.7 + 20.6);
  // A geometry read before is put back bit for bit.
  const TUnitGeometry Was = Outline->Geometry();
  // Going from three points to two shows that SetGeometry brings back the number of points as well
  // as their coordinates.
  Outline->SetPoints({{5, 5}, {6, 6}});
  EXPECT_EQ(Outline->Left(), 5);
  Outline->SetGeometry(Was);
  EXPECT_EQ(Outline->Geometry(), Was);
}

TEST_F(MemorySheet, RefusesWhatLiesOutsideTheLimitsAndChangesNothing) {
  EXPECT_THROW(Sheet.AddUnit("rectangle", 0, 0, 1, 1), std::runtime_error);
  EXPECT_THROW(Sheet.AddUnit(kCircleKind, 2e8, 0, 1, 1), std::runtime_error);
  EXPECT_THROW(Sheet.AddUnit(kCircleKind, 0, 0, -1, 1), std::runtime_error);
  EXPECT_EQ(Sheet.UnitCount(), 0);
  const IUnitPtr Lamp = Circle(0, 0);
  EXPECT_THROW(Lamp->SetTop(std::numeric_limits<double>::quiet_NaN()), std::runtime_error);
  // A lamp has no vertices, so a point property is refused on it.
  EXPECT_THROW(Lamp->SetProperty("Points[0].x", 1), std::runtime_error);
  const ILinePtr Outline = Line({{0, 0}, {1, 1}});
  // The first point is acceptable and the second is not; neither may be stored, as the comparison
  // at the end confirms.
  EXPECT_THROW(Outline->SetPoints({{0, 0}, {0, 1e9}}), std::runtime_error);
  // Two points have the indices 0 and 1, so 2 is the first one outside.
  EXPECT_THROW(Outline->SetProperty("Points[2].x", 1), std::runtime_error);
  EXPECT_THROW(Outline->SetProperty("Points[0].z", 1), std::runtime_error);
  EXPECT_THROW(Outline->SetPointCount(-1), std::runtime_error);
  EXPECT_EQ(Outline->Points(), (std::vector<TFloatPoint>{{0, 0}, {1, 1}}));
  EXPECT_EQ(Lamp->Top(), 0);
}

TEST_F(MemorySheet, UnitsOutliveTheirSheet) {
  IUnitPtr Lamp;
  {
    // The sheet is destroyed at the end of this block, while Lamp keeps the unit itself alive.
    TMemorySheet Gone;
    Lamp = Gone.AddUnit(kCircleKind, 3, 4, 26, 26);
    Gone.Selection().Add(Lamp);
  }
  // Without its sheet the unit behaves like a deleted one: the write is ignored and the left edge
  // stays at 3.
  Lamp->SetLeft(50);
  EXPECT_EQ(Lamp->Left(), 3);
  EXPECT_EQ(Sheet.Units().size(), 0u);
  // Another sheet does not take the unit in, even though its own sheet is gone.
  Sheet.RestoreUnits({Lamp});
  EXPECT_EQ(Sheet.UnitCount(), 0);
}

}  // namespace
}  // namespace lumidot
