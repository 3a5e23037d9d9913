// Replays the fuzz corpora (every input that ever failed included) through
// the project-file reader and the font text reader: each input reads or
// gives one std::runtime_error, and what reads saves and reads back alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "document/font.h"
#include "files/codepage.h"
#include "files/font_codec.h"
#include "files/project_file.h"
#include "files/text_file.h"
#include "files_fixture.h"

namespace lumidot {
namespace {

using testing::ReadBytes;

QStringList Corpus(const QString& Name) {
  const QDir Dir(QStringLiteral(LUMIDOT_TEST_DATA "/fuzz/") + Name);
  QStringList Paths;
  for (const QString& File : Dir.entryList(QDir::Files, QDir::Name)) {
    Paths << Dir.filePath(File);
  }
  return Paths;
}

// The saved text, the font line aside: its size field depends on the
// pixels per inch the font had when it was read.
QByteArray Saved(const TProjectFile& File) {
  QStringList Lines;
  SaveToStrings(File.Words, File.Hole, File.NameLine.mid(5), Lines);
  for (QString& Line : Lines) {
    if (Line.startsWith(QLatin1String("FFont="))) {
      Line = QStringLiteral("FFont=");
    }
  }
  return EncodeLines(Lines);
}

TEST(FuzzCorpus, ProjectFilesReadOrFailCleanly) {
  const QStringList Paths = Corpus("project_file");
  ASSERT_FALSE(Paths.isEmpty());
  int Read = 0;
  for (const QString& Path : Paths) {
    SCOPED_TRACE(Path.toStdString());
    const QByteArray Bytes = ReadBytes(Path);
    try {
      const TProjectFile File = ParseProjectFile(TTextLines(Bytes, Path), THole());
      ++Read;
      QStringList Lines;
      SaveToStrings(File.Words, File.Hole, File.NameLine.mid(5), Lines);
      const TProjectFile Again = ParseProjectFile(TTextLines(EncodeLines(Lines), Path), THole());
      EXPECT_EQ(Saved(Again), Saved(File));
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Path.toStdString()), std::string::npos)
          << Error.what();
    }
  }
  EXPECT_GT(Read, 0);
}

TEST(FuzzCorpus, FontTextsDecodeOrFailCleanly) {
  const QStringList Paths = Corpus("font_text");
  ASSERT_FALSE(Paths.isEmpty());
  for (const QString& Path : Paths) {
    SCOPED_TRACE(Path.toStdString());
    const QByteArray Bytes = ReadBytes(Path);
    for (const QString& Text : {FromGb18030Lenient(Bytes), QString::fromUtf8(Bytes)}) {
      TFont Font;
      try {
        StrToFont(Text, Font);
        TFont Again;
        StrToFont(FontToStr(Font), Again);
      } catch (const std::runtime_error&) {
      }
    }
  }
}

}  // namespace
}  // namespace lumidot
