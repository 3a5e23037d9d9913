// Replays the fuzz corpora (every input that ever failed included) through
// the checks the fuzz targets make: each input reads or is refused cleanly,
// and what reads saves and reads back alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "files/reader_checks.h"
#include "files_fixture.h"

namespace lumidot {
namespace {

using checks::TInputCheck;
using testing::ReadBytes;

QStringList Corpus(const QString& Name) {
  const QDir Dir(QStringLiteral(LUMIDOT_TEST_DATA "/fuzz/") + Name);
  QStringList Paths;
  for (const QString& File : Dir.entryList(QDir::Files, QDir::Name)) {
    Paths << Dir.filePath(File);
  }
  return Paths;
}

TEST(FuzzCorpus, ProjectFilesReadOrFailCleanly) {
  const QStringList Paths = Corpus("project_file");
  ASSERT_FALSE(Paths.isEmpty());
  int Read = 0;
  for (const QString& Path : Paths) {
    SCOPED_TRACE(Path.toStdString());
    const TInputCheck Check = checks::CheckProjectFileInput(ReadBytes(Path), Path);
    EXPECT_TRUE(Check.Fault.empty()) << Check.Fault;
    Read += Check.Read ? 1 : 0;
  }
  EXPECT_GT(Read, 0);
  EXPECT_LT(Read, Paths.size());
}

TEST(FuzzCorpus, FontTextsDecodeOrFailCleanly) {
  const QStringList Paths = Corpus("font_text");
  ASSERT_FALSE(Paths.isEmpty());
  int Read = 0;
  for (const QString& Path : Paths) {
    SCOPED_TRACE(Path.toStdString());
    const TInputCheck Check = checks::CheckFontTextInput(ReadBytes(Path));
    EXPECT_TRUE(Check.Fault.empty()) << Check.Fault;
    Read += Check.Read ? 1 : 0;
  }
  EXPECT_GT(Read, 0);
  EXPECT_LT(Read, Paths.size());
}

}  // namespace
}  // namespace lumidot
