// Rendering into the sheet: the grid lines behind the text, drawing a
// stroke (outlines, then lamps with progress), placing a character.
#include "layout/render.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/stroke.h"
#include "drawing/memory_view.h"
#include "layout/drawing_binding.h"
#include "test_support.h"

namespace lumidot {
namespace {

// Keeps a copy of every appended status text, since Status() by itself shows only the result after
// the last one.
class TRecordingProgress : public TProgressState {
 public:
  std::vector<QString> FAppended;
  void AppendStatus(const QString& Text) override {
    FAppended.push_back(Text);
    // The base class still has to run, or Status() would not change and the check of the final
    // status text would fail.
    TProgressState::AppendStatus(Text);
  }
};

// Each test gets a fresh sheet and lamps of 26 mm with gaps of 12 mm both ways, so the pitch is 26
// + 12 = 38 mm unless a test sets other values.
class Render : public testing::Test {
 protected:
  void SetUp() override {
    Parameters.SetRealInterH(12);
    Parameters.SetRealInterV(12);
    Parameters.SetRealDiameter(26);
    Parameters.FWordWidth = 1000;
    Parameters.FWordHeight = 1000;
    Parameters.SetEnableCoverLine(true);
  }
  TLayoutParameters Parameters;

  TMemorySheet& Sheet() { return Control.Sheet(); }

  // The grid lines on the sheet in the order of its units; the cast gives null for a unit of
  // another kind, which is left out. The tests rely on this order when they index horizontals
  // before verticals.
  std::vector<ILinePtr> Lines() {
    std::vector<ILinePtr> lines;
    for (const IUnitPtr& unit : Sheet().Units())
      if (auto line = std::dynamic_pointer_cast<ILine>(unit))
        lines.push_back(line);
    return lines;
  }

  TMemoryView Control;
  // Must stay declared after Control: members are built in order, and this one takes the address
  // of Control's sheet.
  TDrawingBinding Drawing{&Control.ActiveSheet()};
};

TEST_F(Render, GridLinesOfOneCharacterAtPitch38) {
  DrawGridLines(Sheet(), 1, Parameters);
  // NV = Round(1000 / 38) = 26 vertical lines, NH = Round(1200 / 38) = 32
  // horizontal ones; horizontals first, from y = 0 down.
  const std::vector<ILinePtr> lines = Lines();
  ASSERT_EQ(lines.size(), 32u + 26u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const ILine& line = *lines[i];
    ASSERT_EQ(line.PointCount(), 2);
    EXPECT_TRUE(line.Locked());
    EXPECT_TRUE(line.Fixed());
    EXPECT_EQ(line.LineColor(), kSilver);
    EXPECT_EQ(line.LineKind(), 0);
    const double x0 = line.GetProperty("Points[0].x");
    const double y0 = line.GetProperty("Points[0].y");
    const double x1 = line.GetProperty("Points[1].x");
    const double y1 = line.GetProperty("Points[1].y");
    if (i < 32) {
      EXPECT_EQ(x0, 0);
      // Lines end on a whole pitch, not at the character's size: 26 * 38 = 988 across, and 32 * 38
      // = 1216 down for the verticals. The last horizontal lies at 31 * 38 = 1178, one pitch short
      // of where the verticals end.
      EXPECT_EQ(x1, 988);
      EXPECT_EQ(y0, 38.0 * static_cast<double>(i));
      EXPECT_EQ(y1, y0);
    } else {
      EXPECT_EQ(y0, 0);
      EXPECT_EQ(y1, 1216);
      EXPECT_EQ(x0, 38.0 * static_cast<double>(i - 32));
      EXPECT_EQ(x1, x0);
    }
  }
}

TEST_F(Render, GridLinesFollowAPitchOfNoWholeMillimetre) {
  Parameters.SetRealDiameter(2);
  Parameters.SetRealInterH(1.4);
  Parameters.SetRealInterV(1.4);
  Parameters.FWordWidth = 3400;
  Parameters.FWordHeight = 100;
  DrawGridLines(Sheet(), 1, Parameters);  // 1000 columns, Round(120 / 3.4) = 35 rows
  const std::vector<ILinePtr> lines = Lines();
  ASSERT_EQ(lines.size(), 35u + 1000u);
  // Index 34 is the last of the 35 horizontals. The comparisons allow a tolerance because 3.4 has
  // no exact double.
  EXPECT_NEAR(lines[34]->GetProperty("Points[0].y"), 34 * 3.4, 1e-9);
  EXPECT_NEAR(lines[34]->GetProperty("Points[1].x"), 3400, 1e-9);
  EXPECT_NEAR(lines.back()->GetProperty("Points[0].x"), 999 * 3.4, 1e-9);
  EXPECT_NEAR(lines.back()->GetProperty("Points[1].y"), 35 * 3.4, 1e-9);
}

TEST_F(Render, AppendedCharactersMoveByWholePitchesOfWholeMillimetres) {
  TDocument words;
  for (const double left : {20.0, 150.0}) {
    auto word = std::make_unique<TCharacter>(QStringLiteral("口"));
    word->FRealBound = {left, 0, 100, 100};
    words.Add(std::move(word));
  }
  // The second box must move 120 - 150 + 100 = 70 mm at least.
  words.Items(1)->FRealBound.Left = 50;
  const struct {
    double Pitch;
    // The smallest number of pitches that reaches 70 mm and makes whole millimetres: 2 * 38 = 76,
    // 8 * 9.5 = 76, and 25 * 3.4 = 85, as 21 * 3.4 = 71.4 is not whole. For 3.14159 no such
    // multiple is near, and the expected 72 is 23 pitches (72.26) rounded.
    int Shift;
  } cases[] = {{38, 76}, {3.4, 85}, {1.49, 149}, {9.5, 76}, {3.14159, 72}, {0.5, 70}};
  for (const auto& c : cases)
    EXPECT_EQ(AppendShift(words, 1, c.Pitch), c.Shift) << c.Pitch;
}

TEST_F(Render, GridLinesSpanEveryCharacterAndStackOnEarlierOnes) {
  DrawGridLines(Sheet(), 3, Parameters);  // Round(3000 / 38) = 79
  DrawGridLines(Sheet(), 0, Parameters);  // no vertical lines, the horizontals of length 0
  // The second call adds its 32 horizontals to the sheet without removing the first call's lines.
  EXPECT_EQ(Lines().size(), 32u + 79u + 32u);
}

TEST_F(Render, GridLinesRefuseBadPitchesAndTooManyLines) {
  auto errorOf = [&](int Count) -> std::string {
    try {
      DrawGridLines(Sheet(), Count, Parameters);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  };
  Parameters.SetRealDiameter(0.4);
  // The horizontal pitch is now 0.8 mm while the vertical gap stays 12, so one pitch below 1 mm is
  // enough for a refusal.
  Parameters.SetRealInterH(0.4);
  EXPECT_EQ(errorOf(1), "灯管中心距不能小于1毫米");
  Parameters.SetRealDiameter(26);
  Parameters.SetRealInterH(12);
  // The pitch is valid again, so only the size can be refused: 1e12 / 38 would be some 26 billion
  // vertical lines.
  Parameters.FWordWidth = 1e12;
  EXPECT_EQ(errorOf(1), "字符尺寸过大，无法布点");
  // Width goes back to a valid value so that the NaN height alone causes the next error.
  Parameters.FWordWidth = 1000;
  Parameters.FWordHeight = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(errorOf(1), "字符尺寸过大，无法布点");
  // A refusal comes before the first line is added, so no partial grid is left on the sheet.
  EXPECT_EQ(Sheet().UnitCount(), 0);
}

TEST_F(Render, StrokeDrawsOutlinesThenLampsWithInnerProgress) {
  TStroke stroke;
  AddRect(stroke.FMainOutline, 0, 0, 100, 100);
  TPolygon hole;
  AddRect(hole, 40, 40, 60, 60);
  stroke.AddSub(hole);
  stroke.AddLamp({5, 5});
  stroke.AddLamp({70, 5});
  TRecordingProgress progress;
  Drawing.DrawStroke(stroke, 10, Parameters.FRealDiameter, progress);

  const std::vector<IUnitPtr> units = Sheet().Units();
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[0], Drawing.UnitOf(stroke.FMainOutline));
  EXPECT_EQ(units[1], Drawing.UnitOf(*stroke.FHoles.Items(0)));
  EXPECT_EQ(units[2], Drawing.UnitOf(*stroke.FLamps.Items(0)));
  EXPECT_EQ(units[3], Drawing.UnitOf(*stroke.FLamps.Items(1)));
  EXPECT_EQ(Drawing.UnitOf(stroke.FMainOutline)->Left(), 10);
  // The offset of 10 applies to lamps as well as outlines: 70 + 10 = 80.
  EXPECT_EQ(Drawing.UnitOf(*stroke.FLamps.Items(1))->Left(), 80);
  EXPECT_EQ(Drawing.UnitOf(*stroke.FLamps.Items(1))->Width(), 26);
  // Inner progress counts the two lamps only; the main outline and the hole are not steps.
  EXPECT_EQ(progress.InnerMax(), 2);
  EXPECT_EQ(progress.InnerPosition(), 2);

  // Drawn again: the outlines keep their units, the lamps get fresh ones.
  const IUnitPtr outline = Drawing.UnitOf(stroke.FMainOutline);
  Drawing.DrawStroke(stroke, 0, Parameters.FRealDiameter, progress);
  EXPECT_EQ(Drawing.UnitOf(stroke.FMainOutline), outline);
  // Still 2 outlines and 2 lamps: the units of the first drawing's lamps must be gone, or there
  // would be 6.
  EXPECT_EQ(Sheet().UnitCount(), 4);
}

TEST_F(Render, CharacterIsScaledToItsBoxShiftedAndLaidOut) {
  // A character box half as wide as high, at left 520.4: x halves, then
  // shifts by Round(520.4) = 520; lamps keep the full diameter.
  TCharacter word(QStringLiteral("口"));
  word.SetBoundLeft(520.4);
  word.SetBoundWidth(500);
  word.SetBoundHeight(1000);
  auto stroke = std::make_unique<TStroke>();
  AddRect(stroke->FMainOutline, 0, 0, 400, 400);
  word.FStrokes.Add(std::move(stroke));
  // Without the push-out the outline keeps its scaled shape, so the bounds below can be compared
  // exactly.
  Parameters.FAutoExpand = false;

  TRecordingProgress progress;
  progress.SetStatus(QStringLiteral("当前处理的文字：[口] "));
  RenderCharacter(word, Parameters, TEdgePen::Inside, Drawing, progress);

  const TStroke& placed = *word.FStrokes.Items(0);
  const TBoundBox b = placed.FMainOutline.GetBounds();
  // The right edge goes from 400 to 200 by the halving, then to 720 by the shift; y keeps its
  // scale, so the bottom stays at 400.
  EXPECT_EQ(b.MinX, 520);
  EXPECT_EQ(b.MaxX, 720);
  EXPECT_EQ(b.MaxY, 400);
  // Stops here if no lamp was placed, as the loop below would then check nothing.
  ASSERT_GT(placed.LampCount(), 0);
  for (const auto& lamp : placed.FLamps) {
    ASSERT_NE(Drawing.UnitOf(*lamp), nullptr);
    EXPECT_EQ(Drawing.UnitOf(*lamp)->Width(), 26);
    // On the lattice: corners half a gap inside cells of 38 mm.
    EXPECT_EQ(std::fmod(lamp->FX - 6, 38), 0);
    // The half gap is (38 - 26) / 2 = 6. Cells count from 0 on the sheet, not from the outline's
    // left edge at 520: a corner at 538 fits, being 6 + 14 * 38.
    EXPECT_EQ(std::fmod(lamp->FY - 6, 38), 0);
  }
  EXPECT_EQ(progress.FAppended,
            (std::vector<QString>{QStringLiteral("--第1画"), QStringLiteral("--第1画，上图...")}));
  // An appended text replaces the one appended before it and leaves the text from SetStatus in
  // place. One of the two spaces was set above, the other comes from appending.
  EXPECT_EQ(progress.Status(), QStringLiteral("当前处理的文字：[口]  --第1画，上图..."));
}

}  // namespace
}  // namespace lumidot
