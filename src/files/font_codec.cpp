// Font text encoding and decoding.
#include "files/font_codec.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "files/codepage.h"

namespace lumidot {
namespace {

struct TField {
  const char* Name;
  int Start;  // 0-based byte offset
  int Length;
};

// Positions of the fixed fields; the name starts at byte 32 (0-based).
constexpr TField kFields[] = {
    {"颜色", 0, 8},  {"高度", 8, 8},    {"字号", 16, 4}, {"每英寸像素", 20, 4},
    {"间距", 24, 1}, {"字符集", 25, 2}, {"样式", 27, 1}, {"名称长度", 28, 4},
};
constexpr int kNameStart = 32;

int HexDigit(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  return -1;
}

// At most eight digits, so the value fits 32 bits; read as two's
// complement like the writer wrote it.
std::int32_t ParseField(const QByteArray& Bytes, const TField& Field) {
  std::uint32_t value = 0;
  for (int i = 0; i < Field.Length; ++i) {
    const int digit = HexDigit(Bytes[Field.Start + i]);
    if (digit < 0) {
      const QString raw = FromGb18030Lenient(Bytes.mid(Field.Start, Field.Length));
      throw std::runtime_error(QStringLiteral("字体文本的%1字段“%2”不是十六进制数")
                                   .arg(QString::fromUtf8(Field.Name), raw)
                                   .toStdString());
    }
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

QString FontToStr(const TFont& Font) {
  const QByteArray name = ToGb18030(Font.Name());
  char fields[80];
  std::snprintf(fields, sizeof fields, "%.8X%.8X%.4X%.4X%.1X%.2X%.1X%.4X",
                static_cast<unsigned>(Font.Color()), static_cast<unsigned>(Font.Height()),
                static_cast<unsigned>(Font.Size()), static_cast<unsigned>(Font.PixelsPerInch()),
                static_cast<unsigned>(Font.Pitch()), static_cast<unsigned>(Font.Charset()),
                static_cast<unsigned>(Font.Style()), static_cast<unsigned>(name.size()));
  return QString::fromLatin1(fields) + Font.Name();
}

void StrToFont(const QString& Text, TFont& Font) {
  const QByteArray bytes = ToGb18030(Text);
  if (bytes.size() <= kNameStart)
    throw std::runtime_error(kFontTextTooShort);
  std::int32_t values[std::size(kFields)];
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    values[i] = ParseField(bytes, kFields[i]);
  // A name cut inside a character keeps what it can; the rest shows as U+FFFD.
  const QString name = FromGb18030Lenient(bytes.mid(kNameStart, values[7]));

  Font.SetColor(static_cast<TColor>(values[0]));
  Font.SetHeight(values[1]);
  Font.SetSize(values[2]);
  Font.SetPixelsPerInch(values[3]);
  Font.SetPitch(values[4]);
  Font.SetCharset(values[5]);
  Font.SetStyle(values[6]);
  Font.SetName(name);
}

}  // namespace lumidot
