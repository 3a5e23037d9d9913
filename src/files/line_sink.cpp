// The line sinks of the file writers.
#include "files/line_sink.h"

#include "files/codepage.h"
#include "files/number_format.h"

#include <utility>

namespace lumidot {

void TLineList::AddAscii(std::string_view Line) {
  FLines << QString::fromLatin1(Line.data(), static_cast<qsizetype>(Line.size()));
}

void TLineList::Add(const QString& Line) {
  FLines << Line;
}

void TEncodedLines::AddAscii(std::string_view Line) {
  FBytes.append(Line.data(), static_cast<qsizetype>(Line.size()));
  FBytes.append("\r\n", 2);
}

void TEncodedLines::Add(const QString& Line) {
  bool Ascii = true;
  for (const QChar C : Line) {
    if (C.unicode() >= 0x80) {
      Ascii = false;
      break;
    }
  }
  FBytes.append(Ascii ? Line.toLatin1() : ToGb18030(Line));
  FBytes.append("\r\n", 2);
}

QByteArray TEncodedLines::Take() {
  return std::exchange(FBytes, QByteArray());
}

TAsciiLine& TAsciiLine::Real(double Value) {
  AppendReal(FText, Value);
  return *this;
}

}  // namespace lumidot
