// The terminal progress line: both bars, the counts and as much of the
// status as fits the terminal, wide characters counted as two columns.
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>
#include <QList>

#include <cstdio>

namespace lumidot {
namespace {

int Columns(const QString& Line) {
  int columns = 0;
  for (const char32_t c : Line.toUcs4())
    columns += c >= 0x2E80 ? 2 : 1;
  return columns;
}

TEST(TerminalProgress, LineShowsBarsCountsAndStatus) {
  TTerminalProgress progress(nullptr);
  progress.SetOverallMax(4);
  progress.SetOverallPosition(1);
  progress.SetInnerMax(10);
  progress.SetInnerPosition(5);
  progress.SetStatus(QStringLiteral("当前处理的文字：[您] "));
  progress.AppendStatus(QStringLiteral("--第1画"));
  EXPECT_EQ(
      FormatProgressLine(progress, 80),
      QStringLiteral("[#####...............] 1/4 [#####.....] 当前处理的文字：[您]  --第1画"));
}

TEST(TerminalProgress, LineNeverFillsTheTerminal) {
  TTerminalProgress progress(nullptr);
  progress.SetStatus(QStringLiteral("当前处理的文字：[您]\n") + QString(50, QChar(0x6587)));
  for (const int width : {0, 10, 40, 41, 42, 80, 200}) {
    SCOPED_TRACE(width);
    const QString line = FormatProgressLine(progress, width);
    EXPECT_LE(Columns(line), std::max(width - 1, 0));
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
  }
}

TEST(TerminalProgress, SilentOffATerminal) {
  // A file is no terminal: showing, stepping and hiding write nothing.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    TTerminalProgress progress(file);
    progress.Show();
    for (int i = 0; i < 100000; ++i)
      progress.StepInner();
    progress.Hide();
  }
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

}  // namespace
}  // namespace lumidot
