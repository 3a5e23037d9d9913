// Reading exported shop drawings back with readers of their own: ezdxf for
// DXF, the poppler tools for PDF. Without them a test skips with a message,
// except in continuous integration (CI=true), where they must be installed.
#pragma once

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumidot::testing {

inline bool InContinuousIntegration() {
  return qgetenv("CI") == "true";
}

// Stdout of Program with Arguments, or nothing when it cannot run or fails.
inline std::optional<QByteArray> RunTool(const QString& Program, const QStringList& Arguments,
                                         QByteArray* Errors = nullptr) {
  QProcess Process;
  Process.start(Program, Arguments);
  if (!Process.waitForFinished(120000) || Process.exitStatus() != QProcess::NormalExit) {
    return std::nullopt;
  }
  if (Errors) {
    *Errors = Process.readAllStandardError();
  }
  if (Process.exitCode() != 0) {
    return std::nullopt;
  }
  return Process.readAllStandardOutput();
}

// A Python that has ezdxf (Debian's python3-ezdxf lives with /usr/bin/python3),
// or empty.
inline QString PythonWithEzdxf() {
  static const QString Found = [] {
    for (const char* Python : {"python3", "/usr/bin/python3"}) {
      if (RunTool(Python, {"-c", "import ezdxf"})) {
        return QString::fromLatin1(Python);
      }
    }
    return QString();
  }();
  return Found;
}

}  // namespace lumidot::testing

// Skips the test when the tool is missing, fails it in CI.
#define LUMIDOT_REQUIRE_TOOL(Available, What)                                                      \
  do {                                                                                             \
    if (!(Available)) {                                                                            \
      if (::lumidot::testing::InContinuousIntegration()) {                                         \
        FAIL() << What << " is missing, and CI=true requires it";                                  \
      }                                                                                            \
      GTEST_SKIP() << What << " is missing: the export is not read back (install " << What << ")"; \
    }                                                                                              \
  } while (false)
