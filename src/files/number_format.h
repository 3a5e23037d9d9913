// Numbers as the project file and the script write and read them: reals in
// the general number format (at most 15 significant digits), integers in
// plain decimal, and strict readers that refuse anything else.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumidot {

// The shortest text of Value rounded to 15 significant digits, without
// trailing zeros: fixed notation from 0.0001 up to 15 integer digits (38,
// -12.5, 0.0001), scientific otherwise with a capital E, a sign only for
// negative exponents and no leading zeros (1E-5, 1.5E20). Always a point as
// the decimal separator, so a file reads the same under every locale.
// Negative zero gives "0"; non-finite values give "NAN", "INF" and "-INF",
// which no reader accepts.
QString FormatReal(double Value);
// FormatReal's text appended to Out, for writers that build ASCII lines.
void AppendReal(std::string& Out, double Value);

// A finite real: optional blanks, an optional sign, digits with at most one
// decimal separator (point or comma: files written under a comma locale
// still open), at least one digit, an optional exponent "E"/"e" with an
// optional sign and digits, optional blanks. Nothing else; no value outside
// the range of a double.
std::optional<double> ParseReal(const QString& Text);

// A decimal integer in [Min, Max]: leading blanks, an optional sign, digits,
// nothing after them.
std::optional<std::int64_t> ParseInteger(const QString& Text, std::int64_t Min, std::int64_t Max);

// The same two readers over the bytes of a line as read from a file, with
// no text made of them: every byte from 0x80 up is refused, as a character
// outside ASCII is above.
std::optional<double> ParseRealBytes(std::string_view Text);
std::optional<std::int64_t> ParseIntegerBytes(std::string_view Text, std::int64_t Min,
                                              std::int64_t Max);

}  // namespace lumidot
