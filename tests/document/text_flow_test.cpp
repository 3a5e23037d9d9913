// Text flow: lines of a text, the spacing checks, and where the box cursor
// puts boxes for horizontal and vertical lines, from an empty document or
// after boxes already there.
#include "document/text_flow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace lumidot {
namespace {

TEST(SplitLines, EveryBreakEndsALineAndCrLfIsOne) {
  struct TCase {
    QString Text;
    QStringList Lines;
  };
  const TCase Cases[] = {
      {QString(), {QString()}},
      {QStringLiteral("欢迎"), {QStringLiteral("欢迎")}},
      {QStringLiteral("欢迎\n光临"), {QStringLiteral("欢迎"), QStringLiteral("光临")}},
      {QStringLiteral("a\r\nb\rc"), {"a", "b", "c"}},
      {QStringLiteral("a\n\nb"), {"a", "", "b"}},
      {QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff"), {"a", "b", "c", "d", "e", "f"}},
      {QStringLiteral("a\n"), {"a", ""}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Text.toStdString());
    EXPECT_EQ(SplitLines(Case.Text), Case.Lines);
  }
}

TEST(EscapeLineBreaks, LinesFitOneLineAndComeBack) {
  const QString Text = QStringLiteral("欢迎\n光临\\n\r\n");
  EXPECT_EQ(EscapeLineBreaks(Text), QStringLiteral("欢迎\\n光临\\\\n\\n"));
  EXPECT_EQ(UnescapeLineBreaks(EscapeLineBreaks(Text)), QStringLiteral("欢迎\n光临\\n\n"));
  // A lone backslash or another escape stays as it is.
  EXPECT_EQ(UnescapeLineBreaks(QStringLiteral("a\\tb\\")), QStringLiteral("a\\tb\\"));
}

TEST(CheckTextFlow, SpacingMayOverlapBoxesByHalfABoxAtMost) {
  struct TCase {
    TTextFlow Flow;
    bool Fine;
  };
  constexpr auto H = TTextDirection::Horizontal;
  constexpr auto V = TTextDirection::Vertical;
  // Boxes 200 wide and 100 high.
  const TCase Cases[] = {
      {{H, 0, 0}, true},         {{H, -100, -50}, true}, {{H, -100.01, 0}, false},
      {{H, 0, -50.01}, false},   {{V, -50, -100}, true}, {{V, -50.01, 0}, false},
      {{V, 0, -100.01}, false},  {{H, 1e6, 1e6}, true},  {{H, std::nan(""), 0}, false},
      {{H, 0, HUGE_VAL}, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(Case.Flow.Direction) << " "
                                    << Case.Flow.LetterSpacing << " " << Case.Flow.LineSpacing);
    const std::optional<QString> Problem = CheckTextFlow(Case.Flow, 200, 100);
    EXPECT_EQ(!Problem.has_value(), Case.Fine);
    if (Problem) {
      EXPECT_TRUE(Problem->contains(QStringLiteral("半个字框"))) << Problem->toStdString();
    }
  }
}

// Places Lines (a count of characters per line) and returns the boxes.
std::vector<TRealBound> Place(const std::vector<int>& Lines, const TTextFlow& Flow,
                              const std::vector<TRealBound>& Existing = {}) {
  TBoxCursor Cursor(Existing, Flow, 100, 200, static_cast<int>(Lines.size()));
  std::vector<TRealBound> Boxes;
  for (std::size_t l = 0; l < Lines.size(); ++l) {
    if (l > 0)
      Cursor.NewLine();
    for (int i = 0; i < Lines[l]; ++i)
      Boxes.push_back(Cursor.Next(100, 200));
  }
  return Boxes;
}

TEST(BoxCursor, HorizontalLinesRunRightAndDown) {
  const std::vector<TRealBound> Boxes = Place({2, 1}, {TTextDirection::Horizontal, 10, 30});
  const std::vector<TRealBound> Expected = {
      {20, 0, 100, 200}, {130, 0, 100, 200}, {20, 230, 100, 200}};
  EXPECT_EQ(Boxes, Expected);
}

TEST(BoxCursor, VerticalLinesRunDownAndStandRightToLeft) {
  // Three lines: the first stands furthest right, the last at x = 20.
  const std::vector<TRealBound> Boxes = Place({2, 1, 1}, {TTextDirection::Vertical, -20, 5});
  const std::vector<TRealBound> Expected = {
      {230, 0, 100, 200}, {230, 180, 100, 200}, {125, 0, 100, 200}, {20, 0, 100, 200}};
  EXPECT_EQ(Boxes, Expected);
}

TEST(BoxCursor, EmptyLinesTakeABoxOfRoom) {
  const std::vector<TRealBound> Boxes = Place({1, 0, 1}, {});
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[1], (TRealBound{20, 400, 100, 200}));
}

TEST(BoxCursor, ContinuesTheLineOfTheLastBoxAfterTheTallestBox) {
  // A line with a tall box (artwork) and a short one after it.
  const std::vector<TRealBound> Existing = {
      {20, 0, 100, 200}, {120, 0, 300, 600}, {420, 0, 100, 200}};
  TBoxCursor Cursor(Existing, {}, 100, 200, 1);
  EXPECT_EQ(Cursor.Next(100, 200), (TRealBound{520, 0, 100, 200}));
  Cursor.NewLine();
  EXPECT_EQ(Cursor.Next(100, 200), (TRealBound{20, 600, 100, 200}));

  // Vertical: the next line stands left of every box, at the top.
  TBoxCursor Vertical({{220, 50, 100, 200}, {220, 250, 100, 200}},
                      {TTextDirection::Vertical, 0, 15}, 100, 200, 1);
  EXPECT_EQ(Vertical.Next(60, 60), (TRealBound{220, 450, 60, 60}));
  Vertical.NewLine();
  EXPECT_EQ(Vertical.Next(100, 200), (TRealBound{105, 50, 100, 200}));
  // One more would start left of the sheet.
  EXPECT_THROW(Vertical.NewLine(), std::runtime_error);
}

}  // namespace
}  // namespace lumidot
