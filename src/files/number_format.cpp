// The general number format and the strict number readers.
#include "files/number_format.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace lumidot {

namespace {

constexpr int kSignificantDigits = 15;

bool IsDigit(QChar C) {
  return C >= QLatin1Char('0') && C <= QLatin1Char('9');
}

}  // namespace

void AppendReal(std::string& Out, double Value) {
  if (std::isnan(Value)) {
    Out.append("NAN");
    return;
  }
  if (std::isinf(Value)) {
    Out.append(Value < 0 ? "-INF" : "INF");
    return;
  }
  if (Value == 0) {
    Out.push_back('0');  // negative zero too
    return;
  }
  char Buffer[40];
  // The general format at 15 digits is this format wherever it writes no
  // exponent (from 0.0001 below 1E15): the same digits, correctly rounded,
  // trailing zeros dropped, a point whatever the C library's locale.
  const auto General = std::to_chars(Buffer, Buffer + sizeof Buffer, Value,
                                     std::chars_format::general, kSignificantDigits);
  const std::string_view GeneralText(Buffer, static_cast<std::size_t>(General.ptr - Buffer));
  if (GeneralText.find('e') == std::string_view::npos) {
    Out.append(GeneralText);
    return;
  }
  // "-d.dddddddddddddde+XXX": 15 significant digits, correctly rounded.
  const auto Written = std::to_chars(Buffer, Buffer + sizeof Buffer, Value,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view Text(Buffer, static_cast<std::size_t>(Written.ptr - Buffer));
  const bool Negative = Text[0] == '-';
  const std::size_t EPos = Text.find('e');
  char Digits[kSignificantDigits];
  int Count = 0;
  for (std::size_t i = Negative ? 1 : 0; i < EPos; ++i) {
    if (Text[i] != '.') {
      Digits[Count++] = Text[i];
    }
  }
  while (Count > 1 && Digits[Count - 1] == '0') {
    --Count;
  }
  const std::string_view Kept(Digits, static_cast<std::size_t>(Count));
  // Value = 0.DIGITS x 10^Exponent, the exponent the fixed/scientific rule
  // is stated in: fixed from 0.1E-3 (0.0001) to 0.999E15 (15 integer digits).
  int Exponent = 0;
  const char* ExponentText = Text.data() + EPos + 1;
  if (*ExponentText == '+') {
    ++ExponentText;  // from_chars takes no plus sign
  }
  std::from_chars(ExponentText, Text.data() + Text.size(), Exponent);
  ++Exponent;
  if (Negative) {
    Out.push_back('-');
  }
  if (Exponent >= -3 && Exponent <= kSignificantDigits) {
    if (Exponent <= 0) {
      Out.append("0.");
      Out.append(static_cast<std::size_t>(-Exponent), '0');
      Out.append(Kept);
    } else if (Exponent >= Count) {
      Out.append(Kept);
      Out.append(static_cast<std::size_t>(Exponent - Count), '0');
    } else {
      Out.append(Kept.substr(0, static_cast<std::size_t>(Exponent)));
      Out.push_back('.');
      Out.append(Kept.substr(static_cast<std::size_t>(Exponent)));
    }
  } else {
    Out.push_back(Kept[0]);
    if (Count > 1) {
      Out.push_back('.');
      Out.append(Kept.substr(1));
    }
    Out.push_back('E');
    char ExponentBuffer[8];
    const auto End =
        std::to_chars(ExponentBuffer, ExponentBuffer + sizeof ExponentBuffer, Exponent - 1);
    Out.append(ExponentBuffer, End.ptr);
  }
}

QString FormatReal(double Value) {
  std::string Out;
  AppendReal(Out, Value);
  return QString::fromLatin1(Out.data(), static_cast<qsizetype>(Out.size()));
}

namespace {

// The readers below work on QString characters and on plain bytes alike: a
// byte from 0x80 up, like any character outside ASCII, matches nothing of
// the grammar.
char32_t CodeOf(QChar C) {
  return C.unicode();
}
char32_t CodeOf(char C) {
  return static_cast<unsigned char>(C);
}

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;

template <typename TChar>
std::optional<double> ParseRealIn(const TChar* Text, std::size_t Size) {
  std::size_t Begin = 0;
  std::size_t End = Size;
  while (Begin < End && CodeOf(Text[Begin]) == U' ') {
    ++Begin;
  }
  while (End > Begin && CodeOf(Text[End - 1]) == U' ') {
    --End;
  }
  // Check the whole grammar first and build a plain ASCII copy with a point.
  // The copy is never longer than the text: a number of usual length is
  // built on the stack. On the way, the digits as an integer and the power
  // of ten that scales it, while they stay exact.
  constexpr std::size_t kStackChars = 64;
  char Stack[kStackChars];
  std::string Heap;
  char* Plain = Stack;
  if (End - Begin > kStackChars) {
    Heap.resize(End - Begin);
    Plain = Heap.data();
  }
  char* Out = Plain;
  std::size_t i = Begin;
  bool Negative = false;
  if (i < End && (CodeOf(Text[i]) == U'-' || CodeOf(Text[i]) == U'+')) {
    if (CodeOf(Text[i]) == U'-') {
      *Out++ = '-';
      Negative = true;
    }
    ++i;
  }
  int MantissaDigits = 0;
  bool Separator = false;
  std::uint64_t Mantissa = 0;
  bool MantissaExact = true;  // Mantissa holds every digit and is at most 2^53
  int FractionDigits = 0;
  for (; i < End; ++i) {
    const char32_t C = CodeOf(Text[i]);
    if (IsDigit(Text[i])) {
      *Out++ = static_cast<char>(C);
      ++MantissaDigits;
      const auto Digit = static_cast<std::uint64_t>(C - U'0');
      if (MantissaExact && Mantissa <= (kMaxExactInteger - Digit) / 10) {
        Mantissa = Mantissa * 10 + Digit;
        FractionDigits += Separator ? 1 : 0;
      } else {
        MantissaExact = false;
      }
    } else if ((C == U'.' || C == U',') && !Separator) {
      *Out++ = '.';
      Separator = true;
    } else {
      break;
    }
  }
  if (MantissaDigits == 0) {
    return std::nullopt;
  }
  int Exponent = 0;  // stops growing once far outside the exact powers
  if (i < End && (CodeOf(Text[i]) == U'E' || CodeOf(Text[i]) == U'e')) {
    *Out++ = 'e';
    ++i;
    bool NegativeExponent = false;
    if (i < End && (CodeOf(Text[i]) == U'-' || CodeOf(Text[i]) == U'+')) {
      if (CodeOf(Text[i]) == U'-') {
        *Out++ = '-';
        NegativeExponent = true;
      }
      ++i;
    }
    int ExponentDigits = 0;
    for (; i < End && IsDigit(Text[i]); ++i) {
      *Out++ = static_cast<char>(CodeOf(Text[i]));
      ++ExponentDigits;
      if (Exponent < 100000) {
        Exponent = Exponent * 10 + static_cast<int>(CodeOf(Text[i]) - U'0');
      }
    }
    if (ExponentDigits == 0) {
      return std::nullopt;
    }
    Exponent = NegativeExponent ? -Exponent : Exponent;
  }
  if (i != End) {
    return std::nullopt;
  }
  // An integer of at most 53 bits times or over an exact power of ten is
  // one rounding of exact values: the correctly rounded result from_chars
  // gives, found without it (every lamp and vertex of a file takes this way).
  const int Power = Exponent - FractionDigits;
  if (MantissaExact && Power >= -kMaxExactPower && Power <= kMaxExactPower) {
    double Value = static_cast<double>(Mantissa);
    Value = Power < 0 ? Value / kExactPowers[-Power] : Value * kExactPowers[Power];
    return Negative ? -Value : Value;
  }
  double Value = 0;
  const auto [Ptr, Error] = std::from_chars(Plain, Out, Value);
  if (Error != std::errc() || Ptr != Out || !std::isfinite(Value)) {
    return std::nullopt;
  }
  return Value;
}

template <typename TChar>
std::optional<std::int64_t> ParseIntegerIn(const TChar* Text, std::size_t Size, std::int64_t Min,
                                           std::int64_t Max) {
  std::size_t i = 0;
  while (i < Size && CodeOf(Text[i]) == U' ') {
    ++i;
  }
  bool Negative = false;
  if (i < Size && (CodeOf(Text[i]) == U'-' || CodeOf(Text[i]) == U'+')) {
    Negative = CodeOf(Text[i]) == U'-';
    ++i;
  }
  if (i == Size) {
    return std::nullopt;
  }
  // Magnitudes are bounded by Max or -Min, so a long run of digits stops
  // as soon as it leaves the range instead of overflowing.
  std::uint64_t Limit = 0;
  if (Negative) {
    Limit = Min >= 0 ? 0 : static_cast<std::uint64_t>(-(Min + 1)) + 1;
  } else {
    Limit = Max < 0 ? 0 : static_cast<std::uint64_t>(Max);
  }
  std::uint64_t Magnitude = 0;
  for (; i < Size; ++i) {
    if (!IsDigit(Text[i])) {
      return std::nullopt;
    }
    const auto Digit = static_cast<std::uint64_t>(CodeOf(Text[i]) - U'0');
    if (Magnitude > Limit / 10 || (Magnitude == Limit / 10 && Digit > Limit % 10)) {
      return std::nullopt;
    }
    Magnitude = Magnitude * 10 + Digit;
  }
  const std::int64_t Value = !Negative        ? static_cast<std::int64_t>(Magnitude)
                             : Magnitude == 0 ? 0
                                              : -static_cast<std::int64_t>(Magnitude - 1) - 1;
  if (Value < Min || Value > Max) {
    return std::nullopt;
  }
  return Value;
}

}  // namespace

std::optional<double> ParseReal(const QString& Text) {
  return ParseRealIn(Text.constData(), static_cast<std::size_t>(Text.size()));
}

std::optional<double> ParseRealBytes(std::string_view Text) {
  return ParseRealIn(Text.data(), Text.size());
}

std::optional<std::int64_t> ParseInteger(const QString& Text, std::int64_t Min, std::int64_t Max) {
  return ParseIntegerIn(Text.constData(), static_cast<std::size_t>(Text.size()), Min, Max);
}

std::optional<std::int64_t> ParseIntegerBytes(std::string_view Text, std::int64_t Min,
                                              std::int64_t Max) {
  return ParseIntegerIn(Text.data(), Text.size(), Min, Max);
}

}  // namespace lumidot
