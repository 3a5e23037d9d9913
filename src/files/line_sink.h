// Where the file writers put their lines: kept as text for callers that
// look at them, or encoded straight into the bytes the file holds (GB18030,
// each line ending in CR LF), so saving a large sign builds no list of
// strings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace lumidot {

class TLineSink {
 public:
  virtual ~TLineSink() = default;
  // A line of ASCII only (numbers, keys and markers), which reads the same
  // in the code page.
  virtual void AddAscii(std::string_view Line) = 0;
  // Any line; non-ASCII characters go through the code page.
  virtual void Add(const QString& Line) = 0;
};

// The lines as text, appended to a list.
class TLineList final : public TLineSink {
 public:
  explicit TLineList(QStringList& Lines) : FLines(Lines) {}
  void AddAscii(std::string_view Line) override;
  void Add(const QString& Line) override;

 private:
  QStringList& FLines;
};

// The lines encoded as the file holds them.
class TEncodedLines final : public TLineSink {
 public:
  void AddAscii(std::string_view Line) override;
  void Add(const QString& Line) override;
  // The bytes so far; the sink is empty afterwards.
  QByteArray Take();

 private:
  // A plain string: its appends are a copy, where a QByteArray's are a call.
  std::string FBytes;
};

// Builds one ASCII line at a time in a reused buffer: Begin() starts it,
// the appends fill it, and Line() is the text for a sink.
class TAsciiLine {
 public:
  TAsciiLine& Begin() {
    FText.clear();
    return *this;
  }
  TAsciiLine& operator<<(std::string_view Text) {
    FText.append(Text);
    return *this;
  }
  // The real in the general number format.
  TAsciiLine& Real(double Value);
  std::string_view Line() const { return FText; }

 private:
  std::string FText;
};

}  // namespace lumidot
