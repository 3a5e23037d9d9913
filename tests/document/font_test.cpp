// The font value type: MulDiv rounding, size and height, defaults, QFont.
#include "document/font.h"

#include <gtest/gtest.h>
#include <QFont>

#include <climits>

namespace lumidot {
namespace {

// Checks the rounding division MulDiv and the font value built around it. The font keeps its
// height in pixels, and the size in points is read from it through the resolution, so a new
// resolution changes the size but not the height.
TEST(MulDivTest, RoundsHalvesAwayFromZeroAndFailsWithMinusOne) {
  struct TCase {
    int A, B, C, Expected;
  };
  // The product may exceed int as long as the quotient fits. A zero divisor or a quotient out of
  // range gives -1, which is also a valid result, as 2 * 1 / -3 shows.
  const TCase cases[] = {
      {42, 96, 72, 56},
      {-56, 72, 96, -42},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {3, 1, 2, 2},
      {1, -3, 2, -2},
      {1, 1, 3, 0},
      {2, 1, -3, -1},
      {5, 7, 0, -1},
      {INT_MAX, 2, 1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, 1, 1, INT_MIN},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A << " * " << c.B << " / " << c.C);
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected);
  }
}

TEST(FontTest, SetSizeReadsBackAtCommonResolutions) {
  TFont font;
  for (int ppi : {72, 96, 120, 144, 192, 300, 600}) {
    font.SetPixelsPerInch(ppi);
    for (int size = -2000; size <= 2000; ++size) {
      font.SetSize(size);
      // Stops at the first mismatch instead of reporting up to 28007.
      ASSERT_EQ(font.Size(), size) << "at " << ppi << " pixels per inch";
    }
  }
}

TEST(FontTest, HeightAndSizeFollowEachOther) {
  TFont font;
  font.SetPixelsPerInch(96);
  font.SetSize(42);
  // -42 * 96 / 72 = -56.
  EXPECT_EQ(font.Height(), -56);
  font.SetHeight(20);  // a cell height reads as a negative size
  EXPECT_EQ(font.Size(), -15);
  font.SetHeight(-56);
  font.SetPixelsPerInch(120);  // rescales nothing
  EXPECT_EQ(font.Height(), -56);
  // 56 * 72 / 120 = 33.6, rounded to 34.
  EXPECT_EQ(font.Size(), 34);
  font.SetPixelsPerInch(0);  // a broken resolution reads without faulting
  EXPECT_EQ(font.Size(), 1);
}

TEST(FontTest, NewFontIsTheChineseDesktopDefault) {
  const TFont font;
  EXPECT_EQ(font.Name(), QStringLiteral("宋体"));
  EXPECT_EQ(font.PixelsPerInch(), ScreenPixelsPerInch());
  EXPECT_EQ(font.Size(), 9);
  EXPECT_EQ(font.Charset(), kGb2312Charset);
  EXPECT_EQ(font.Pitch(), kPitchDefault);
  EXPECT_EQ(font.Style(), 0);
  EXPECT_EQ(font.Color(), 0u);
}

TEST(FontTest, EmptyNameKeepsTheFace) {
  TFont font;
  font.SetName(QString());
  EXPECT_EQ(font.Name(), QStringLiteral("宋体"));
}

TEST(FontTest, ToQFontCarriesFaceSizeAndStyle) {
  TFont font;
  font.SetName(QStringLiteral("DejaVu Sans"));
  font.SetStyle(kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut);
  // Either sign of the height must give the same pixel size.
  for (int height : {-56, 56}) {
    font.SetHeight(height);
    const QFont qfont = font.ToQFont();
    EXPECT_EQ(qfont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(qfont.pixelSize(), 56);
    EXPECT_TRUE(qfont.bold());
    EXPECT_TRUE(qfont.italic());
    EXPECT_TRUE(qfont.underline());
    EXPECT_TRUE(qfont.strikeOut());
  }
  font.SetStyle(0);
  // INT_MIN has no positive counterpart in int, so plain negation would overflow.
  font.SetHeight(INT_MIN);  // garbage from a file must still convert
  EXPECT_FALSE(font.ToQFont().bold());
  EXPECT_GT(font.ToQFont().pixelSize(), 0);
}

}  // namespace
}  // namespace lumidot
