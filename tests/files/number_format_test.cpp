// The general number format and the strict number readers.
#include "files/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace lumidot {
namespace {

// Values are rounded to 15 significant digits and lose trailing zeros. Fixed notation runs from
// 0.0001 to below 1E15, and the choice follows the rounding: 999999999999999.9 has 15 integer
// digits but becomes 1E15. Negative zero loses its sign.
TEST(FormatReal, FixedAndScientificCases) {
  const struct {
    double Value;
    const char* Text;
  } Cases[] = {
      {38, "38"},
      {-12.5, "-12.5"},
      {0, "0"},
      {-0.0, "0"},
      {1000, "1000"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1E-5"},
      {0.000099, "9.9E-5"},
      {1.5e20, "1.5E20"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},  // rounds to 16 integer digits
      {-2.5e-10, "-2.5E-10"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {1e100, "1E100"},
      {123.456, "123.456"},
      {0.1 + 0.2, "0.3"},
      {5e-324, "4.94065645841247E-324"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(FormatReal(Case.Value), QString::fromLatin1(Case.Text));
  }
  EXPECT_EQ(FormatReal(std::nan("")), "NAN");
  EXPECT_EQ(FormatReal(-HUGE_VAL), "-INF");
}

// The number itself may change: 1/7 is written as 0.142857142857143, which reads back as a
// slightly different double. The text stays the same because a double can carry any 15 significant
// digits in this range.
TEST(FormatReal, FifteenDigitTextReadsBackToTheSameText) {
  for (double Value : {1.0 / 7, -1234.5678901234567, 3.14159265358979e-7, 6.02214076e23}) {
    const QString Text = FormatReal(Value);
    const auto Back = ParseReal(Text);
    ASSERT_TRUE(Back.has_value()) << Text.toStdString();
    EXPECT_EQ(FormatReal(*Back), Text);
  }
}

// Blanks are allowed on both sides, and digits may be absent on one side of the separator, but not
// on both.
TEST(ParseReal, AcceptsPointOrCommaAndTheFormatsWritten) {
  const struct {
    const char* Text;
    double Value;
  } Cases[] = {{"38", 38},          {"-12.5", -12.5}, {"-12,5", -12.5}, {"1E-5", 1e-5},
               {"1.5E20", 1.5e20},  {"1e3", 1000},    {"+7", 7},        {"  20  ", 20},
               {".5", 0.5},         {"5.", 5},        {"0", 0},         {"1E+2", 100},
               {"-0.0001", -0.0001}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const auto Value = ParseReal(QString::fromLatin1(Case.Text));
    ASSERT_TRUE(Value.has_value());
    EXPECT_DOUBLE_EQ(*Value, Case.Value);
  }
}

// Overflow and underflow are refused instead of giving infinity or zero, as 1e400 and 1e-400 show.
// NAN and INF, which FormatReal writes, do not read back, and a tab does not count as a blank.
TEST(ParseReal, RefusesEverythingElse) {
  for (const char* Text : {"",      " ",      "-",   ".",    "1.2.3", "1,2.3",      "abc",
                           "1e",    "1E+",    "12a", "0x10", "NAN",   "INF",        "-INF",
                           "1e400", "1e-400", "1 2", "--1",  "1_000", "End Circle", "\t1"}) {
    SCOPED_TRACE(Text);
    EXPECT_FALSE(ParseReal(QString::fromLatin1(Text)).has_value());
  }
  EXPECT_FALSE(ParseReal(QStringLiteral("１２")).has_value());  // full-width digits
}

TEST(ParseInteger, DecimalWithLeadingBlanksInRange) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(ParseInteger(" 5", kMin, kMax), 5);
  EXPECT_EQ(ParseInteger("   -17", kMin, kMax), -17);
  EXPECT_EQ(ParseInteger("0", kMin, kMax), 0);
  EXPECT_EQ(ParseInteger("-2147483648", kMin, kMax), kMin);
  EXPECT_EQ(ParseInteger("2147483647", kMin, kMax), kMax);
  // Leading zeros must not count towards overflow, so a limit on the number of digits would
  // wrongly refuse this 42.
  EXPECT_EQ(ParseInteger("000000000000000000000000042", kMin, kMax), 42);
  EXPECT_EQ(ParseInteger("255", 0, 255), 255);
  EXPECT_EQ(ParseInteger("-0", 0, 255), 0);
  // Unlike ParseReal, the integer reader refuses a trailing blank. The two values just past the
  // 32-bit limits fail by range, the 26-digit one even though it overflows 64 bits as well.
  for (const char* Text : {"", " ", "-", "5 ", "2147483648", "-2147483649", "1.0", "0x1F", "$1F",
                           "99999999999999999999999999", "+-1"}) {
    SCOPED_TRACE(Text);
    EXPECT_FALSE(ParseInteger(QString::fromLatin1(Text), kMin, kMax).has_value());
  }
  EXPECT_FALSE(ParseInteger("256", 0, 255).has_value());
  EXPECT_FALSE(ParseInteger("-1", 0, 255).has_value());
  // The magnitude 9223372036854775808 is one more than the largest int64, so reading it as a
  // positive number and negating afterwards would overflow.
  EXPECT_EQ(ParseInteger("-9223372036854775808", std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max()),
            std::numeric_limits<std::int64_t>::min());
}

// The byte readers take the same grammar as the text readers, and a byte
// outside ASCII is refused as a character outside ASCII is.
TEST(ParseRealBytes, AgreesWithTheTextReader) {
  // The value is 15 behind 102 decimal places, or 1.5e-101. Its 104 characters check that length
  // alone neither cuts a number short nor gets it refused.
  const std::string Long = "0." + std::string(100, '0') + "15";  // longer than any usual number
  const std::string LongComma = "-1," + std::string(100, '5') + "E-3";
  const char* const Short[] = {
      "38",  "-12,5", " +7.5E+2 ",       ".5", "5.",  "-0",  "1e-400", "1e400",
      "",    " ",     "1.2.3",           "1e", "--1", "\t1", "1 2",    "0x10",
      "INF", "1\x80", "\xA3\xB1\xA3\xB2"};
  std::vector<std::string> Texts(std::begin(Short), std::end(Short));
  Texts.insert(Texts.end(), {Long, LongComma, Long + "x"});
  for (const std::string& Text : Texts) {
    SCOPED_TRACE(Text);
    const auto FromBytes = ParseRealBytes(Text);
    // Latin-1 turns each byte into one character with the same code, so bytes from 0x80 up reach
    // the text reader as characters outside ASCII.
    const auto FromText = ParseReal(QString::fromLatin1(Text.data(), Text.size()));
    ASSERT_EQ(FromBytes.has_value(), FromText.has_value());
    if (FromBytes) {
      // Zero and negative zero compare equal, so the sign needs its own check for "-0".
      EXPECT_EQ(std::signbit(*FromBytes), std::signbit(*FromText));
      EXPECT_EQ(*FromBytes, *FromText);
    }
  }
  EXPECT_DOUBLE_EQ(ParseRealBytes(Long).value(), 1.5e-101);
  EXPECT_DOUBLE_EQ(ParseRealBytes(LongComma).value(), -1.5555555555555555e-3);
}

// The readers compute short numbers themselves; every result must be the
// correctly rounded one that from_chars gives, bit for bit.
TEST(ParseRealBytes, SameBitsAsFromChars) {
  // The fixed seed makes a failing case come up again when the same build is rerun.
  std::mt19937_64 Random(20261215);
  // The text must be one that from_chars takes whole: no plus sign in front, no blanks, no comma,
  // and a result within range. A failed ASSERT leaves only this lambda, so the loops go on to
  // their next text.
  auto Check = [](const std::string& Text) {
    double Expected = 0;
    const auto [Ptr, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Expected);
    ASSERT_TRUE(Error == std::errc() && Ptr == Text.data() + Text.size()) << Text;
    const auto Value = ParseRealBytes(Text);
    ASSERT_TRUE(Value.has_value()) << Text;
    // Comparing bits catches an error in the last place and also tells -0 from 0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*Value), std::bit_cast<std::uint64_t>(Expected)) << Text;
  };
  for (int Case = 0; Case < 20000; ++Case) {
    // Digit strings of every length around 2^53, the point anywhere, an
    // exponent around the exact powers of ten.
    std::string Text = Random() % 2 ? "-" : "";
    const int Digits = 1 + static_cast<int>(Random() % 20);
    // Point runs from 0 to Digits + 1, and the last two values put no point in the text. With
    // three digits, 0 gives ".456", 1 gives "4.56", and 3 or 4 give "456".
    const int Point = static_cast<int>(Random() % (Digits + 2));
    for (int D = 0; D < Digits; ++D) {
      if (D == Point) {
        Text += '.';
      }
      Text += static_cast<char>('0' + Random() % 10);
    }
    if (Random() % 2) {
      // The cast comes before the subtraction because an unsigned remainder below 30 would wrap
      // around. Exponents run from -30 to 30, which keeps even 20-digit strings far from overflow
      // and underflow.
      Text += 'e' + std::to_string(static_cast<int>(Random() % 61) - 30);
    }
    Check(Text);
    // Values as the files hold them: 15 significant digits.
    const double Real = std::ldexp(static_cast<double>(Random() % 1000000007), -20) *
                        (Random() % 2 ? 1 : -1) * std::pow(10.0, static_cast<int>(Random() % 9));
    char Buffer[40];
    const auto Written =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Real, std::chars_format::general, 15);
    // to_chars writes no terminating zero, so the string must end at the returned pointer.
    Check(std::string(Buffer, Written.ptr));
  }
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must round to the even one,
  // 2^53. 1e22 is the largest power of ten a double holds exactly, while 1e23 needs rounding. The
  // 18-digit mantissa exceeds 2^53, so converting it first and then scaling could round twice.
  for (const char* Text : {"9007199254740992", "9007199254740993", "-0", "-0.0e5",
                           "123456789012345678e-22", "1e22", "1e23", "4.9e-324", "0.1"}) {
    Check(Text);
  }
}

TEST(ParseIntegerBytes, AgreesWithTheTextReader) {
  for (const char* Text : {" 5", "-0", "255", "256", "-1", "", "5 ", "+-1", "1\xB5"}) {
    SCOPED_TRACE(Text);
    // Comparing the optionals directly covers both outcomes: two refusals are equal, and a refusal
    // never equals a value.
    EXPECT_EQ(ParseIntegerBytes(Text, 0, 255), ParseInteger(QString::fromLatin1(Text), 0, 255));
  }
}

}  // namespace
}  // namespace lumidot
