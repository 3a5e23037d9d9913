// Strokes: where lamps may go, counting, moving.
#include "document/stroke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/layout_parameters.h"
#include "test_support.h"

namespace lumidot {
namespace {

// A 100 mm square ring with a 40 mm square hole in its middle.
std::unique_ptr<TStroke> Ring() {
  // SetMain and AddSub keep copies, so one polygon can serve for both outlines once it has been
  // cleared in between.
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
  // Four corners and the closing point, still there after the caller's polygon was cleared.
  EXPECT_EQ(Added->PointCount(), 5);
  EXPECT_TRUE(S.FMainOutline.FIsOuter);
}

TEST(BH, AcceptsLampCentreOnlyBetweenMainOutlineAndHoles) {
  const auto S = Ring();
  // The same main outline without the hole: only {50, 50} tells the two strokes apart, since it
  // lies within the hole's 30 to 70 on both axes.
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
  // Add takes over the stroke and returns its index, so the second stroke gets 1.
  EXPECT_EQ(Strokes.Add(std::move(Second)), 1);
  EXPECT_EQ(Strokes.Items(0)->LampCount(), 2);
  EXPECT_EQ(Strokes.LampCount(), 3);
}

TEST(BH, ItemsOutsideTheListAreNone) {
  TStrokes Strokes;
  Strokes.Add(Ring());
  EXPECT_EQ(Strokes.Items(-1), nullptr);
  EXPECT_EQ(Strokes.Items(1), nullptr);
  // A stroke without lamps has nothing at index 0 either.
  EXPECT_EQ(Strokes.Items(0)->FLamps.Items(0), nullptr);
}

TEST(BH, ShiftAndScaleMoveOutlinesAndLampCornersOnly) {
  auto S = Ring();
  S->AddLamp({10, 20});
  S->Scale(true, false, 0.5);
  // Scaling comes first, then the shift, so x goes 100 to 50 to 57 on the main outline, 70 to 35
  // to 42 on the hole, and 10 to 5 to 12 for the lamp. No y changes.
  S->ShiftX(7);
  EXPECT_EQ(S->FMainOutline.GetPoint(1), (TFloatPoint{57, 0}));
  EXPECT_EQ(S->FHoles.Items(0)->GetPoint(2), (TFloatPoint{42, 70}));
  // The reference stays good through the next Scale, which changes the lamp in place; the last
  // checks read the new values through it.
  const TLamp& Lamp = *S->FLamps.Items(0);
  EXPECT_EQ(Lamp.FX, 12);
  EXPECT_EQ(Lamp.FY, 20);
  S->Scale(false, true, 2);
  EXPECT_EQ(S->FMainOutline.GetPoint(2), (TFloatPoint{57, 200}));
  EXPECT_EQ(Lamp.FX, 12);
  EXPECT_EQ(Lamp.FY, 40);
}

}  // namespace
}  // namespace lumidot
