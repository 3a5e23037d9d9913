// Numbers typed by the user and numbers shown to the user, in the locale's
// way of writing them (its decimal separator, no thousands separators).
#pragma once

#include <QString>

namespace lumidot {

// True and Value set when Text, blanks around it aside, is one finite number
// in the default locale's notation; a thousands separator makes it no number.
bool ParseLocaleNumber(const QString& Text, double& Value);

// The general format with up to 15 significant digits: 12, 26.5, 1e+20.
QString FormatLocaleNumber(double Value);

}  // namespace lumidot
