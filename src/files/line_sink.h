// Where the file writers put their lines: kept as text for callers that
// look at them, or encoded straight into the bytes the file holds (GB18030,
// each line ending in CR LF), so saving a large sign builds no list of
// strings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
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

// The lines encoded as the file holds them, written into one buffer that
// grows by doubling and is handed over without a copy; or, given an
// output, handed to it in pieces of about a megabyte, so the text is never
// whole in memory.
class TEncodedLines final : public TLineSink {
 public:
  using TOutput = std::function<void(const char* Data, std::size_t Size)>;
  // Capacity: what the caller expects the text to take, a hint only.
  explicit TEncodedLines(std::size_t Capacity = 0);
  explicit TEncodedLines(TOutput Output);
  void AddAscii(std::string_view Line) override;
  void Add(const QString& Line) override;
  // The bytes so far; the sink is empty afterwards.
  QByteArray Take();
  // Hands the bytes so far to the output.
  void Flush();

 private:
  void Append(const char* Data, std::size_t Size) {
    if (Size > static_cast<std::size_t>(FBytes.size()) - FUsed)
      Grow(Size);
    std::memcpy(FData + FUsed, Data, Size);
    FUsed += Size;
  }
  void Grow(std::size_t Size);

  TOutput FOutput;
  QByteArray FBytes;      // the buffer, of which FUsed bytes are written
  char* FData = nullptr;  // FBytes.data(), kept out of the detach check
  std::size_t FUsed = 0;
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
