// Characters and the document: boxes, look-ups out of range and lamp
// counts.
#include "document/character.h"
#include "document/polygon_unit.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"

namespace lumidot {
namespace {

class DocumentTest : public ::testing::Test {
 protected:
  TLayoutParameters Parameters;
};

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
  for (const TCase& Case : {TCase{0, 20}, TCase{1, 1020}, TCase{2, 2020}}) {
    SCOPED_TRACE(Case.Index);
    const TCharacter& W = *Words.Items(Case.Index);
    EXPECT_EQ(W.FRealBound, (TRealBound{Case.Left, 0, 1000, 800}));
    EXPECT_EQ(W.FText, Texts[Case.Index]);
  }
  // After a deletion the next box follows from the index alone.
  Words.Delete(0);
  EXPECT_EQ(Words.AddCharacter(QStringLiteral("B"), Parameters), 2);
  EXPECT_EQ(Words.Items(2)->FRealBound.Left, 2020);
}

TEST_F(DocumentTest, LookUpsOutsideTheListsAreNone) {
  TDocument Words;
  EXPECT_EQ(Words.Items(0), nullptr);
  Words.AddCharacter(QStringLiteral("中"), Parameters);
  EXPECT_EQ(Words.Items(-1), nullptr);
  EXPECT_EQ(Words.Items(Words.Count()), nullptr);
  TCharacter& W = *Words.Items(0);
  EXPECT_EQ(W.GetStroke(0), nullptr);
  W.FStrokes.Add(StrokeWithLamps(0));
  EXPECT_NE(W.GetStroke(0), nullptr);
  EXPECT_EQ(W.GetStroke(-1), nullptr);
  EXPECT_EQ(W.GetStroke(1), nullptr);
  EXPECT_EQ(W.FindOutline(nullptr), nullptr);
  EXPECT_EQ(Words.FindOutline(nullptr), nullptr);
  EXPECT_EQ(Words.FindByOutline(nullptr), nullptr);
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
  EXPECT_EQ(Words.LampCount(), 9);
  Words.Clear();
  EXPECT_EQ(Words.Count(), 0);
  EXPECT_EQ(Words.LampCount(), 0);
}

// A drawn stroke: a square outline at X with one lamp of Diameter inside.
std::unique_ptr<TStroke> DrawnStroke(ISheet& Sheet, double X, double Diameter) {
  auto S = std::make_unique<TStroke>();
  TPolygon Outline;
  for (const TFloatPoint& P :
       std::vector<TFloatPoint>{{X, 0}, {X + 50, 0}, {X + 50, 50}, {X, 50}, {X, 0}}) {
    Outline.AddXY(P.X, P.Y);
  }
  S->SetMain(Outline);
  Draw(S->FMainOutline, Sheet, 0);
  S->AddLamp({X + 10, 10})->Draw(Sheet, 0, Diameter);
  return S;
}

TEST_F(DocumentTest, EraseUnitsDeletesTheCharacterWithWhateverWasSelected) {
  Parameters.SetRealDiameter(20);
  TMemoryView Control;
  ISheet& Sheet = Control.ActiveSheet();
  TDocument Words;
  for (int i = 0; i < 3; ++i) {
    Words.AddCharacter(QStringLiteral("字"), Parameters);
    Words.Items(i)->FStrokes.Add(DrawnStroke(Sheet, 100.0 * i, Parameters.FRealDiameter));
  }
  const TStroke& Kept = *Words.Items(0)->GetStroke(0);
  const TStroke& AlreadySelected = *Words.Items(2)->GetStroke(0);
  AlreadySelected.SelectLamps(Sheet);

  Words.Items(1)->EraseUnits(Sheet);
  EXPECT_EQ(Control.Sheet().UnitCount(), 3);
  EXPECT_EQ(Sheet.FindUnit(Kept.FMainOutline.FUnit->Name()), Kept.FMainOutline.FUnit);
  EXPECT_EQ(Sheet.FindUnit(Kept.FLamps.Items(0)->FUnit->Name()), Kept.FLamps.Items(0)->FUnit);
  EXPECT_EQ(Sheet.FindUnit(AlreadySelected.FLamps.Items(0)->FUnit->Name()), nullptr);
  // Deleting the character afterwards leaves the sheet as it is.
  Words.Delete(1);
  EXPECT_EQ(Words.Count(), 2);
  EXPECT_EQ(Control.Sheet().UnitCount(), 3);
}

TEST_F(DocumentTest, OutlinesAreFoundInTheFirstCharacterThatHasThem) {
  TMemoryView Control;
  ISheet& Sheet = Control.ActiveSheet();
  TDocument Words;
  Words.AddCharacter(QStringLiteral("甲"), Parameters);  // no strokes
  Words.AddCharacter(QStringLiteral("乙"), Parameters);
  Words.Items(1)->FStrokes.Add(DrawnStroke(Sheet, 0, Parameters.FRealDiameter));
  Words.AddCharacter(QStringLiteral("丙"), Parameters);
  Words.Items(2)->FStrokes.Add(DrawnStroke(Sheet, 100, Parameters.FRealDiameter));
  Words.Items(2)->FStrokes.Add(DrawnStroke(Sheet, 200, Parameters.FRealDiameter));
  TStroke& Last = *Words.Items(2)->GetStroke(1);
  EXPECT_EQ(Words.FindOutline(Last.FMainOutline.FUnit), &Last.FMainOutline);
  EXPECT_EQ(Words.FindByOutline(Last.FMainOutline.FUnit), &Last);
  EXPECT_EQ(Words.Items(0)->FindOutline(Last.FMainOutline.FUnit), nullptr);
  EXPECT_EQ(Words.Items(1)->FindOutline(Last.FMainOutline.FUnit), nullptr);
  EXPECT_EQ(Words.FindOutline(Last.FLamps.Items(0)->FUnit), nullptr);
}

}  // namespace
}  // namespace lumidot
