// The command line's progress display: one line on a terminal (usually
// stderr) with the overall bar, the inner bar and the status text, redrawn
// at most every 50 ms so that millions of steps cost next to nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>

#include "document/progress.h"

namespace lumidot {

class TTerminalProgress final : public TProgressState {
 public:
  // Draws on Stream only when Enabled and Stream is a terminal.
  explicit TTerminalProgress(std::FILE* Stream = stderr, bool Enabled = true);
  ~TTerminalProgress() override;
  TTerminalProgress(const TTerminalProgress&) = delete;
  TTerminalProgress& operator=(const TTerminalProgress&) = delete;

  void Show() override;
  // Clears the line, so later output starts on a clean line.
  void Hide() override;

 protected:
  void Changed() override;

 private:
  void Redraw();

  std::FILE* FStream;
  bool FActive;  // enabled and on a terminal
  bool FShown = false;
  bool FDrawn = false;  // a line stands on the terminal
  std::int64_t FLastDrawMs = 0;
};

// The progress line for a terminal Columns wide: "[####....] 3/20 [##..] "
// and then as much of the status as fits (wide characters count as two
// columns), never wider than Columns - 1.
QString FormatProgressLine(const TProgressState& State, int Columns);

}  // namespace lumidot
