// Runs the lumidot program as a user would: a separate process in a working
// folder, with its own settings file; returns its exit code, stdout and
// stderr.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <csignal>

namespace lumidot::testing {

struct TRun {
  int ExitCode = -1;  // -1 when the process did not end normally
  QString Out;
  QString Err;
};

// FileSizeLimit > 0 stands in for a full disk: the child may write no file
// beyond that many bytes. The signal for trying is left to the program
// itself when DefaultSignal, else ignored.
inline TRun RunLumidot(const QStringList& Args, const QString& WorkDir, const QString& Settings,
                       rlim_t FileSizeLimit = 0, bool DefaultSignal = false) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LUMIDOT_SETTINGS"), Settings);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(WorkDir);
  if (FileSizeLimit > 0) {
    process.setChildProcessModifier([FileSizeLimit, DefaultSignal] {
      std::signal(SIGXFSZ, DefaultSignal ? SIG_DFL : SIG_IGN);
      const rlimit Limit{FileSizeLimit, FileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &Limit);
    });
  }
  process.start(QStringLiteral(LUMIDOT_EXECUTABLE), Args);
  EXPECT_TRUE(process.waitForFinished(120000)) << Args.join(' ').toStdString();
  TRun run;
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = QString::fromUtf8(process.readAllStandardOutput());
  run.Err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace lumidot::testing
