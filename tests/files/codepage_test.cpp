// GB18030 conversions: GBK bytes for GBK characters, four bytes beyond.
#include "files/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lumidot {
namespace {

TEST(CodepageTest, EncodesAndDecodesBack) {
  struct TCase {
    QString Text;
    QByteArray Bytes;
  };
  // The cases cover empty text, plain ASCII, two-byte characters and U+20000, which is a surrogate
  // pair in the QString but four bytes when encoded.
  const TCase cases[] = {
      {QString(), QByteArray()},
      {QStringLiteral("Arial 9"), QByteArrayLiteral("Arial 9")},
      {QStringLiteral("宋体"), QByteArrayLiteral("\xCB\xCE\xCC\xE5")},
      {QStringLiteral("您"), QByteArrayLiteral("\xC4\xFA")},
      {QStringLiteral("\U00020000"), QByteArrayLiteral("\x95\x32\x82\x36")},
      {QStringLiteral("€"), QByteArrayLiteral("\xA2\xE3")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(ToGb18030(c.Text), c.Bytes);
    EXPECT_EQ(FromGb18030(c.Bytes), c.Text);
    EXPECT_EQ(FromGb18030Lenient(c.Bytes), c.Text);
  }
}

TEST(CodepageTest, InvalidBytesAreRefusedOrReplaced) {
  struct TCase {
    QByteArray Bytes;
    std::string Message;
    QString Lenient;
  };
  // Positions count from 1 and name the first byte of the bad sequence: a lead byte cut off after
  // two good ones is byte 3. In the last case only the 0x81 is replaced, and the 0x30 after it
  // survives as the digit 0.
  const TCase cases[] = {
      {QByteArrayLiteral("ab\xFF"), "Invalid GB18030 text at byte 3", QStringLiteral("ab\uFFFD")},
      {QByteArrayLiteral("\xCB\xCE\xCC"), "Invalid GB18030 text at byte 3",
       QStringLiteral("宋\uFFFD")},
      {QByteArrayLiteral("\x81\x30"), "Invalid GB18030 text at byte 1", QStringLiteral("\uFFFD0")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    try {
      FromGb18030(c.Bytes);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.Message);
    }
    // The lenient decoder gets the same bytes and must not throw.
    EXPECT_EQ(FromGb18030Lenient(c.Bytes), c.Lenient);
  }
}

TEST(CodepageTest, UnpairedSurrogateEncodesAsQuestionMark) {
  // The high surrogate is built from its code because a string literal cannot name one alone. The
  // letter after it must come through intact, not be taken for its other half.
  const QString text = QString(QChar(0xD800)) + QLatin1Char('a');
  EXPECT_EQ(FromGb18030(ToGb18030(text)), QStringLiteral("?a"));
}

}  // namespace
}  // namespace lumidot
