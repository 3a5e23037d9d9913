// Manual editing on the real drawing surface: pen-drawn lamps snapped and
// handed to strokes, outlines grown and shrunk, strokes laid out again, and
// the document pruned after units were deleted from the sheet.
#include "layout/manual_edit.h"
#include "layout/grid_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "test_support.h"

namespace lumidot {
namespace {

using TPoints = std::vector<TFloatPoint>;

TPoints Square(double X0, double Y0, double X1, double Y1) {
  return {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}, {X0, Y0}};
}

void Fill(TPolygon& P, const TPoints& Points) {
  for (const TFloatPoint& Point : Points)
    P.AddXY(Point.X, Point.Y);
}

std::unique_ptr<TStroke> Stroke(const TPoints& Main, const std::vector<TPoints>& Holes = {}) {
  auto S = std::make_unique<TStroke>();
  Fill(S->FMainOutline, Main);
  for (const TPoints& Hole : Holes) {
    TPolygon P;
    Fill(P, Hole);
    S->AddSub(P);
  }
  return S;
}

// Lamp corners, sorted, so layouts can be compared whatever their order.
TPoints Corners(const TStroke& S) {
  TPoints Result;
  for (const auto& Lamp : S.FLamps)
    Result.push_back({Lamp->FX, Lamp->FY});
  std::sort(Result.begin(), Result.end(), [](const TFloatPoint& A, const TFloatPoint& B) {
    return A.X != B.X ? A.X < B.X : A.Y < B.Y;
  });
  return Result;
}

// The lamps a fresh, undrawn stroke with this main outline gets.
TPoints FreshLayout(const TPoints& Main, const TLayoutParameters& Parameters, TEdgePen Pen) {
  auto S = Stroke(Main);
  QImage Bitmap;
  TNullProgress Quiet;
  LayoutGrid(*S, Parameters, Pen, Bitmap, Quiet);
  return Corners(*S);
}

TPoints UnitPoints(const IUnit& Unit, int Count) {
  TPoints Result;
  for (int i = 0; i < Count; ++i) {
    const std::string Index = "Points[" + std::to_string(i) + "].";
    Result.push_back({Unit.GetProperty(Index + "x"), Unit.GetProperty(Index + "y")});
  }
  return Result;
}

class ManualEditTest : public ::testing::Test {
 protected:
  TLayoutParameters Parameters = DefaultLamps();
  // No New came before: edges count as background.
  const TEdgePen Pen = TEdgePen::Outside;

  ISheet& Sheet() { return Vg.ActiveSheet(); }

  // A character holding the strokes, drawn into the sheet without lamps.
  TCharacter& Character(std::vector<std::unique_ptr<TStroke>> Strokes) {
    auto W = std::make_unique<TCharacter>(QStringLiteral("口"));
    for (auto& S : Strokes) {
      Drawing.DrawStroke(*S, 0, Parameters.FRealDiameter, Quiet);
      W->FStrokes.Add(std::move(S));
    }
    return *Words.Items(Words.Add(std::move(W)));
  }

  IUnitPtr PenCircle(double Left, double Top) {
    return Sheet().AddUnit(kCircleKind, Left, Top, 40, 30);
  }

  TMemoryView Vg;
  TDrawingBinding Drawing{&Vg.ActiveSheet()};
  TDocument Words;
  TNullProgress Quiet;
};

TEST_F(ManualEditTest, PenCircleTakesTheDiameterAndTheLatticeCellOfItsCorner) {
  const struct {
    double Left, Top, SnappedLeft, SnappedTop;
  } Cases[] = {
      {57, 57, 44, 44},      // inside cell 1
      {76, 38, 82, 44},      // on lines 2 and 1: the cells they start
      {114, 43.9, 120, 44},  // on line 3: cell 3
      {113.9, 37.9, 82, 6},  // just before it: cell 2
      {-1, 0, -32, 6},       // left of the origin
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Left);
    IUnitPtr Unit = PenCircle(Case.Left, Case.Top);
    SizeAndSnapPenLamp(*Unit, Parameters);
    EXPECT_DOUBLE_EQ(Unit->Left(), Case.SnappedLeft);
    EXPECT_DOUBLE_EQ(Unit->Top(), Case.SnappedTop);
    EXPECT_DOUBLE_EQ(Unit->Width(), 26);
    EXPECT_DOUBLE_EQ(Unit->Height(), 26);
  }
}

TEST_F(ManualEditTest, PenCircleWithPitchBelowOneMillimetreIsRefusedUntouched) {
  Parameters.SetRealDiameter(0.5);
  Parameters.SetRealInterV(0);
  IUnitPtr Unit = PenCircle(57, 57);
  EXPECT_THROW(AddPenLamp(Words, Drawing, Unit, Parameters), std::runtime_error);
  EXPECT_DOUBLE_EQ(Unit->Left(), 57);
  EXPECT_DOUBLE_EQ(Unit->Width(), 40);
}

TEST_F(ManualEditTest, CircleInAHoleGoesToTheLastStrokeContainingIt) {
  // The ring's hole holds the centre of the snapped circle (158, 158) + 13;
  // only main outlines are tested, so the ring takes it.
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Square(0, 0, 380, 380), {Square(100, 100, 280, 280)}));
  TCharacter& Ring = Character(std::move(Strokes));
  IUnitPtr First = PenCircle(170, 170);
  ASSERT_TRUE(AddPenLamp(Words, Drawing, First, Parameters));
  TStroke& RingStroke = *Ring.GetStroke(0);
  ASSERT_EQ(RingStroke.LampCount(), 1);
  EXPECT_EQ(Drawing.UnitOf(*RingStroke.FLamps.Items(0)), First);
  EXPECT_DOUBLE_EQ(RingStroke.FLamps.Items(0)->FX, 158);
  EXPECT_DOUBLE_EQ(RingStroke.FLamps.Items(0)->FY, 158);

  // A stroke listed later inside the hole wins over the ring.
  Ring.FStrokes.Add(Stroke(Square(120, 120, 260, 260)));
  Drawing.DrawStroke(*Ring.GetStroke(1), 0, Parameters.FRealDiameter, Quiet);
  IUnitPtr Second = PenCircle(170, 170);
  ASSERT_TRUE(AddPenLamp(Words, Drawing, Second, Parameters));
  EXPECT_EQ(RingStroke.LampCount(), 1);
  ASSERT_EQ(Ring.GetStroke(1)->LampCount(), 1);
  EXPECT_EQ(Drawing.UnitOf(*Ring.GetStroke(1)->FLamps.Items(0)), Second);

  // Of two characters holding the centre, the first one takes it.
  std::vector<std::unique_ptr<TStroke>> Covering;
  Covering.push_back(Stroke(Square(0, 0, 400, 400)));
  TCharacter& Later = Character(std::move(Covering));
  ASSERT_TRUE(AddPenLamp(Words, Drawing, PenCircle(170, 170), Parameters));
  EXPECT_EQ(Ring.LampCount(), 3);
  EXPECT_EQ(Later.LampCount(), 0);
}

TEST_F(ManualEditTest, CircleInEmptySpaceIsSnappedButTakenByNobody) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Square(0, 0, 380, 380)));
  Character(std::move(Strokes));
  IUnitPtr Unit = PenCircle(1000, 1000);
  EXPECT_FALSE(AddPenLamp(Words, Drawing, Unit, Parameters));
  EXPECT_EQ(Words.LampCount(), 0);
  EXPECT_DOUBLE_EQ(Unit->Left(), 994);
  EXPECT_DOUBLE_EQ(Unit->Width(), 26);
  EXPECT_TRUE(IsOnSheet(Sheet(), Unit));
}

TEST_F(ManualEditTest, EnlargeAndShrinkActOnTheClickedOutlineItself) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Square(0, 0, 380, 380), {Square(100, 100, 280, 280)}));
  TStroke& S = *Character(std::move(Strokes)).GetStroke(0);
  const IUnitPtr Main = Drawing.UnitOf(S.FMainOutline);
  const IUnitPtr Hole = Drawing.UnitOf(*S.FHoles.Items(0));
  const struct {
    const char* Name;
    IUnitPtr Unit;
    bool Enlarge;
    TPoints Expected;
  } Cases[] = {
      {"hole widens", Hole, true, Square(99, 99, 281, 281)},
      {"hole back", Hole, false, Square(100, 100, 280, 280)},
      {"main shrinks", Main, false, Square(1, 1, 379, 379)},
      {"main back", Main, true, Square(0, 0, 380, 380)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TPolygon* Outline = ResizeOutline(Words, Drawing, Case.Unit, Case.Enlarge, Parameters);
    ASSERT_NE(Outline, nullptr);
    EXPECT_EQ(Drawing.UnitOf(*Outline), Case.Unit);
    const TPoints Shown = UnitPoints(*Case.Unit, 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(Shown[i].X, Case.Expected[i].X, 1e-9) << i;
      EXPECT_NEAR(Shown[i].Y, Case.Expected[i].Y, 1e-9) << i;
      EXPECT_NEAR(Outline->FPoints[i].X, Case.Expected[i].X, 1e-9) << i;
    }
  }

  // A polyline the user drew is no outline: nothing happens.
  IUnitPtr Stray = Sheet().AddUnit(kLineKind, 0, 0, 0, 0);
  EXPECT_EQ(ResizeOutline(Words, Drawing, Stray, true, Parameters), nullptr);
  EXPECT_EQ(RedrawStrokeOf(Words, Stray, Parameters, Pen, Drawing, Quiet), nullptr);
  EXPECT_EQ(ResizeOutline(Words, Drawing, nullptr, true, Parameters), nullptr);
}

TEST_F(ManualEditTest, EnlargeKeepsAVertexTheUserDragged) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Square(0, 0, 380, 380)));
  TStroke& S = *Character(std::move(Strokes)).GetStroke(0);
  Drawing.UnitOf(S.FMainOutline)->SetProperty("Points[2].x", 480);
  Drawing.UnitOf(S.FMainOutline)->Update();
  Drawing.ReadBack(*Words.Items(0));  // the drag ends: the model takes it
  S.KeepDesign();                     // and the dragged outline is the design
  ResizeOutline(Words, Drawing, Drawing.UnitOf(S.FMainOutline), true, Parameters);
  // The dragged corner moved out by more than 1 mm along x, not back to 381.
  EXPECT_GT(UnitPoints(*Drawing.UnitOf(S.FMainOutline), 5)[2].X, 480);
}

TEST_F(ManualEditTest, EnlargeTwiceThenRedrawLaysOutTheGrownOutline) {
  const TPoints Main = Square(20, 20, 208, 208);
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Main));
  TStroke& S = *Character(std::move(Strokes)).GetStroke(0);
  Redraw(S, Parameters, Pen, Drawing, Quiet);
  ASSERT_EQ(Corners(S), FreshLayout(Main, Parameters, Pen));
  std::vector<IUnitPtr> OldUnits;
  for (const auto& Lamp : S.FLamps)
    OldUnits.push_back(Drawing.UnitOf(*Lamp));
  ASSERT_FALSE(OldUnits.empty());

  ResizeOutline(Words, Drawing, Drawing.UnitOf(S.FMainOutline), true, Parameters);
  ResizeOutline(Words, Drawing, Drawing.UnitOf(S.FMainOutline), true, Parameters);
  EXPECT_EQ(S.LampCount(), static_cast<int>(OldUnits.size()));  // lamps wait for the redraw
  ASSERT_EQ(RedrawStrokeOf(Words, Drawing.UnitOf(S.FMainOutline), Parameters, Pen, Drawing, Quiet),
            &S);

  const TPoints Grown = FreshLayout(Square(18, 18, 210, 210), Parameters, Pen);
  EXPECT_EQ(Corners(S), Grown);
  EXPECT_NE(Grown.size(), OldUnits.size());  // the growth reaches a new row and column
  for (const IUnitPtr& Old : OldUnits)
    EXPECT_FALSE(IsOnSheet(Sheet(), Old));
  for (const auto& Lamp : S.FLamps) {
    ASSERT_TRUE(Drawing.UnitOf(*Lamp));
    EXPECT_TRUE(IsOnSheet(Sheet(), Drawing.UnitOf(*Lamp)));
    EXPECT_DOUBLE_EQ(Drawing.UnitOf(*Lamp)->Left(), Lamp->FX);
    EXPECT_DOUBLE_EQ(Drawing.UnitOf(*Lamp)->Width(), 26);
  }
}

TEST_F(ManualEditTest, RedrawAfterAVertexDragLaysOutTheDraggedOutline) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Square(20, 20, 208, 208)));
  TStroke& S = *Character(std::move(Strokes)).GetStroke(0);
  Redraw(S, Parameters, Pen, Drawing, Quiet);
  const std::size_t Before = Corners(S).size();

  // The bottom-right corner dragged to (300, 250).
  Drawing.UnitOf(S.FMainOutline)->SetProperty("Points[2].x", 300);
  Drawing.UnitOf(S.FMainOutline)->SetProperty("Points[2].Y", 250);
  Drawing.UnitOf(S.FMainOutline)->Update();
  Drawing.ReadBack(*Words.Items(0));  // the drag ends: the model takes it
  S.KeepDesign();                     // and the dragged outline is the design
  Redraw(S, Parameters, Pen, Drawing, Quiet);

  const TPoints Dragged =
      FreshLayout({{20, 20}, {208, 20}, {300, 250}, {20, 208}, {20, 20}}, Parameters, Pen);
  EXPECT_EQ(Corners(S), Dragged);
  EXPECT_GT(Dragged.size(), Before);
}

TEST_F(ManualEditTest, DeletedUnitsLeaveTheDocument) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(Square(0, 0, 380, 380), {Square(100, 100, 280, 280)}));
  Strokes.push_back(Stroke(Square(400, 0, 780, 380), {Square(500, 100, 680, 280)}));
  TCharacter& W = Character(std::move(Strokes));
  for (int i = 0; i < 2; ++i)
    Redraw(*W.GetStroke(i), Parameters, Pen, Drawing, Quiet);
  TStroke& Kept = *W.GetStroke(0);
  const int KeptLamps = Kept.LampCount();
  ASSERT_GE(KeptLamps, 3);
  const std::int64_t Total = Words.LampCount();

  // Two lamps and the hole of the first stroke, the main outline of the
  // second, and a stray circle nobody knows.
  const IUnitPtr Gone[] = {Drawing.UnitOf(*Kept.FLamps.Items(0)),
                           Drawing.UnitOf(*Kept.FLamps.Items(2))};
  const IUnitPtr SecondHole = Drawing.UnitOf(*W.GetStroke(1)->FHoles.Items(0));
  const IUnitPtr SecondLamp = Drawing.UnitOf(*W.GetStroke(1)->FLamps.Items(0));
  const int SecondLamps = W.GetStroke(1)->LampCount();
  for (const IUnitPtr& Unit : Gone)
    Sheet().Selection().Add(Unit);
  Sheet().Selection().Add(Drawing.UnitOf(*Kept.FHoles.Items(0)));
  Sheet().Selection().Add(Drawing.UnitOf(W.GetStroke(1)->FMainOutline));
  Sheet().Selection().Add(PenCircle(2000, 2000));
  Sheet().DeleteSelected();

  EXPECT_EQ(ForgetErasedUnits(Words, Drawing, Parameters), 2 + SecondLamps);
  ASSERT_EQ(W.FStrokes.Count(), 1);
  EXPECT_EQ(W.GetStroke(0), &Kept);
  EXPECT_EQ(Kept.LampCount(), KeptLamps - 2);
  EXPECT_EQ(Kept.FHoles.Count(), 0);
  EXPECT_EQ(Words.LampCount(), Total - 2 - SecondLamps);
  for (const auto& Lamp : Kept.FLamps)
    EXPECT_TRUE(IsOnSheet(Sheet(), Drawing.UnitOf(*Lamp)));
  // The dropped stroke's own units left the sheet with it.
  EXPECT_FALSE(IsOnSheet(Sheet(), SecondHole));
  EXPECT_FALSE(IsOnSheet(Sheet(), SecondLamp));
  // Nothing more to forget.
  EXPECT_EQ(ForgetErasedUnits(Words, Drawing, Parameters), 0);
}

}  // namespace
}  // namespace lumidot
