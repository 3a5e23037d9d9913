// The font text: one line that holds a font, used by the settings and the
// project file. Nine upper-case hexadecimal fields with minimum widths
// (colour 8, height 8, size 4, pixels per inch 4, pitch 1, character set 2,
// style 1, name length 4), then the name. Lengths and positions count bytes
// of the GB18030 code page, so 宋体 takes 4.
#pragma once

#include <QString>

#include "document/font.h"

namespace lumidot {

inline constexpr const char* kFontTextTooShort = "字体文本太短，不是有效的字体格式";

// Negative values are written as 32-bit two's complement (eight digits), so
// a negative size widens its field and shifts everything after it.
QString FontToStr(const TFont& Font);

// Applies colour, height, size (which recomputes the height from Font's
// pixels per inch at that moment), pixels per inch, pitch, character set,
// style and name, in that order. The name is the length field's number of
// bytes from byte 33, fewer when the text ends sooner; anything after it is
// ignored. Throws kFontTextTooShort for a text of 32 bytes or
// fewer, and an error naming the field when a field is not hexadecimal; on
// either Font is left unchanged.
void StrToFont(const QString& Text, TFont& Font);

}  // namespace lumidot
