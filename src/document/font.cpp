// The font value type and its size/height arithmetic.
#include "document/font.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace lumidot {

int MulDiv(int A, int B, int C) {
  if (C == 0)
    return -1;
  const std::int64_t product = static_cast<std::int64_t>(A) * B;
  const std::int64_t divisor = C;
  std::int64_t quotient = product / divisor;
  const std::int64_t remainder = product % divisor;
  // Half away from zero: compare twice the remainder with the divisor, both
  // as magnitudes (|remainder| < |divisor| <= 2^31, so no overflow).
  if (2 * std::llabs(remainder) >= std::llabs(divisor)) {
    quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
  }
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) {
    return -1;
  }
  return static_cast<int>(quotient);
}

int ScreenPixelsPerInch() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return 96;
  const int dpi = qRound(screen->logicalDotsPerInch());
  return dpi > 0 ? dpi : 96;
}

// A new font is what the platform hands out on a Chinese desktop, where our
// users are: 宋体 at 9 points, the GB2312 character set. Its colour there is
// the window-text system colour; we have no system palette, so it is the
// black that colour shows in the standard scheme.
TFont::TFont() : FPixelsPerInch(ScreenPixelsPerInch()), FName(QStringLiteral("宋体")) {
  SetSize(9);
}

int TFont::Size() const {
  return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int Value) {
  FHeight = -MulDiv(Value, FPixelsPerInch, 72);
}

void TFont::SetBold(bool Value) {
  FStyle = Value ? (FStyle | kFontBold) : (FStyle & ~kFontBold);
}

void TFont::SetName(const QString& Value) {
  if (!Value.isEmpty())
    FName = Value;
}

QFont TFont::ToQFont() const {
  QFont font(FName);
  // |Height| of INT_MIN does not fit; such a font is garbage anyway.
  const long long pixels = std::llabs(static_cast<long long>(FHeight));
  if (pixels > 0)
    font.setPixelSize(static_cast<int>(std::min<long long>(pixels, 0x7FFFFF)));
  font.setBold(Bold());
  font.setItalic(Italic());
  font.setUnderline(Underline());
  font.setStrikeOut(StrikeOut());
  return font;
}

}  // namespace lumidot
