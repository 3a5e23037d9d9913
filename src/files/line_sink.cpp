// The line sinks of the file writers.
#include "files/line_sink.h"

#include "files/codepage.h"
#include "files/number_format.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace lumidot {

void TLineList::AddAscii(std::string_view Line) {
  FLines << QString::fromLatin1(Line.data(), static_cast<qsizetype>(Line.size()));
}

void TLineList::Add(const QString& Line) {
  FLines << Line;
}

TEncodedLines::TEncodedLines(std::size_t Capacity) {
  // With no capacity nothing is allocated here; the first Append() finds no room and calls Grow(),
  // which starts at 4096 bytes or more.
  if (Capacity > 0)
    Grow(Capacity);
}

namespace {

// The piece an output is handed at a time.
constexpr std::size_t kPiece = std::size_t{1} << 20;

}  // namespace

TEncodedLines::TEncodedLines(TOutput Output) : FOutput(std::move(Output)) {
  Grow(kPiece);
}

void TEncodedLines::Flush() {
  if (FOutput && FUsed > 0)
    FOutput(FData, FUsed);
  FUsed = 0;
}

void TEncodedLines::Grow(std::size_t Size) {
  if (FOutput && FUsed > 0) {
    // Flushing sets FUsed to 0, so the whole buffer is free again and is resized only when the new
    // piece alone exceeds it.
    Flush();
    if (Size <= static_cast<std::size_t>(FBytes.size()))
      return;
  }
  // With 4000 of 4096 bytes used and 200 more to add, 4200 are needed and doubling gives 8192.
  const std::size_t Wanted =
      std::max({FUsed + Size, 2 * static_cast<std::size_t>(FBytes.size()), std::size_t{4096}});
  if (Wanted > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max()) / 2)
    throw std::length_error("The text is too large to write");
  FBytes.resize(static_cast<qsizetype>(Wanted));
  // Resizing may move the buffer, so the cached pointer must be fetched again before Append()
  // writes through it.
  FData = FBytes.data();
}

void TEncodedLines::AddAscii(std::string_view Line) {
  Append(Line.data(), Line.size());
  Append("\r\n", 2);
}

void TEncodedLines::Add(const QString& Line) {
  bool Ascii = true;
  for (const QChar C : Line) {
    if (C.unicode() >= 0x80) {
      Ascii = false;
      break;
    }
  }
  // Below 0x80 Latin-1 and GB18030 give the same bytes, so a pure ASCII line skips the code page.
  const QByteArray Encoded = Ascii ? Line.toLatin1() : ToGb18030(Line);
  Append(Encoded.constData(), static_cast<std::size_t>(Encoded.size()));
  Append("\r\n", 2);
}

QByteArray TEncodedLines::Take() {
  // The buffer is usually larger than the text; cut the unwritten tail.
  FBytes.truncate(static_cast<qsizetype>(FUsed));
  QByteArray Bytes = std::move(FBytes);
  FBytes = QByteArray();
  FData = nullptr;
  FUsed = 0;
  return Bytes;
}

TAsciiLine& TAsciiLine::Real(double Value) {
  AppendReal(FText, Value);
  return *this;
}

}  // namespace lumidot
