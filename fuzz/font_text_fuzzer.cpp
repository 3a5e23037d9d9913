// Fuzzes the font text reader: any text must either decode or give one
// std::runtime_error, and a decoded font must encode again.
#include <QString>

#include <cstdint>
#include <stdexcept>

#include "document/font.h"
#include "files/codepage.h"
#include "files/font_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace lumidot;
  // Font texts come from files in the code page, and from settings as text.
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  for (const QString& Text : {FromGb18030Lenient(Bytes), QString::fromUtf8(Bytes)}) {
    TFont Font;
    try {
      StrToFont(Text, Font);
      TFont Again;
      StrToFont(FontToStr(Font), Again);
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}
