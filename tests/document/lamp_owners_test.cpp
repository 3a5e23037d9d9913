// The lamp rule: its buckets answer as asking every stroke in order would.
#include "document/lamp_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "test_support.h"

namespace lumidot {
namespace {

std::unique_ptr<TStroke> Square(double Left, double Top, double Right, double Bottom) {
  auto S = std::make_unique<TStroke>();
  TPolygon Outline;
  AddRect(Outline, Left, Top, Right, Bottom);
  S->SetMain(Outline);
  return S;
}

// The rule as the pen asked it stroke by stroke: the first character with a
// stroke whose main outline holds the centre, there the last such stroke.
const TStroke* AskingEveryStroke(const TDocument& Words, const TFloatPoint& Centre) {
  for (const auto& Word : Words) {
    const TStroke* Found = nullptr;
    for (const auto& Stroke : Word->FStrokes)
      if (Stroke->FMainOutline.IsPointInside(Centre))
        Found = Stroke.get();
    if (Found != nullptr)
      return Found;
  }
  return nullptr;
}

TEST(LampOwners, AnswerAsAskingEveryStrokeInOrder) {
  TDocument Words;
  // A ring's solid square with a stroke in its middle, listed later; a
  // second character over the first one's right half; a frame far larger
  // than the rest, around everything and listed last.
  auto First = std::make_unique<TCharacter>(QStringLiteral("回"));
  First->FStrokes.Add(Square(0, 0, 100, 100));
  First->FStrokes.Add(Square(30, 30, 70, 70));
  Words.Add(std::move(First));
  auto Second = std::make_unique<TCharacter>(QStringLiteral("一"));
  Second->FStrokes.Add(Square(60, 40, 160, 60));
  Words.Add(std::move(Second));
  auto Frame = std::make_unique<TCharacter>(QStringLiteral("框"));
  Frame->FStrokes.Add(Square(-500, -500, 700, 700));
  Words.Add(std::move(Frame));

  const TLampOwners Owners(Words);
  int Held = 0;
  for (double X = -600; X <= 800; X += 2.5)
    for (double Y = -600; Y <= 800; Y += 5) {
      const TLampOwner Owner = Owners.Find({X, Y});
      ASSERT_EQ(Owner.Stroke, AskingEveryStroke(Words, {X, Y})) << X << ", " << Y;
      if (Owner.Stroke == nullptr)
        continue;
      ++Held;
      const TStrokes& Strokes = Words.Items(Owner.Character)->FStrokes;
      EXPECT_NE(std::find_if(Strokes.begin(), Strokes.end(),
                             [&](const auto& S) { return S.get() == Owner.Stroke; }),
                Strokes.end());
    }
  EXPECT_GT(Held, 0);
  // A centre that is no number belongs to none.
  EXPECT_EQ(Owners.Find({std::numeric_limits<double>::quiet_NaN(), 0}).Stroke, nullptr);
}

}  // namespace
}  // namespace lumidot
