// Characters and the document: boxes, look-ups out of range and lamp
// counts.
#include "document/character.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/layout_parameters.h"

namespace lumidot {
namespace {

// Checks the document in memory, without files or a layout run: where new character boxes go, what
// look-ups outside the lists return and how lamp counts add up. Box sizes come from the fixture's
// Parameters, new for each test, and strokes with a known number of lamps are put straight into a
// character.
class DocumentTest : public ::testing::Test {
 protected:
  TLayoutParameters Parameters;
};

// Zero gives a stroke without lamps, enough for the look-up tests.
std::unique_ptr<TStroke> StrokeWithLamps(int Lamps) {
  auto S = std::make_unique<TStroke>();
  for (int i = 0; i < Lamps; ++i) {
    S->AddLamp({i * 10.0, 0});
  }
  return S;
}

TEST_F(DocumentTest, AddCharacterPlacesBoxesSideBySideFromTwenty) {
  Parameters.FWordWidth = 1000;
  Parameters.FWordHeight = 800;
  TDocument Words;
  const QString Texts[] = {QStringLiteral("中"), QStringLiteral("A"), QStringLiteral("𠀀")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Words.AddCharacter(Texts[i], Parameters), i);
  }
  struct TCase {
    int Index;
    double Left;
  };
  // The left edge is 20 plus the index times the width: 20 + 2 * 1000 = 2020.
  for (const TCase& Case : {TCase{0, 20}, TCase{1, 1020}, TCase{2, 2020}}) {
    SCOPED_TRACE(Case.Index);
    const TCharacter& W = *Words.Items(Case.Index);
    EXPECT_EQ(W.FRealBound, (TRealBound{Case.Left, 0, 1000, 800}));
    EXPECT_EQ(W.FText, Texts[Case.Index]);
  }
  // After a deletion the next box follows from the index alone.
  Words.Delete(0);
  // Two characters remain, so the new one gets index 2 and again starts at 2020.
  EXPECT_EQ(Words.AddCharacter(QStringLiteral("B"), Parameters), 2);
  EXPECT_EQ(Words.Items(2)->FRealBound.Left, 2020);
}

TEST_F(DocumentTest, LookUpsOutsideTheListsAreNone) {
  TDocument Words;
  EXPECT_EQ(Words.Items(0), nullptr);
  Words.AddCharacter(QStringLiteral("中"), Parameters);
  EXPECT_EQ(Words.Items(-1), nullptr);
  // Count() is one past the last valid index.
  EXPECT_EQ(Words.Items(Words.Count()), nullptr);
  TCharacter& W = *Words.Items(0);
  EXPECT_EQ(W.GetStroke(0), nullptr);
  W.FStrokes.Add(StrokeWithLamps(0));
  EXPECT_NE(W.GetStroke(0), nullptr);
  EXPECT_EQ(W.GetStroke(-1), nullptr);
  EXPECT_EQ(W.GetStroke(1), nullptr);
  Words.Delete(5);  // ignored
  EXPECT_EQ(Words.Count(), 1);
}

TEST_F(DocumentTest, LampCountSumsEveryStrokeOfEveryCharacter) {
  TDocument Words;
  EXPECT_EQ(Words.LampCount(), 0);
  Words.AddCharacter(QStringLiteral("一"), Parameters);
  EXPECT_EQ(Words.LampCount(), 0);
  Words.Items(0)->FStrokes.Add(StrokeWithLamps(3));
  Words.Items(0)->FStrokes.Add(StrokeWithLamps(2));
  Words.AddCharacter(QStringLiteral("二"), Parameters);
  Words.Items(1)->FStrokes.Add(StrokeWithLamps(4));
  EXPECT_EQ(Words.Items(0)->LampCount(), 5);
  // 3 + 2 in the first character and 4 in the second.
  EXPECT_EQ(Words.LampCount(), 9);
  Words.Clear();
  EXPECT_EQ(Words.Count(), 0);
  EXPECT_EQ(Words.LampCount(), 0);
}

}  // namespace
}  // namespace lumidot
