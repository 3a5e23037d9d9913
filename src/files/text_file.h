// Text files as lists of lines in the GB18030 code page: reading a file
// whole (CR LF, LF and CR all end a line) and writing lines, each ending in
// CR LF, atomically through a temporary file beside the target.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

#include "document/limits.h"
#include "files/safe_file.h"

namespace lumidot {

// A project file may not be larger than this; it bounds the memory a file
// can make us take, and is as large as a project within the document's
// budget can be (a realistic sign of a few hundred characters is a few
// megabytes).
inline constexpr qsizetype kMaxTextFileBytes = kMaxProjectFileBytes;

// The lines of one text, found and decoded when asked for: only the bytes
// are kept, so a file of a million empty lines costs no more than its size.
// Asking for the lines in increasing order (as every reader does) costs
// time in proportion to the text; going back starts over from the top.
class TTextLines {
 public:
  // Source names the text in error messages (the file's path). Throws
  // std::runtime_error when the text holds a NUL byte (not a text file).
  TTextLines(QByteArray Bytes, QString Source);

  int Count() const { return FCount; }
  const QString& Source() const { return FSource; }
  // Line Index (0 <= Index < Count) without its line end. Throws
  // std::runtime_error naming the source and the line when the line is not
  // valid GB18030.
  QString Line(int Index) const;
  // The bytes of line Index (0 <= Index < Count) without its line end, as
  // they are in the file, valid while this object lives; found the same way
  // as Line, but nothing is decoded or checked and nothing is allocated.
  std::string_view Bytes(int Index) const;

 private:
  QByteArray FBytes;
  QString FSource;
  int FCount = 0;
  // The line the last call found, the offset of its first byte and the
  // offset of its line end.
  mutable int FCursorLine = 0;
  mutable qsizetype FCursorOffset = 0;
  mutable qsizetype FCursorEnd = -1;  // not looked for yet
};

// Reads the whole file. Throws std::runtime_error naming the path when it
// cannot be opened or read, is not a regular file (a named pipe is refused
// at once), is larger than MaxBytes or is not text.
TTextLines ReadTextFile(const QString& Path, qsizetype MaxBytes = kMaxTextFileBytes);

// What a one-line value may not hold, since it would end the line for
// some reader: U+000A to U+000D, U+0085, U+2028 and U+2029.
bool IsLineBreak(QChar C);
bool HasLineBreak(const QString& Text);
// Text with every line break replaced by By.
QString ReplaceLineBreaks(QString Text, QChar By);

// A control character other than a line break: U+0000 to U+001F,
// U+007F and U+0080 to U+009F.
bool IsControlCharacter(QChar C);
bool HasControlCharacter(const QString& Text);

inline constexpr const char* kLineBreakInText = "文字中不能包含换行符";
inline constexpr const char* kControlInText = "文字中不能包含控制字符";
inline constexpr const char* kLineBreakInFont = "字体名称中不能包含换行符";

// The lines, each followed by CR LF, in GB18030.
QByteArray EncodeLines(const QStringList& Lines);

// Writes EncodeLines(Lines) to a temporary file beside Path and renames it
// over Path, so an existing file is either replaced whole or left as it was.
// Throws std::runtime_error naming the path when it fails.
void WriteTextFile(const QString& Path, const QStringList& Lines);

}  // namespace lumidot
