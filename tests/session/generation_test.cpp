// The generation through the document session: New and Add text, one
// character per displayed character, the grid lines of the whole document,
// the progress steps and statuses, and the display hidden after an error.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "files/files_fixture.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session_test_support.h"
#include "window/tree_test_support.h"

namespace lumidot {
namespace {

// Remembers what a generation reports.
class TRecordingProgress : public TProgressState {
 public:
  void Show() override {
    ++FShows;
    FVisible = true;
  }
  void Hide() override {
    ++FHides;
    FVisible = false;
  }
  void SetOverallMax(int Value) override {
    FOverallMaxes.push_back(Value);
    TProgressState::SetOverallMax(Value);
  }
  void SetStatus(const QString& Text) override {
    FStatuses.push_back(Text);
    TProgressState::SetStatus(Text);
  }
  void StepOverall() override {
    EXPECT_TRUE(FVisible);
    TProgressState::StepOverall();
  }

  int FShows = 0;
  int FHides = 0;
  bool FVisible = false;
  std::vector<int> FOverallMaxes;
  std::vector<QString> FStatuses;
};

class Generation : public ::testing::Test {
 protected:
  Generation() : Session(Control, Progress) {}

  void SetUp() override { InstallFontSubstitutions(); }

  static TNewTextParams Params(const QString& Text) {
    TNewTextParams params;
    params.Text = Text;
    params.Font.SetName(QStringLiteral("宋体"));
    params.Font.SetBold(true);
    return params;
  }

  int GridLines() {
    int count = 0;
    for (const IUnitPtr& unit : Control.Sheet().Units())
      count += unit->Locked() && unit->Fixed() ? 1 : 0;
    return count;
  }

  TMemoryView Control;
  TRecordingProgress Progress;
  TDocumentSession Session;
  testing::TFollowingTree Follower{Session};
  TTreeModel& Tree = Follower.Model;
};

TEST_F(Generation, NewTextFillsTheParametersAndGeneratesEveryCharacter) {
  Session.IgnoreAddedUnits = false;
  TNewTextParams params = Params(QStringLiteral("A 您"));
  params.IntervalH = 10;
  params.IntervalV = 14;
  params.Diameter = 24;
  params.Margin = 2;
  params.UseMargin = true;
  params.BorderType = 1;
  // Every character in a full box, letters too.
  params.Flow.Proportional = false;
  Session.NewText(params);

  EXPECT_EQ(Session.Parameters.FRealWidth, 34);
  EXPECT_EQ(Session.Parameters.FRealHeight, 38);
  EXPECT_EQ(Session.Parameters.FFont, params.Font);
  EXPECT_EQ(Session.Parameters.FMargin, 2);
  EXPECT_TRUE(Session.Parameters.FUseMargin);
  EXPECT_TRUE(Session.Parameters.FEnableCoverLine);
  EXPECT_EQ(Session.EdgePen(), TEdgePen::Inside);
  EXPECT_EQ(Session.Parameters.FBorderType, 1);
  EXPECT_TRUE(Session.IgnoreAddedUnits);

  // "A", the blank and 您: three characters side by side from x = 20.
  ASSERT_EQ(Session.Words.Count(), 3);
  const QString texts[] = {QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("您")};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TCharacter& word = *Session.Words.Items(i);
    EXPECT_EQ(word.FText, texts[i]);
    EXPECT_EQ(word.FRealBound.Left, 20 + 1000 * i);
    EXPECT_EQ(TreeCaption(Tree, {i}), texts[i]);
  }
  const TCharacter& blank = *Session.Words.Items(1);
  EXPECT_EQ(blank.FStrokes.Count(), 0);
  EXPECT_EQ(TreeRows(Tree, {1}), 0);
  const TCharacter& nin = *Session.Words.Items(2);
  ASSERT_GT(nin.FStrokes.Count(), 3);
  EXPECT_GT(nin.LampCount(), 50);
  EXPECT_EQ(TreeRows(Tree, {2}), nin.FStrokes.Count());
  EXPECT_EQ(TreeCaption(Tree, {2, 0}), QStringLiteral("第1画"));
  // Every outline and lamp is drawn, inside the character's box.
  for (const auto& stroke : nin.FStrokes) {
    ASSERT_NE(Session.Drawing().UnitOf(stroke->FMainOutline), nullptr);
    EXPECT_GE(Session.Drawing().UnitOf(stroke->FMainOutline)->Left(), 2020 - 30);
    EXPECT_LE(Session.Drawing().UnitOf(stroke->FMainOutline)->Left() +
                  Session.Drawing().UnitOf(stroke->FMainOutline)->Width(),
              3020 + 30);
    for (const auto& lamp : stroke->FLamps)
      EXPECT_NE(Session.Drawing().UnitOf(*lamp), nullptr);
  }

  EXPECT_EQ(Progress.FShows, 1);
  EXPECT_EQ(Progress.FHides, 1);
  EXPECT_EQ(Progress.FOverallMaxes, std::vector<int>{3});
  EXPECT_EQ(Progress.OverallPosition(), 3);
  EXPECT_EQ(Progress.FStatuses, (std::vector<QString>{QStringLiteral("当前处理的文字：[A] "),
                                                      QStringLiteral("当前处理的文字：[ ] "),
                                                      QStringLiteral("当前处理的文字：[您] ")}));
  // Round(3 × 1000 / 34) = 88 vertical and Round(1200 / 38) = 32 horizontal.
  EXPECT_EQ(GridLines(), 88 + 32);
}

// The edge pen is the session's: off until its first New, which turns it on
// for good; a file's FEnableCoverLine, either way, and undo leave it as it
// is, and another session starts with it off.
TEST_F(Generation, EdgePenTurnsOnWithTheFirstNewAndStaysOn) {
  Session.KeepsUndo = true;
  EXPECT_EQ(Session.EdgePen(), TEdgePen::Outside);
  Session.OpenProject(testing::DataPath("two_characters.lmd"));  // FEnableCoverLine=1
  EXPECT_TRUE(Session.Parameters.FEnableCoverLine);
  EXPECT_EQ(Session.EdgePen(), TEdgePen::Outside);
  Session.NewText(testing::SmallTextParams(QStringLiteral("口")));
  EXPECT_EQ(Session.EdgePen(), TEdgePen::Inside);
  Session.Undo();
  EXPECT_EQ(Session.EdgePen(), TEdgePen::Inside);
  Session.OpenProject(testing::DataPath("coverline_true.saved.lmd"));  // FEnableCoverLine=0
  EXPECT_FALSE(Session.Parameters.FEnableCoverLine);
  EXPECT_EQ(Session.EdgePen(), TEdgePen::Inside);
  TMemoryView OtherControl;
  TNullProgress Quiet;
  const TDocumentSession Other(OtherControl, Quiet);
  EXPECT_EQ(Other.EdgePen(), TEdgePen::Outside);
}

TEST_F(Generation, CharactersAreGraphemeClustersAndRepeatsCount) {
  // 您 twice, a character outside the Basic Multilingual Plane (𠀀) and e
  // with a combining acute accent: four characters.
  Session.NewText(Params(QStringLiteral("您您") + QString::fromUcs4(U"\U00020000") +
                         QStringLiteral("e\u0301")));
  ASSERT_EQ(Session.Words.Count(), 4);
  EXPECT_EQ(Session.Words.Items(0)->FText, QStringLiteral("您"));
  EXPECT_EQ(Session.Words.Items(1)->FText, QStringLiteral("您"));
  EXPECT_EQ(Session.Words.Items(2)->FText, QString::fromUcs4(U"\U00020000"));
  EXPECT_EQ(Session.Words.Items(3)->FText, QStringLiteral("e\u0301"));
  // The same glyph twice; the lamps differ as the lattice meets each box
  // at another offset.
  EXPECT_EQ(Session.Words.Items(0)->FStrokes.Count(), Session.Words.Items(1)->FStrokes.Count());
  EXPECT_GT(Session.Words.Items(1)->LampCount(), 0);
  EXPECT_EQ(Tree.rowCount(), 4);
}

TEST_F(Generation, AddTextLeavesTheFirstCharactersUntouched) {
  Session.NewText(Params(QStringLiteral("您")));
  const TCharacter& first = *Session.Words.Items(0);
  const IUnitPtr outline = Session.Drawing().UnitOf(first.FStrokes.Items(0)->FMainOutline);
  const IUnitPtr lamp = Session.Drawing().UnitOf(*first.FStrokes.Items(0)->FLamps.Items(0));
  const std::int64_t lamps = first.LampCount();
  const int units = Control.Sheet().UnitCount();

  Session.IgnoreAddedUnits = false;
  Session.AddText(QStringLiteral("好"));
  EXPECT_TRUE(Session.IgnoreAddedUnits);
  ASSERT_EQ(Session.Words.Count(), 2);
  EXPECT_EQ(&first, Session.Words.Items(0));
  EXPECT_EQ(Session.Drawing().UnitOf(first.FStrokes.Items(0)->FMainOutline), outline);
  EXPECT_EQ(Session.Drawing().UnitOf(*first.FStrokes.Items(0)->FLamps.Items(0)), lamp);
  EXPECT_EQ(first.LampCount(), lamps);
  EXPECT_EQ(Session.Words.Items(1)->FRealBound.Left, 1020);
  EXPECT_EQ(Tree.rowCount(), 2);
  // The progress counts only the new character; the one grid now spans
  // both: 53 columns (26 before) and the 32 rows, drawn once.
  EXPECT_EQ(Progress.FOverallMaxes, (std::vector<int>{1, 1}));
  EXPECT_EQ(GridLines(), 53 + 32);
  EXPECT_GT(Control.Sheet().UnitCount(), units + 53 - 26);

  // An empty text adds nothing, the grid neither.
  Session.AddText(QString());
  EXPECT_EQ(Session.Words.Count(), 2);
  EXPECT_EQ(Progress.FOverallMaxes.back(), 0);
  EXPECT_EQ(Progress.FHides, 3);
  EXPECT_EQ(GridLines(), 53 + 32);

  // Undo and redo take the grid along with the character.
  Session.KeepsUndo = true;
  Session.AddText(QStringLiteral("您"));
  EXPECT_EQ(GridLines(), 79 + 32);
  Session.Undo();
  EXPECT_EQ(GridLines(), 53 + 32);
  Session.Redo();
  EXPECT_EQ(GridLines(), 79 + 32);
}

TEST_F(Generation, NewTextStartsFromAnEmptyDocumentSheetAndTree) {
  Session.NewText(Params(QStringLiteral("您好")));
  Session.CurrentWord = Session.Words.Items(0);
  Session.NewText(Params(QStringLiteral("好")));
  EXPECT_EQ(Session.CurrentWord, nullptr);
  ASSERT_EQ(Session.Words.Count(), 1);
  EXPECT_EQ(Session.Words.Items(0)->FRealBound.Left, 20);
  EXPECT_EQ(Tree.rowCount(), 1);
  EXPECT_EQ(GridLines(), 26 + 32);
}

TEST_F(Generation, ProgressIsHiddenWhenAnErrorEscapes) {
  // A 1 mm pitch passes the checks before the generation; the stroke's
  // million cells are refused while it runs.
  TNewTextParams params = Params(QStringLiteral("您"));
  params.Diameter = 1;
  params.IntervalH = 0;
  params.IntervalV = 0;
  try {
    Session.NewText(params);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "字符尺寸过大，无法布点");
  }
  EXPECT_EQ(Progress.FShows, 1);
  EXPECT_EQ(Progress.FHides, 1);
  EXPECT_FALSE(Progress.FVisible);
  // Without undo nothing is taken back: the character stays in the
  // document as far as it got.
  ASSERT_EQ(Session.Words.Count(), 1);
}

}  // namespace
}  // namespace lumidot
