// Locale numbers.
#include "window/locale_numbers.h"

#include <QLocale>
#include <cmath>

namespace lumidot {

bool ParseLocaleNumber(const QString& Text, double& Value) {
  QLocale Locale;
  Locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool Ok = false;
  const double Parsed = Locale.toDouble(Text.trimmed(), &Ok);
  // "inf" and "nan" convert, but no length can take them.
  if (!Ok || !std::isfinite(Parsed))
    return false;
  Value = Parsed;
  return true;
}

QString FormatLocaleNumber(double Value) {
  QLocale Locale;
  Locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return Locale.toString(Value, 'g', 15);
}

}  // namespace lumidot
