// The line sinks of the file writers.
#include "files/line_sink.h"

#include "files/codepage.h"
#include "files/number_format.h"

namespace lumidot {

void TLineList::AddAscii(std::string_view Line) {
  FLines << QString::fromLatin1(Line.data(), static_cast<qsizetype>(Line.size()));
}

void TLineList::Add(const QString& Line) {
  FLines << Line;
}

void TEncodedLines::AddAscii(std::string_view Line) {
  FBytes.append(Line);
  FBytes.append("\r\n");
}

void TEncodedLines::Add(const QString& Line) {
  bool Ascii = true;
  for (const QChar C : Line) {
    if (C.unicode() >= 0x80) {
      Ascii = false;
      break;
    }
  }
  const QByteArray Encoded = Ascii ? Line.toLatin1() : ToGb18030(Line);
  FBytes.append(Encoded.constData(), static_cast<std::size_t>(Encoded.size()));
  FBytes.append("\r\n");
}

QByteArray TEncodedLines::Take() {
  QByteArray Bytes(FBytes.data(), static_cast<qsizetype>(FBytes.size()));
  FBytes = std::string();
  return Bytes;
}

TAsciiLine& TAsciiLine::Real(double Value) {
  AppendReal(FText, Value);
  return *this;
}

}  // namespace lumidot
