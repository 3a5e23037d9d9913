// The font text: the exact layout, round trips and refused texts.
#include "files/font_codec.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "files/codepage.h"

namespace lumidot {
namespace {

// A font made for Resolution pixels per inch.
TFont MakeFont(const QString& Name, int Size, int Style, int Resolution = 96) {
  TFont font;
  font.SetPixelsPerInch(Resolution);
  font.SetName(Name);
  font.SetSize(Size);
  font.SetStyle(Style);
  return font;
}

// A font that decodes at Resolution, as a new font on such a screen would.
TFont BlankFont(int Resolution = 96) {
  TFont font;
  font.SetPixelsPerInch(Resolution);
  font.SetName(QStringLiteral("Arial"));
  return font;
}

// Colour and height take eight hex digits each, size (002A is 42) and resolution (0060 is 96) four
// each, and four more digits close the fixed part. The 0004 after it is the name's length in
// bytes, not characters.
const QString kExampleText = QStringLiteral("00000000FFFFFFC8002A00600861") +
                             QStringLiteral("0004") + QStringLiteral("宋体");

TEST(FontCodecTest, ExampleFontGivesItsExactText) {
  const TFont font = MakeFont(QStringLiteral("宋体"), 42, kFontBold);
  // 42 points at 96 pixels per inch give -(42 * 96 / 72) = -56, which the text holds in 32-bit
  // two's complement as FFFFFFC8.
  ASSERT_EQ(font.Height(), -56);
  const QString text = FontToStr(font);
  EXPECT_EQ(text, kExampleText);
  EXPECT_EQ(ToGb18030(text).size(), 36);

  TFont decoded = BlankFont();
  StrToFont(text, decoded);
  EXPECT_EQ(decoded, font);
}

TEST(FontCodecTest, FontsRoundTrip) {
  TFont systemColour = MakeFont(QStringLiteral("Arial"), 9, 0);
  systemColour.SetColor(0x80000008);  // keeps its high bit
  systemColour.SetPitch(kPitchFixed);
  systemColour.SetCharset(0);
  TFont outsideGbk = MakeFont(QStringLiteral("\U00020000体"), 300,
                              kFontItalic | kFontUnderline | kFontStrikeOut, 120);
  outsideGbk.SetColor(0x00FF8040);
  const TFont fonts[] = {
      MakeFont(QStringLiteral("华文行楷"), 750, kFontBold),
      systemColour,
      outsideGbk,
      MakeFont(QStringLiteral("Times New Roman"), 1, 0, 72),
  };
  for (const TFont& font : fonts) {
    SCOPED_TRACE(font.Name().toStdString());
    // The target takes the font's own resolution because decoding works out the height from the
    // size there. At 96 instead of 120 the 300-point font would come back 400 high, not 500.
    TFont decoded = BlankFont(font.PixelsPerInch());
    StrToFont(FontToStr(font), decoded);
    EXPECT_EQ(decoded, font);
  }
  // The first character needs four bytes in GB18030 and the second two, hence the length 0006 for
  // a name of two characters.
  EXPECT_EQ(ToGb18030(outsideGbk.Name()).size(), 6);
  EXPECT_TRUE(FontToStr(outsideGbk).contains(QStringLiteral("0006\U00020000体")));
}

TEST(FontCodecTest, SizeDecidesTheHeightAtTheTargetsResolution) {
  TFont decoded = BlankFont(120);
  // The height of -56 in the text gives way to 42 * 120 / 72 = 70. The resolution then becomes the
  // text's 96 without rescaling that height.
  StrToFont(kExampleText, decoded);
  EXPECT_EQ(decoded.Height(), -70);  // 42 points at 120 pixels per inch
  EXPECT_EQ(decoded.PixelsPerInch(), 96);
}

TEST(FontCodecTest, NegativeSizeWidensItsFieldAndDoesNotComeBack) {
  TFont font = BlankFont();
  font.SetHeight(20);  // size -15
  const QString text = FontToStr(font);
  // Eight digits stand where the decoder expects four, so it takes FFFF as the size and FFF1 as
  // the resolution, and each later field is read four digits off.
  EXPECT_EQ(text.mid(16, 8), QStringLiteral("FFFFFFF1"));
  TFont decoded = BlankFont();
  StrToFont(text, decoded);
  EXPECT_NE(decoded, font);
}

TEST(FontCodecTest, NameIsCutToItsLengthAndMayEndEarly) {
  struct TCase {
    QString Text;
    QString Name;
  };
  const QString fields = QStringLiteral("00000000FFFFFFC8002A00600861");
  // The length is hexadecimal and only an upper limit: 0010 allows 16 bytes where four remain. A
  // cut at three bytes splits the second character, which decodes to U+FFFD.
  const TCase cases[] = {
      {fields + QStringLiteral("0002宋体"), QStringLiteral("宋")},
      {fields + QStringLiteral("0010宋体"), QStringLiteral("宋体")},
      {fields + QStringLiteral("0004宋体 trailing"), QStringLiteral("宋体")},
      {fields + QStringLiteral("0003宋体"), QStringLiteral("宋\uFFFD")},
      {fields + QStringLiteral("FFFFx"), QStringLiteral("x")},
      {fields.toLower() + QStringLiteral("0004宋体"), QStringLiteral("宋体")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    TFont decoded = BlankFont();
    StrToFont(c.Text, decoded);
    EXPECT_EQ(decoded.Name(), c.Name);
    EXPECT_EQ(decoded.Height(), -56);
  }
}

TEST(FontCodecTest, RefusedTextsLeaveTheFontAlone) {
  struct TCase {
    QString Text;
    // With a std::string on one side, EXPECT_EQ compares the characters of what(); two plain char
    // pointers would be compared by address.
    std::string Message;
  };
  // The second text has all 32 bytes of fields but no name, so at least one name byte is required.
  // In the last, four characters fill the eight-byte colour field.
  const TCase cases[] = {
      {QString(), "字体文本太短，不是有效的字体格式"},
      {QStringLiteral("00000000FFFFFFC8002A006008610004"), "字体文本太短，不是有效的字体格式"},
      // 30 characters but 32 bytes: lengths count code-page bytes.
      {QStringLiteral("00000000FFFFFFC8002A00600861宋体"), "字体文本太短，不是有效的字体格式"},
      {QStringLiteral("00000000FFFFFFZ8002A006008610004宋体"),
       "字体文本的高度字段“FFFFFFZ8”不是十六进制数"},
      {QStringLiteral("00000000FFFFFFC8002A00600861 004宋体"),
       "字体文本的名称长度字段“ 004”不是十六进制数"},
      {QStringLiteral("宋体宋体00FFFFFFC8002A006008610004宋体"),
       "字体文本的颜色字段“宋体宋体”不是十六进制数"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    TFont font = BlankFont();
    const TFont before = font;
    try {
      StrToFont(c.Text, font);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.Message);
    }
    // A bad name length is found behind valid colour and height fields, so nothing may be stored
    // in the font until the whole text has passed.
    EXPECT_EQ(font, before);
  }
}

}  // namespace
}  // namespace lumidot
