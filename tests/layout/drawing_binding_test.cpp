// The drawing binding on a sheet in memory: drawing outlines and lamps,
// finding items by their units, selecting, erasing, reading edits back, and
// a binding without a sheet that draws nothing; the keys items hold, and the
// sweep that drops the units no item names any more.
#include "layout/drawing_binding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/memory_view.h"
#include "test_support.h"

namespace lumidot {
namespace {

// Draws a small document on a sheet in memory and checks the link between model items and sheet
// units in both directions. Items hold a key, and the binding's table leads from the key to the
// unit. Drawing creates or updates units, ReadBack carries edits from units to the model, and
// copies made by CopyOf share units with their originals. Redrawing a lamp leaves its old key in
// the table, which is why a sweep over the live items is needed. The fixture's SetUp draws every
// ring, so each test starts with bound items.
constexpr double kDiameter = 10;

// A 100 mm square ring with a 40 mm square hole in its middle, at X.
std::unique_ptr<TStroke> Ring(double X) {
  auto S = std::make_unique<TStroke>();
  TPolygon Outline;
  AddRect(Outline, X, 0, X + 100, 100);
  S->SetMain(Outline);
  // The same polygon is reused for the hole, so it must be emptied first; otherwise the hole would
  // hold both rectangles.
  Outline.Clear();
  AddRect(Outline, X + 30, 30, X + 70, 70);
  S->AddSub(Outline);
  S->AddLamp({X + 5, 5});
  S->AddLamp({X + 80, 80});
  return S;
}

// A copy of Word's strokes shown by the same units, as an undo step keeps it.
std::unique_ptr<TCharacter> CopyOf(TDrawingBinding& Drawing, const TCharacter& Word) {
  auto Copy = std::make_unique<TCharacter>(Word.FText);
  for (const auto& Stroke : Word.FStrokes) {
    auto S = std::make_unique<TStroke>();
    S->SetMain(Stroke->FMainOutline);
    for (const auto& Hole : Stroke->FHoles)
      S->AddSub(*Hole);
    for (const auto& Lamp : Stroke->FLamps)
      S->AddLamp({Lamp->FX, Lamp->FY});
    Copy->FStrokes.Add(std::move(S));
  }
  // Strokes, holes and lamps must all be in place, in Word's order, before the units are shared;
  // an item added later would have none.
  Drawing.ShareUnits(Word, *Copy);
  return Copy;
}

// Three characters: none, one ring, two rings; every ring drawn.
class DrawingBindingTest : public ::testing::Test {
 protected:
  // Each ring makes four units, its outline, its hole and two lamps, so the three rings give the
  // 12 units the tests count from.
  void SetUp() override {
    Words.AddCharacter(QStringLiteral("甲"), Parameters);
    Words.AddCharacter(QStringLiteral("乙"), Parameters);
    Words.Items(1)->FStrokes.Add(Ring(0));
    Words.AddCharacter(QStringLiteral("丙"), Parameters);
    Words.Items(2)->FStrokes.Add(Ring(200));
    Words.Items(2)->FStrokes.Add(Ring(400));
    for (const auto& Word : Words)
      Drawing.DrawCharacter(*Word, kDiameter);
  }

  std::vector<std::string> SelectedNames() const {
    std::vector<std::string> Names;
    for (int I = 0; I < Sheet.Selection().Count(); ++I)
      Names.push_back(Sheet.Selection().Items(I)->Name());
    return Names;
  }
  // Lists names in the order a selection is expected to have: outline, first hole, then lamps. The
  // stroke must be drawn and, for outlines, have a hole, because the results are used without a
  // null check.
  std::vector<std::string> NamesOf(const TStroke& S, bool Outlines, bool Lamps) const {
    std::vector<std::string> Names;
    if (Outlines) {
      Names.push_back(Drawing.UnitOf(S.FMainOutline)->Name());
      Names.push_back(Drawing.UnitOf(*S.FHoles.Items(0))->Name());
    }
    if (Lamps)
      for (const auto& Lamp : S.FLamps)
        Names.push_back(Drawing.UnitOf(*Lamp)->Name());
    return Names;
  }
  int UnitCount() const { return Control.Sheet().UnitCount(); }

  TLayoutParameters Parameters;
  // Members are initialised in the order they are declared: Sheet refers into Control and Drawing
  // takes Sheet's address, so these three must keep this order.
  TMemoryView Control;
  ISheet& Sheet = Control.ActiveSheet();
  TDrawingBinding Drawing{&Sheet};
  TDocument Words;
  // The second ring of the third character, which starts at x = 400.
  TStroke& Last() { return *Words.Items(2)->GetStroke(1); }
};

TEST_F(DrawingBindingTest, OutlinesAndLampsAreDrawnWhereTheModelHasThem) {
  TStroke& S = Last();
  const IUnitPtr Main = Drawing.UnitOf(S.FMainOutline);
  ASSERT_NE(Main, nullptr);
  EXPECT_EQ(Main->UnitType(), kLineUnitType);
  EXPECT_EQ(Main->Geometry().Points, S.FMainOutline.FPoints);
  const IUnitPtr Lamp = Drawing.UnitOf(*S.FLamps.Items(1));
  ASSERT_NE(Lamp, nullptr);
  EXPECT_EQ(Lamp->UnitType(), kCircleUnitType);
  // The second lamp of the ring at 400 has its corner at 400 + 80. A circle unit is placed by that
  // corner, takes the diameter as width and height, and has no points.
  EXPECT_EQ((TUnitGeometry{480, 80, kDiameter, kDiameter, {}}), Lamp->Geometry());
  EXPECT_EQ(UnitCount(), 3 * 4);
}

TEST_F(DrawingBindingTest, DrawingAgainKeepsTheOutlineUnitAndReplacesTheLampUnit) {
  TStroke& S = Last();
  const IUnitPtr Main = Drawing.UnitOf(S.FMainOutline);
  const IUnitPtr Lamp = Drawing.UnitOf(*S.FLamps.Items(0));
  // One third has no exact short form, so a unit that rounded its coordinates would fail the exact
  // comparison below.
  S.FMainOutline.FPoints[1].X = 1.0 / 3;
  TNullProgress Quiet;
  // The 5 shifts what is drawn to the right without changing the model.
  Drawing.DrawStroke(S, 5, kDiameter, Quiet);
  EXPECT_EQ(Drawing.UnitOf(S.FMainOutline), Main);
  EXPECT_EQ(Main->Geometry().Points[1].X, 1.0 / 3 + 5);
  EXPECT_NE(Drawing.UnitOf(*S.FLamps.Items(0)), Lamp);
  // Holding Lamp keeps the old unit alive, so this asks about the sheet, not about the object's
  // lifetime.
  EXPECT_FALSE(Drawing.IsOnSheet(Lamp));
  EXPECT_EQ(Drawing.UnitOf(*S.FLamps.Items(0))->Left(), 405 + 5);
  EXPECT_EQ(S.FLamps.Items(0)->FX, 405);  // drawing never moves the lamp itself
  // The old lamp units left the sheet as the new ones came, so the total stays the same.
  EXPECT_EQ(UnitCount(), 3 * 4);
}

TEST_F(DrawingBindingTest, FindsOutlinesAndStrokesByTheirUnits) {
  TStroke& S = Last();
  const IUnitPtr Main = Drawing.UnitOf(S.FMainOutline);
  const IUnitPtr Hole = Drawing.UnitOf(*S.FHoles.Items(0));
  EXPECT_EQ(Drawing.FindOutline(Words, Main), &S.FMainOutline);
  EXPECT_EQ(Drawing.FindOutline(Words, Hole), S.FHoles.Items(0));
  EXPECT_EQ(Drawing.FindStroke(Words, Hole), &S);
  EXPECT_EQ(Drawing.FindStroke(Words.Items(2)->FStrokes, Main), &S);
  // The search is limited to the character it is given, even when the unit is bound elsewhere in
  // the document.
  EXPECT_EQ(Drawing.FindOutline(*Words.Items(1), Main), nullptr);
  EXPECT_EQ(Drawing.CharacterOfOutline(Words, Hole), 2);
  // Lamp units, foreign units and none belong to no outline.
  const IUnitPtr Lamp = Drawing.UnitOf(*S.FLamps.Items(0));
  for (const IUnitPtr& Unit : {Lamp, Sheet.AddUnit(kLineKind, 0, 0, 0, 0), IUnitPtr()}) {
    EXPECT_EQ(Drawing.FindOutline(Words, Unit), nullptr);
    EXPECT_EQ(Drawing.FindStroke(Words, Unit), nullptr);
    EXPECT_EQ(Drawing.CharacterOfOutline(Words, Unit), -1);
  }
}

TEST_F(DrawingBindingTest, SelectionAddsOutlinesThenLampsStrokeByStroke) {
  const TStroke& First = *Words.Items(2)->GetStroke(0);
  Drawing.SelectOutlines(First);
  EXPECT_EQ(SelectedNames(), NamesOf(First, true, false));
  // Selecting adds to what is already selected, so the selection is emptied between the checks.
  Sheet.Selection().Clear();
  Drawing.SelectLamps(First);
  EXPECT_EQ(SelectedNames(), NamesOf(First, false, true));
  Sheet.Selection().Clear();
  Drawing.Select(*Words.Items(2));
  std::vector<std::string> Expected = NamesOf(First, true, true);
  for (const std::string& Name : NamesOf(Last(), true, true))
    Expected.push_back(Name);
  EXPECT_EQ(SelectedNames(), Expected);
}

TEST_F(DrawingBindingTest, ReadBackTakesOutlinesAndLampsFromTheirUnits) {
  TStroke& S = *Words.Items(1)->GetStroke(0);
  // Moving the unit's left edge from 0 to 10 moves all its points: after reading back, (100, 0)
  // has become (110, 0).
  Drawing.UnitOf(S.FMainOutline)->SetLeft(10);
  Drawing.UnitOf(*S.FLamps.Items(1))->SetTop(60);
  Drawing.ReadBack(*Words.Items(1));
  EXPECT_EQ(S.FMainOutline.GetPoint(0), (TFloatPoint{10, 0}));
  EXPECT_EQ(S.FMainOutline.GetPoint(1), (TFloatPoint{110, 0}));
  EXPECT_EQ(S.FLamps.Items(1)->FY, 60);
  // The hole has its own unit, which was not moved, so it stays where it was.
  EXPECT_EQ(S.FHoles.Items(0)->GetPoint(0), (TFloatPoint{30, 30}));
}

TEST_F(DrawingBindingTest, ShowOutlineWritesTheModelsPointsUnshifted) {
  TPolygon& Hole = *Last().FHoles.Items(0);
  // Many decimals and a tiny value show whether the points arrive without rounding.
  Hole.FPoints[2] = {9.87654321, 1e-7};
  Drawing.ShowOutline(Hole);
  EXPECT_EQ(Drawing.UnitOf(Hole)->Geometry().Points, Hole.FPoints);
}

TEST_F(DrawingBindingTest, ErasingLeavesTheItemsUndrawnForANewDrawing) {
  TStroke& S = Last();
  // A unit bound to no item, which erasing must leave on the sheet.
  const IUnitPtr Keep = Sheet.AddUnit(kCircleKind, 900, 0, 26, 26);
  Drawing.EraseLamps(S.FLamps);
  // Two lamp units gone and the extra circle added: 12 - 2 + 1 = 11. Erasing the second character
  // below takes four more and leaves 7.
  EXPECT_EQ(UnitCount(), 3 * 4 - 2 + 1);
  EXPECT_TRUE(Drawing.IsOnSheet(Keep));
  // Only the drawing goes; the lamps themselves stay in the model.
  ASSERT_EQ(S.FLamps.Count(), 2);
  EXPECT_EQ(Drawing.UnitOf(*S.FLamps.Items(0)), nullptr);
  Drawing.EraseCharacter(*Words.Items(1));
  EXPECT_EQ(UnitCount(), 3 * 4 - 2 + 1 - 4);
  EXPECT_EQ(Drawing.UnitOf(Words.Items(1)->GetStroke(0)->FMainOutline), nullptr);
  Drawing.DrawCharacter(*Words.Items(1), kDiameter);
  for (const auto& Lamp : S.FLamps)
    Drawing.DrawLamp(*Lamp, 0, kDiameter);
  // Redrawing brings back the four units of the second character and the two lamps: 7 + 4 + 2 =
  // 13.
  EXPECT_EQ(UnitCount(), 3 * 4 + 1);
}

TEST_F(DrawingBindingTest, UnitsTheUserDrewBecomeLampsAndFreeCircles) {
  const IUnitPtr Pen = Sheet.AddUnit(kCircleKind, 40, 50, 30, 30);
  // The lamp is bound to the existing unit, so none is drawn, and it takes its position from that
  // unit's corner.
  TLamp* Lamp = Drawing.TakeLamp(Last(), Pen);
  EXPECT_EQ(Drawing.UnitOf(*Lamp), Pen);
  EXPECT_EQ((TFloatPoint{Lamp->FX, Lamp->FY}), (TFloatPoint{40, 50}));
  EXPECT_EQ(Pen->Width(), 30);  // taken over as it is

  const IUnitPtr Free = Sheet.AddUnit(kCircleKind, 700, 5, 20, 30);
  TFreeCircle* Circle = Drawing.TakeFreeCircle(Words.FFreeCircles, Free);
  EXPECT_EQ((TRealBound{Circle->FX, Circle->FY, Circle->FWidth, Circle->FHeight}),
            (TRealBound{700, 5, 20, 30}));
  EXPECT_EQ(Drawing.FindFreeCircle(Words.FFreeCircles, Free), Circle);
  // Pen is bound to a lamp, and lamps are not searched here.
  EXPECT_EQ(Drawing.FindFreeCircle(Words.FFreeCircles, Pen), nullptr);
  const auto Copy = Drawing.CloneFreeCircle(*Circle);
  EXPECT_EQ(Drawing.UnitOf(*Copy), Free);
  Free->SetLeft(750);
  // The move to 750 was made on the unit only; the circle learns of it through this call.
  Drawing.ReadBack(Words.FFreeCircles);
  EXPECT_EQ(Circle->FX, 750);
}

TEST_F(DrawingBindingTest, ACopyIsShownByTheSameUnits) {
  const TCharacter& Word = *Words.Items(2);
  const auto Copy = CopyOf(Drawing, Word);
  std::vector<IUnitPtr> Units;
  std::vector<IUnitPtr> CopyUnits;
  Drawing.ForEachUnit(Word, [&](const IUnitPtr& Unit) { Units.push_back(Unit); });
  Drawing.ForEachUnit(*Copy, [&](const IUnitPtr& Unit) { CopyUnits.push_back(Unit); });
  // Two rings of four units each. Comparing the lists also checks that both characters are visited
  // in the same order.
  EXPECT_EQ(Units.size(), 8u);
  EXPECT_EQ(CopyUnits, Units);
}

TEST_F(DrawingBindingTest, ARedrawnLampGetsANewKeyWhileACopyKeepsTheOldUnit) {
  TCharacter& Word = *Words.Items(1);
  const auto Copy = CopyOf(Drawing, Word);
  TLamp& Lamp = *Word.GetStroke(0)->FLamps.Items(0);
  const TLamp& Kept = *Copy->GetStroke(0)->FLamps.Items(0);
  const IUnitPtr Old = Drawing.UnitOf(Lamp);
  const TDrawingKey OldKey = Lamp.FDrawingKey;
  // Key 0 stands for an item that is not drawn.
  ASSERT_NE(OldKey, 0u);
  Drawing.DrawLamp(Lamp, 0, kDiameter);
  EXPECT_NE(Lamp.FDrawingKey, OldKey);
  EXPECT_NE(Drawing.UnitOf(Lamp), Old);
  // The redraw added a new key instead of changing what the old one leads to, so the copy still
  // finds its unit, though that unit is off the sheet.
  EXPECT_EQ(Drawing.UnitOf(Kept), Old);
  EXPECT_FALSE(Drawing.IsOnSheet(Old));
  // Erased, the lamp names no unit; the copy still does.
  Drawing.EraseLamp(Lamp);
  EXPECT_EQ(Lamp.FDrawingKey, 0u);
  EXPECT_EQ(Drawing.UnitOf(Kept), Old);
  Drawing.DrawLamp(Lamp, 0, kDiameter);
  EXPECT_GT(Lamp.FDrawingKey, OldKey);  // a key is never given twice
}

TEST_F(DrawingBindingTest, ASweepKeepsTheUnitsOfLiveItemsAndDropsTheRest) {
  TCharacter& Word = *Words.Items(1);
  const auto Copy = CopyOf(Drawing, Word);
  TLamp& Lamp = *Word.GetStroke(0)->FLamps.Items(0);
  // A weak pointer does not keep the unit alive, so expired() shows whether the sweep let go of
  // it; a shared pointer here would hide that.
  const std::weak_ptr<IUnit> Shared = Drawing.UnitOf(Lamp);  // the copy names it
  Drawing.DrawLamp(Lamp, 0, kDiameter);
  const std::weak_ptr<IUnit> Dropped = Drawing.UnitOf(Lamp);  // nothing names it once redrawn
  int Sweeps = 0;
  // The callback has to name every holder of keys, the copy included. Units of a holder left out
  // would be dropped from the table.
  const auto KeepLive = [&](TDrawingBinding::TLiveItems& Live) {
    ++Sweeps;
    for (const auto& W : Words)
      Live.Keep(*W);
    Live.Keep(*Copy);
  };
  Drawing.SweepIfDue(KeepLive);
  EXPECT_EQ(Sweeps, 0);  // a small table is left alone
  // Each redraw adds a key and the old ones stay until a sweep, so the table grows to 4097 entries
  // and the loop ends.
  while (Drawing.KeyCount() <= 4096)
    Drawing.DrawLamp(Lamp, 0, kDiameter);
  Drawing.SweepIfDue(KeepLive);
  EXPECT_EQ(Sweeps, 1);
  EXPECT_TRUE(Dropped.expired());
  ASSERT_FALSE(Shared.expired());
  EXPECT_EQ(Drawing.UnitOf(*Copy->GetStroke(0)->FLamps.Items(0)), Shared.lock());
  EXPECT_TRUE(Drawing.IsOnSheet(Drawing.UnitOf(Lamp)));
  // The three characters' 12 units and the one only the copy names.
  EXPECT_EQ(Drawing.KeyCount(), 13u);
  int Shown = 0;
  for (const auto& W : Words)
    Drawing.ForEachUnit(*W,
                        [&](const IUnitPtr& Unit) { Shown += Drawing.IsOnSheet(Unit) ? 1 : 0; });
  // The 13th unit is missing here because it was taken off the sheet and only the copy still
  // refers to it.
  EXPECT_EQ(Shown, 12);
  // Not due again until the table has grown past twice what was kept.
  Drawing.SweepIfDue(KeepLive);
  EXPECT_EQ(Sweeps, 1);
}

TEST(DrawingBinding, WithoutASheetNothingIsDrawnOrBound) {
  // A null sheet is allowed: drawing and erasing then do nothing, and items are never bound to a
  // unit.
  TDrawingBinding Drawing(nullptr);
  EXPECT_FALSE(Drawing.Draws());
  TDocument Words;
  TLayoutParameters Parameters;
  Words.AddCharacter(QStringLiteral("乙"), Parameters);
  Words.Items(0)->FStrokes.Add(Ring(0));
  TCharacter& Word = *Words.Items(0);
  Drawing.DrawCharacter(Word, kDiameter);
  TNullProgress Quiet;
  Drawing.DrawStroke(*Word.GetStroke(0), 0, kDiameter, Quiet);
  int Units = 0;
  // Undrawn items are skipped, so the callback is not run with a null unit.
  Drawing.ForEachUnit(Word, [&](const IUnitPtr&) { ++Units; });
  EXPECT_EQ(Units, 0);
  EXPECT_EQ(Drawing.UnitOf(Word.GetStroke(0)->FMainOutline), nullptr);
  Drawing.EraseLamps(Word.GetStroke(0)->FLamps);
  Drawing.EraseCharacter(Word);
  // The ring's two lamps remain, as erasing does not remove anything from the model.
  EXPECT_EQ(Word.LampCount(), 2);
}

}  // namespace
}  // namespace lumidot
