// The progress bar on a terminal.
#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cmath>

namespace lumidot {

namespace {

// Shows progress as a single terminal line that is rewritten in place. Show arms the display and
// starts the interval, Changed lets a redraw through once the interval has passed, Redraw formats
// the state for the current width and writes it, and Hide wipes the line. FShown gates Changed,
// while FDrawn tells Hide whether there is anything to wipe. FActive, fixed at construction, keeps
// a stream that isn't a terminal free of output.
constexpr std::int64_t kRedrawIntervalMs = 50;

// A coarse clock: a few nanoseconds a call, exact enough for 50 ms.
std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int TerminalColumns(std::FILE* Stream) {
  winsize size{};
  if (ioctl(fileno(Stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    return size.ws_col;
  // Used when the size can't be read or is reported as 0 columns.
  return 80;
}

// East Asian wide and full-width characters take two columns.
int ColumnsOf(char32_t C) {
  const bool wide = (C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0xA4CF) ||
                    (C >= 0xAC00 && C <= 0xD7A3) || (C >= 0xF900 && C <= 0xFAFF) ||
                    (C >= 0xFE30 && C <= 0xFE4F) || (C >= 0xFF00 && C <= 0xFF60) ||
                    (C >= 0xFFE0 && C <= 0xFFE6) || (C >= 0x1F300 && C <= 0x1FAFF) ||
                    (C >= 0x20000 && C <= 0x3FFFD);
  return wide ? 2 : 1;
}

QString Bar(double Fraction, int Width) {
  // The clamp keeps both repeat counts from going negative when Fraction lies outside 0 to 1. A
  // fraction of 0.5 at width 20 fills 10.
  const int filled = std::clamp(static_cast<int>(std::lround(Fraction * Width)), 0, Width);
  return QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
         QString(Width - filled, QLatin1Char('.')) + QLatin1Char(']');
}

}  // namespace

QString FormatProgressLine(const TProgressState& State, int Columns) {
  QString line = Bar(State.OverallFraction(), 20) + QLatin1Char(' ') +
                 QString::number(State.OverallShown()) + QLatin1Char('/') +
                 QString::number(std::max(State.OverallMax(), 0)) + QLatin1Char(' ') +
                 Bar(State.InnerFraction(), 10) + QLatin1Char(' ');
  int used = static_cast<int>(line.size());
  // The last column stays free, since a full line could wrap and the carriage return would then
  // reach only its second row. At 80 columns with "3/20", the bars use 41 of 79, leaving 38 for
  // the status.
  const int room = Columns - 1;
  if (used > room)
    return line.left(std::max(room, 0));
  for (const char32_t c : State.Status().toUcs4()) {
    // Control characters would break the one line.
    const char32_t shown = c < 0x20 || c == 0x7F ? U' ' : c;
    const int columns = ColumnsOf(shown);
    if (used + columns > room)
      break;
    line += QString::fromUcs4(&shown, 1);
    used += columns;
  }
  return line;
}

TTerminalProgress::TTerminalProgress(std::FILE* Stream, bool Enabled)
    : FStream(Stream), FActive(Enabled && Stream != nullptr && isatty(fileno(Stream)) != 0) {
}

TTerminalProgress::~TTerminalProgress() {
  if (FShown)
    Hide();
}

void TTerminalProgress::Show() {
  // The first line comes after one interval, so work shorter than that
  // leaves the terminal alone.
  FShown = true;
  FLastDrawMs = NowMs();
}

void TTerminalProgress::Hide() {
  if (FDrawn) {
    std::fputs("\r\x1b[K", FStream);
    std::fflush(FStream);
  }
  FShown = false;
  FDrawn = false;
}

void TTerminalProgress::Changed() {
  if (!FShown || !FActive)
    return;
  const std::int64_t now = NowMs();
  // A change that comes too early is dropped, not queued; a later one draws the state as it is
  // then.
  if (now - FLastDrawMs < kRedrawIntervalMs)
    return;
  FLastDrawMs = now;
  Redraw();
}

void TTerminalProgress::Redraw() {
  if (!FActive)
    return;
  const QByteArray text = FormatProgressLine(*this, TerminalColumns(FStream)).toUtf8();
  std::fputs("\r", FStream);
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), FStream);
  // Erases what a longer previous line left to the right.
  std::fputs("\x1b[K", FStream);
  std::fflush(FStream);
  FDrawn = true;
}

}  // namespace lumidot
