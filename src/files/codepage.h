// Text in the GB18030 code page, the double-byte code page of our files and
// font texts: identical to GBK for every GBK character, and able to encode
// every other character too (in four bytes).
#pragma once

#include <QByteArray>
#include <QString>

namespace lumidot {

// Every character encodes; an unpaired surrogate becomes "?".
QByteArray ToGb18030(const QString& Text);

// Throws std::runtime_error naming the byte offset when Bytes is not valid
// GB18030 (a stray byte or a sequence cut short at the end).
QString FromGb18030(const QByteArray& Bytes);

// Never fails: each invalid byte, and a sequence cut short at the end,
// becomes U+FFFD.
QString FromGb18030Lenient(const QByteArray& Bytes);

}  // namespace lumidot
