// Reading text files into lines and writing lines atomically.
#include "files/text_file.h"

#include <algorithm>
#include <stdexcept>

#include "files/codepage.h"
#include "files/line_sink.h"
#include "files/safe_file.h"

namespace lumidot {

namespace {

std::runtime_error FileError(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

bool IsAscii(const char* Begin, const char* End) {
  for (const char* p = Begin; p != End; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) {
      return false;
    }
  }
  return true;
}

bool IsLineEnd(char C) {
  // Both line ends are below every printable byte: most bytes take one
  // comparison.
  return static_cast<unsigned char>(C) <= '\r' && (C == '\n' || C == '\r');
}

}  // namespace

TTextLines::TTextLines(QByteArray Bytes, QString Source)
    : FBytes(std::move(Bytes)), FSource(std::move(Source)) {
  const qsizetype Size = FBytes.size();
  const char* Data = FBytes.constData();
  int Line = 0;
  for (qsizetype i = 0; i < Size; ++i) {
    const char C = Data[i];
    // NUL, LF and CR are the only bytes that count here, and all are at or
    // below CR: one comparison passes every other byte.
    if (static_cast<unsigned char>(C) > '\r') {
      continue;
    }
    if (C == '\0') {
      throw FileError(
          QStringLiteral("“%1”不是文本文件（第 %2 行含有零字节）").arg(FSource).arg(Line + 1));
    }
    if (C == '\n' || C == '\r') {
      if (C == '\r' && i + 1 < Size && Data[i + 1] == '\n') {
        ++i;
      }
      ++Line;
    }
  }
  // A text that does not end with a line end still has a last line; a
  // final line end does not open an empty one.
  const bool OpenLast = Size > 0 && Data[Size - 1] != '\n' && Data[Size - 1] != '\r';
  FCount = Line + (OpenLast ? 1 : 0);
}

std::string_view TTextLines::Bytes(int Index) const {
  if (Index < 0 || Index >= FCount) {
    throw std::out_of_range("TTextLines: line index outside the text");
  }
  if (Index < FCursorLine) {
    FCursorLine = 0;
    FCursorOffset = 0;
    FCursorEnd = -1;
  }
  const char* Data = FBytes.constData();
  const qsizetype Size = FBytes.size();
  auto LineEnd = [&](qsizetype From) {
    while (From < Size && !IsLineEnd(Data[From])) {
      ++From;
    }
    return From;
  };
  while (FCursorLine < Index) {
    qsizetype End = FCursorEnd >= 0 ? FCursorEnd : LineEnd(FCursorOffset);
    if (End < Size && Data[End] == '\r' && End + 1 < Size && Data[End + 1] == '\n') {
      ++End;
    }
    FCursorOffset = End + 1;
    FCursorEnd = -1;
    ++FCursorLine;
  }
  if (FCursorEnd < 0) {
    FCursorEnd = LineEnd(FCursorOffset);
  }
  return std::string_view(Data + FCursorOffset,
                          static_cast<std::size_t>(FCursorEnd - FCursorOffset));
}

QString TTextLines::Line(int Index) const {
  const std::string_view Text = Bytes(Index);
  const char* Begin = Text.data();
  const char* End = Text.data() + Text.size();
  // Most lines are numbers and markers: plain ASCII needs no converter.
  if (IsAscii(Begin, End)) {
    return QString::fromLatin1(Begin, End - Begin);
  }
  try {
    return FromGb18030(QByteArray(Begin, End - Begin));
  } catch (const std::runtime_error&) {
    throw FileError(
        QStringLiteral("“%1”第 %2 行不是有效的 GB18030 文本").arg(FSource).arg(Index + 1));
  }
}

TTextLines ReadTextFile(const QString& Path, qsizetype MaxBytes) {
  QByteArray Bytes = ReadRegularFile(Path, MaxBytes);
  if (Bytes.size() > MaxBytes) {
    throw FileError(QStringLiteral("文件“%1”太大（超过 %2 MB），不是项目文件")
                        .arg(Path)
                        .arg((MaxBytes + (1 << 20) - 1) >> 20));
  }
  return TTextLines(std::move(Bytes), Path);
}

bool IsLineBreak(QChar C) {
  const char16_t U = C.unicode();
  return (U >= 0x000A && U <= 0x000D) || U == 0x0085 || U == 0x2028 || U == 0x2029;
}

bool IsControlCharacter(QChar C) {
  const char16_t U = C.unicode();
  return !IsLineBreak(C) && (U <= 0x001F || (U >= 0x007F && U <= 0x009F));
}

bool HasControlCharacter(const QString& Text) {
  return std::any_of(Text.begin(), Text.end(), IsControlCharacter);
}

bool HasLineBreak(const QString& Text) {
  return std::any_of(Text.begin(), Text.end(), IsLineBreak);
}

QString ReplaceLineBreaks(QString Text, QChar By) {
  for (QChar& C : Text) {
    if (IsLineBreak(C)) {
      C = By;
    }
  }
  return Text;
}

QByteArray EncodeLines(const QStringList& Lines) {
  TEncodedLines Bytes;
  for (const QString& Line : Lines) {
    Bytes.Add(Line);
  }
  return Bytes.Take();
}

void WriteTextFile(const QString& Path, const QStringList& Lines) {
  WriteFileAtomically(Path, EncodeLines(Lines));
}

}  // namespace lumidot
