// Strokes: where lamps may go, counting, finding outlines, moving.
#include "document/stroke.h"
#include "document/polygon_unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "test_support.h"

namespace lumidot {
namespace {

// A 100 mm square ring with a 40 mm square hole in its middle.
std::unique_ptr<TStroke> Ring() {
  auto S = std::make_unique<TStroke>();
  TPolygon Outline;
  AddRect(Outline, 0, 0, 100, 100);
  S->SetMain(Outline);
  Outline.Clear();
  AddRect(Outline, 30, 30, 70, 70);
  S->AddSub(Outline);
  return S;
}

TEST(BH, AddSubKeepsAnInnerCopy) {
  TStroke S;
  TPolygon Hole;
  AddRect(Hole, 0, 0, 10, 10);
  TPolygon* Added = S.AddSub(Hole);
  Hole.Clear();
  ASSERT_EQ(S.FHoles.Count(), 1);
  EXPECT_EQ(Added, S.FHoles.Items(0));
  EXPECT_FALSE(Added->FIsOuter);
  EXPECT_EQ(Added->PointCount(), 5);
  EXPECT_TRUE(S.FMainOutline.FIsOuter);
}

TEST(BH, AcceptsLampCentreOnlyBetweenMainOutlineAndHoles) {
  const auto S = Ring();
  TStroke NoHoles;
  NoHoles.SetMain(S->FMainOutline);
  struct TCase {
    TFloatPoint C;
    bool InRing;
    bool InSolid;
  };
  for (const TCase& Case :
       {TCase{{15, 50}, true, true}, TCase{{50, 50}, false, true}, TCase{{85, 20}, true, true},
        TCase{{150, 50}, false, false}, TCase{{50, -5}, false, false}}) {
    SCOPED_TRACE(testing::Message() << Case.C.X << ", " << Case.C.Y);
    EXPECT_EQ(S->AcceptsLampCentre(Case.C), Case.InRing);
    EXPECT_EQ(NoHoles.AcceptsLampCentre(Case.C), Case.InSolid);
  }
}

TEST(BH, LampCountsAddUpOverStrokes) {
  TStrokes Strokes;
  EXPECT_EQ(Strokes.LampCount(), 0);
  Strokes.Add(Ring());
  EXPECT_EQ(Strokes.LampCount(), 0);
  Strokes.Items(0)->AddLamp({10, 10});
  Strokes.Items(0)->AddLamp({40, 10});
  auto Second = Ring();
  Second->AddLamp({10, 80});
  EXPECT_EQ(Strokes.Add(std::move(Second)), 1);
  EXPECT_EQ(Strokes.Items(0)->LampCount(), 2);
  EXPECT_EQ(Strokes.LampCount(), 3);
}

TEST(BH, ItemsOutsideTheListAreNone) {
  TStrokes Strokes;
  Strokes.Add(Ring());
  EXPECT_EQ(Strokes.Items(-1), nullptr);
  EXPECT_EQ(Strokes.Items(1), nullptr);
  EXPECT_EQ(Strokes.Items(0)->FLamps.Items(0), nullptr);
}

TEST(BH, NoUnitOwnsNoOutlineEvenWhileNothingIsDrawn) {
  TStrokes Strokes;
  Strokes.Add(Ring());
  const TStroke& S = *Strokes.Items(0);
  ASSERT_EQ(S.FMainOutline.FUnit, nullptr);
  EXPECT_FALSE(S.OwnsOutline(nullptr));
  EXPECT_FALSE(S.ContainsUnit(nullptr));
  EXPECT_EQ(Strokes.Items(0)->FindOutline(nullptr), nullptr);
  EXPECT_EQ(Strokes.FindByOutline(nullptr), nullptr);
  EXPECT_EQ(Strokes.FindOutline(nullptr), nullptr);
}

TEST(BH, ShiftAndScaleMoveOutlinesAndLampCornersOnly) {
  auto S = Ring();
  S->AddLamp({10, 20});
  S->Scale(true, false, 0.5);
  S->ShiftX(7);
  EXPECT_EQ(S->FMainOutline.GetPoint(1), (TFloatPoint{57, 0}));
  EXPECT_EQ(S->FHoles.Items(0)->GetPoint(2), (TFloatPoint{42, 70}));
  const TLamp& Lamp = *S->FLamps.Items(0);
  EXPECT_EQ(Lamp.FX, 12);
  EXPECT_EQ(Lamp.FY, 20);
  S->Scale(false, true, 2);
  EXPECT_EQ(S->FMainOutline.GetPoint(2), (TFloatPoint{57, 200}));
  EXPECT_EQ(Lamp.FX, 12);
  EXPECT_EQ(Lamp.FY, 40);
}

// Two ring strokes drawn into a headless surface, each with two lamps.
class DrawnStrokes : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      auto S = Ring();
      S->AddLamp({5, 5});
      S->AddLamp({80, 80});
      S->ShiftX(200 * i);
      Draw(S->FMainOutline, Sheet, 0);
      Draw(*S->FHoles.Items(0), Sheet, 0);
      for (const auto& Lamp : S->FLamps) {
        Lamp->Draw(Sheet, 0, 10);
      }
      Strokes.Add(std::move(S));
    }
  }

  std::vector<std::string> SelectedNames() {
    std::vector<std::string> Names;
    for (int i = 0; i < Sheet.Selection().Count(); ++i) {
      Names.push_back(Sheet.Selection().Items(i)->Name());
    }
    return Names;
  }

  TMemoryView Control;
  ISheet& Sheet = Control.ActiveSheet();
  TStrokes Strokes;
};

TEST_F(DrawnStrokes, FindsOutlinesByUnitPreferringTheMainOutline) {
  TStroke& Second = *Strokes.Items(1);
  const IUnitPtr Main = Second.FMainOutline.FUnit;
  const IUnitPtr Hole = Second.FHoles.Items(0)->FUnit;
  EXPECT_EQ(Strokes.FindOutline(Hole), Second.FHoles.Items(0));
  EXPECT_EQ(Strokes.FindByOutline(Hole), &Second);
  EXPECT_EQ(Strokes.FindOutline(Main), &Second.FMainOutline);
  // A hole sharing the main outline's unit does not win over it.
  Second.FHoles.Items(0)->FUnit = Main;
  EXPECT_EQ(Second.FindOutline(Main), &Second.FMainOutline);
  // Lamp units and foreign units belong to no outline.
  const IUnitPtr Lamp = Second.FLamps.Items(0)->FUnit;
  EXPECT_FALSE(Second.OwnsOutline(Lamp));
  EXPECT_EQ(Strokes.FindOutline(Lamp), nullptr);
  EXPECT_EQ(Strokes.FindByOutline(Sheet.AddUnit(kLineKind, 0, 0, 0, 0)), nullptr);
}

TEST_F(DrawnStrokes, ContainsUnitLooksAtTheMainOutlineOnly) {
  const TStroke& First = *Strokes.Items(0);
  EXPECT_TRUE(First.ContainsUnit(Sheet.AddUnit(kCircleKind, 45, 45, 10, 10)));  // in the hole
  EXPECT_TRUE(First.ContainsUnit(Sheet.AddUnit(kCircleKind, 5, 40, 10, 10)));
  EXPECT_FALSE(First.ContainsUnit(Sheet.AddUnit(kCircleKind, 120, 40, 10, 10)));
}

TEST_F(DrawnStrokes, SelectionAddsOutlinesThenLampsStrokeByStroke) {
  const TStroke& First = *Strokes.Items(0);
  const TStroke& Second = *Strokes.Items(1);
  auto NamesOf = [](const TStroke& S, bool Outlines, bool Lamps) {
    std::vector<std::string> Names;
    if (Outlines) {
      Names.push_back(S.FMainOutline.FUnit->Name());
      Names.push_back(S.FHoles.Items(0)->FUnit->Name());
    }
    if (Lamps) {
      for (const auto& Lamp : S.FLamps) {
        Names.push_back(Lamp->FUnit->Name());
      }
    }
    return Names;
  };
  First.SelectOutlines(Sheet);
  EXPECT_EQ(SelectedNames(), NamesOf(First, true, false));
  Sheet.Selection().Clear();
  First.SelectLamps(Sheet);
  EXPECT_EQ(SelectedNames(), NamesOf(First, false, true));
  Sheet.Selection().Clear();
  Strokes.SelectAll(Sheet);
  std::vector<std::string> Expected = NamesOf(First, true, true);
  for (const std::string& Name : NamesOf(Second, true, true)) {
    Expected.push_back(Name);
  }
  EXPECT_EQ(SelectedNames(), Expected);
}

TEST_F(DrawnStrokes, RefreshReadsOutlinesAndLampsBackFromTheirUnits) {
  TStroke& First = *Strokes.Items(0);
  First.FMainOutline.FUnit->SetLeft(10);
  First.FLamps.Items(1)->FUnit->SetTop(60);
  Strokes.RefreshFromUnits();
  EXPECT_EQ(First.FMainOutline.GetPoint(0), (TFloatPoint{10, 0}));
  EXPECT_EQ(First.FMainOutline.GetPoint(1), (TFloatPoint{110, 0}));
  EXPECT_EQ(First.FLamps.Items(1)->FY, 60);
  EXPECT_EQ(First.FHoles.Items(0)->GetPoint(0), (TFloatPoint{30, 30}));
}

}  // namespace
}  // namespace lumidot
