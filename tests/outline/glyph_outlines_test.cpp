// Glyph outlines: cutting point lists into closed outlines, the text path of
// real glyphs, strokes formed from them, font sizes and family names.
#include "outline/glyph_outlines.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QFontInfo>
#include <QStringList>

#include <optional>
#include <stdexcept>

#include "document/character.h"
#include "document/layout_parameters.h"

namespace lumidot {
namespace {

using TPoints = std::vector<QPoint>;

// One row of the table below: a flat point list with the figures run together, and the closed
// outlines it must be cut into, each with its first point repeated at the end.
struct TCutCase {
  const char* Name;
  TPoints Points;
  std::vector<TPoints> Outlines;
};

// The first point of a figure is its closing mark: the figure ends when that point comes round
// again, and the next point opens a new one. A repeat of the previous closing point is left out of
// the later figure, so a b c a d a e d gives a b c a and d e d.
TEST(CutOutlines, FollowsTheClosingRules) {
  // Separate letters are separate points, so in the table a repeated letter is the only way a
  // figure can close.
  const QPoint a(0, 0), b(10, 0), c(10, 10), d(20, 20), e(30, 20), f(30, 30), g(-1, 5);
  const TCutCase cases[] = {
      {"empty", {}, {}},
      {"one contour ends on its first point", {a, b, c, a}, {{a, b, c, a}}},
      {"two contours in order", {a, b, c, a, d, e, f, d}, {{a, b, c, a}, {d, e, f, d}}},
      {"last closing point skipped inside a later contour",
       {a, b, c, a, d, a, e, d},
       {{a, b, c, a}, {d, e, d}}},
      {"closing point skipped even right after closing",
       {a, b, a, a, d, e, d},
       {{a, b, a}, {d, e, d}}},
      {"early return to the first point closes there", {a, b, a, c, d, c}, {{a, b, a}, {c, d, c}}},
      {"rest after an early close needs its own first point again",
       {a, b, a, c, d, e},
       {{a, b, a}}},
      {"unclosed tail dropped", {a, b, c, a, d, e, f}, {{a, b, c, a}}},
      {"nothing closes", {a, b, c}, {}},
      {"repeated vertices are kept", {a, b, b, c, c, a}, {{a, b, b, c, c, a}}},
      {"negative coordinates cut alike", {g, b, c, g}, {{g, b, c, g}}},
  };
  for (const TCutCase& Case : cases) {
    SCOPED_TRACE(Case.Name);
    // Compares the nested lists whole, so the order of the outlines, the order of their points and
    // the closing repeat all count.
    EXPECT_EQ(CutOutlines(Case.Points), Case.Outlines);
  }
}

// Each test gets its own fixture object, so a height or font changed in one test does not reach
// the next. A word height of 1000 makes the coordinates read as thousandths of the cell.
class GlyphOutlines : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before any font is resolved: 宋体 reaches an installed family only through these
    // substitutions.
    InstallFontSubstitutions();
    TFont font;
    font.SetName(QStringLiteral("宋体"));
    font.SetBold(true);
    Parameters.SetFont(font);
    Parameters.FWordHeight = 1000;
    Parameters.FWordWidth = 1000;
  }
  TLayoutParameters Parameters;

  // The box around the main outlines of all strokes; holes are not visited.
  static TBoundBox StrokesBounds(const TCharacter& Word) {
    // Starts inside out so that the first point sets all four sides. A word without strokes
    // returns it in this state, so callers need strokes first.
    TBoundBox box{1e18, 1e18, -1e18, -1e18};
    for (const auto& stroke : Word.FStrokes)
      for (const TFloatPoint& p : stroke->FMainOutline.FPoints) {
        box.MinX = std::min(box.MinX, p.X);
        box.MinY = std::min(box.MinY, p.Y);
        box.MaxX = std::max(box.MaxX, p.X);
        box.MaxY = std::max(box.MaxY, p.Y);
      }
    return box;
  }
};

TEST_F(GlyphOutlines, EveryFigureOfThePathEndsOnItsFirstPoint) {
  const TPoints points = GlyphPathPoints(QStringLiteral("您"), Parameters.FFont.ToQFont(), 1000);
  // A missing-glyph box would have only a few points and figures; these lower limits show that the
  // real character was drawn.
  ASSERT_GT(points.size(), 50u);
  const auto outlines = CutOutlines(points);
  ASSERT_GE(outlines.size(), 5u);
  std::size_t total = 0;
  for (const TPoints& outline : outlines) {
    EXPECT_EQ(outline.front(), outline.back());
    total += outline.size();
  }
  // Only closing repeats go missing when the cut consumes the whole path.
  EXPECT_LE(total, points.size());
  // The glyph lies in its 1000-pixel cell.
  for (const QPoint& p : points) {
    EXPECT_GE(p.y(), 0);
    EXPECT_LE(p.y(), 1000);
  }
}

TEST_F(GlyphOutlines, GlyphWithAHoleGivesOneStrokeWithOneInnerOutline) {
  // 口 is a frame: its outer contour becomes the stroke and the inner one a hole of that stroke,
  // not a second stroke.
  TCharacter word(QStringLiteral("口"));
  ExtractGlyphOutlines(word, Parameters);
  ASSERT_EQ(word.FStrokes.Count(), 1);
  const TStroke& stroke = *word.FStrokes.Items(0);
  EXPECT_EQ(stroke.FHoles.Count(), 1);
  // Extraction only forms the outlines; no lamps are placed at this stage.
  EXPECT_EQ(stroke.LampCount(), 0);
  EXPECT_EQ(stroke.FMainOutline.FPoints.front(), stroke.FMainOutline.FPoints.back());
  EXPECT_FALSE(stroke.FHoles.Items(0)->FIsOuter);
}

TEST_F(GlyphOutlines, ExtractionReplacesEarlierStrokes) {
  TCharacter word(QStringLiteral("口"));
  ExtractGlyphOutlines(word, Parameters);
  ExtractGlyphOutlines(word, Parameters);
  // A second extraction that appended instead of replacing would leave two strokes here.
  EXPECT_EQ(word.FStrokes.Count(), 1);
}

TEST_F(GlyphOutlines, BlankAndEmptyTextsGiveNoStrokes) {
  for (const QString& text : {QStringLiteral(" "), QString()}) {
    TCharacter word(text);
    ExtractGlyphOutlines(word, Parameters);
    EXPECT_EQ(word.FStrokes.Count(), 0);
  }
}

TEST_F(GlyphOutlines, HeightsThatRoundBelowOnePixelGiveNoStrokes) {
  // 0.5 counts as below one pixel, as it does when halves round to even. -1e300 does not fit an
  // int, so the range has to be settled before the height is converted.
  for (const double height : {0.0, 0.5, -20.0, -1e300}) {
    SCOPED_TRACE(height);
    Parameters.FWordHeight = height;
    TCharacter word(QStringLiteral("您"));
    ExtractGlyphOutlines(word, Parameters);
    EXPECT_EQ(word.FStrokes.Count(), 0);
  }
}

TEST_F(GlyphOutlines, TooLargeOrUndefinedHeightIsRefused) {
  // NaN compares false with every limit, so a plain "greater than" check would let it through.
  // Unlike heights that are too small, these raise an error instead of giving an empty character.
  for (const double height :
       {2e6, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(height);
    Parameters.FWordHeight = height;
    TCharacter word(QStringLiteral("您"));
    try {
      ExtractGlyphOutlines(word, Parameters);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "字符尺寸过大，无法布点");
    }
  }
}

TEST_F(GlyphOutlines, TallGlyphsScaleWithTheHeight) {
  // Beyond the size font engines handle well the glyph is drawn smaller and
  // scaled; it must come out where a direct drawing would.
  TCharacter small(QStringLiteral("您"));
  ExtractGlyphOutlines(small, Parameters);
  Parameters.FWordHeight = 30000;
  TCharacter tall(QStringLiteral("您"));
  ExtractGlyphOutlines(tall, Parameters);
  // Checked first because the boxes below are only comparable when both sizes fall into the same
  // strokes.
  ASSERT_EQ(tall.FStrokes.Count(), small.FStrokes.Count());
  const TBoundBox s = StrokesBounds(small);
  const TBoundBox t = StrokesBounds(tall);
  // The height is 30 times the fixture's, so one whole pixel of the small glyph is 30 here; 40
  // leaves room for a little more than one pixel of rounding.
  EXPECT_NEAR(t.MinX, 30 * s.MinX, 40);
  EXPECT_NEAR(t.MinY, 30 * s.MinY, 40);
  EXPECT_NEAR(t.MaxX, 30 * s.MaxX, 40);
  EXPECT_NEAR(t.MaxY, 30 * s.MaxY, 40);
}

TEST(FontPointSize, RoundsTheNegatedSizeHalvesToEvenAt96PixelsPerInch) {
  const struct {
    // Points are pixels × 72 / 96 rounded, and Em is those points × 96 / 72 rounded again. For
    // 1002: 751.5 becomes 752 points, which is 1002.67 and so 1003 pixels. The round trip can thus
    // miss the height asked for.
    int Pixels, Points, Em;
  } cases[] = {
      {1000, 750, 1000}, {1002, 752, 1003},  // -751.5 rounds to -752
      {1006, 754, 1005},                     // -754.5 rounds to -754
      {1, 1, 1},         {2, 2, 3},         {0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pixels);
    EXPECT_EQ(FontPointSize(c.Pixels), c.Points);
    EXPECT_EQ(EmPixels(c.Pixels), c.Em);
  }
}

TEST_F(GlyphOutlines, GlyphIsDrawnAtTheRoundTripEmHeight) {
  Parameters.FWordHeight = 1002;
  TCharacter word(QStringLiteral("口"));
  ASSERT_TRUE(ExtractGlyphOutlines(word, Parameters));
  const TBoundBox drawn = StrokesBounds(word);
  // The font has to be chosen as extraction chooses it, or the two paths would differ for reasons
  // other than size.
  const std::optional<QFont> font = DrawingFont(word.FText, Parameters.FFont.ToQFont());
  ASSERT_TRUE(font);
  // 1003 is the round-trip size of 1002 and must match; 1002 itself is the counter-check and must
  // not.
  for (const int pixels : {1003, 1002}) {
    SCOPED_TRACE(pixels);
    TBoundBox box{1e18, 1e18, -1e18, -1e18};
    for (const QPoint& p : GlyphPathPoints(word.FText, *font, pixels)) {
      // The type is spelled out because y() is an int and the box holds doubles, which std::min
      // cannot deduce together.
      box.MinY = std::min<double>(box.MinY, p.y());
      box.MaxY = std::max<double>(box.MaxY, p.y());
    }
    EXPECT_EQ(drawn.MinY == box.MinY && drawn.MaxY == box.MaxY, pixels == 1003);
  }
}

TEST_F(GlyphOutlines, CharactersNoInstalledFontHasGetNoStrokes) {
  // A runic letter, a CJK extension B ideograph (outside the BMP) and a
  // Bengali letter: no installed font holds them, so Qt would draw a box.
  for (const char* family : {"宋体", "黑体", "楷体"}) {
    // Copied from the current font, so bold stays set and only the family changes.
    TFont font = Parameters.FFont;
    font.SetName(QString::fromUtf8(family));
    Parameters.SetFont(font);
    for (const char* text : {"ᚠ", "𠀀", "ঌ"}) {
      SCOPED_TRACE(testing::Message() << text << " in " << family);
      TCharacter word(QString::fromUtf8(text));
      // No drawing font and no strokes go together: extraction reports false and leaves the
      // character empty without raising an error.
      EXPECT_FALSE(DrawingFont(word.FText, Parameters.FFont.ToQFont()));
      EXPECT_FALSE(ExtractGlyphOutlines(word, Parameters));
      EXPECT_EQ(word.FStrokes.Count(), 0);
    }
  }
}

TEST_F(GlyphOutlines, CharacterTheFontLacksIsBorrowed) {
  const struct {
    const char* Text;
    const char* Family;
    const char* DrawnBy;  // nullptr: not one of the Chinese families
    // A lower limit, as the exact number of strokes depends on the design of the font that draws
    // the character.
    int MinStrokes;
  } cases[] = {
      {"您", "黑体", "WenQuanYi Zen Hei", 5},
      {"가", "黑体", "WenQuanYi Zen Hei", 2},
      // AR PL UMing CN has no Hangul: the next Chinese family draws it.
      {"가", "宋体", "WenQuanYi Zen Hei", 2},
      // No Chinese family has a snowman: Qt's fallback finds one.
      {"☃", "宋体", nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " in " << c.Family);
    TFont font = Parameters.FFont;
    font.SetName(QString::fromUtf8(c.Family));
    Parameters.SetFont(font);
    TCharacter word(QString::fromUtf8(c.Text));
    const std::optional<QFont> drawing = DrawingFont(word.FText, Parameters.FFont.ToQFont());
    ASSERT_TRUE(drawing);
    // QFontInfo tells the family actually matched, while the QFont itself would only repeat the
    // name asked for.
    const QString drawnBy = QFontInfo(*drawing).family();
    if (c.DrawnBy != nullptr) {
      EXPECT_EQ(drawnBy, QString::fromUtf8(c.DrawnBy));
    } else {
      EXPECT_FALSE(drawnBy.startsWith(QStringLiteral("AR PL")) ||
                   drawnBy.startsWith(QStringLiteral("WenQuanYi")))
          << drawnBy.toStdString();
    }
    EXPECT_TRUE(ExtractGlyphOutlines(word, Parameters));
    // A real glyph: several pieces, no single missing-glyph box.
    EXPECT_GE(word.FStrokes.Count(), c.MinStrokes);
  }
}

TEST(FontSubstitutions, WindowsFamiliesReachTheInstalledFonts) {
  InstallFontSubstitutions();
  InstallFontSubstitutions();  // a second call changes nothing
  const struct {
    const char* Family;
    const char* Installed;
  } cases[] = {
      {"宋体", "AR PL UMing CN"},    {"SimSun", "AR PL UMing CN"},
      {"黑体", "WenQuanYi Zen Hei"}, {"SimHei", "WenQuanYi Zen Hei"},
      {"楷体", "AR PL UKai CN"},     {"KaiTi", "AR PL UKai CN"},
      {"华文行楷", "AR PL UKai CN"}, {"STXingkai", "AR PL UKai CN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Family);
    const QString family = QString::fromUtf8(c.Family);
    // The substitution table is shared by the whole process, so an installation that appended on
    // every call would show up here as more than one entry.
    EXPECT_EQ(QFont::substitutes(family).size(), 1);
    EXPECT_EQ(QFontInfo(QFont(family)).family(), QString::fromUtf8(c.Installed));
  }
}

}  // namespace
}  // namespace lumidot
