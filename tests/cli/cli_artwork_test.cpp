// The command line's lettering and artwork options: lines, vertical signs,
// spacing, fonts from a file and SVG artwork on layout and open.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "cli_run.h"
#include "files/codepage.h"

namespace {

using lumidot::testing::RunLumidot;
using lumidot::testing::TRun;

class CommandLineArtwork : public ::testing::Test {
 protected:
  TRun Run(const QStringList& Args) {
    return RunLumidot(Args, Dir.path(), Dir.filePath(QStringLiteral("System.ini")));
  }
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
  static QString Logo() { return QStringLiteral(LUMIDOT_TEST_DATA "/artwork/logo.svg"); }

  // The project's lines, decoded.
  QString Project(const char* Name) const {
    QFile File(Path(Name));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Name;
    return lumidot::FromGb18030(File.readAll());
  }

  QTemporaryDir Dir;
};

TEST_F(CommandLineArtwork, LogoAfterTheTextInTheNextBox) {
  const TRun Layout = Run({"layout", "--svg", Logo(), "--svg-height", "600", "--text", "欢迎",
                           "--quiet", "-o", Path("shop.lmd")});
  ASSERT_EQ(Layout.ExitCode, 0) << Layout.Err.toStdString();
  EXPECT_TRUE(Layout.Err.isEmpty()) << Layout.Err.toStdString();
  const QString Text = Project("shop.lmd");
  EXPECT_TRUE(
      Text.contains(QStringLiteral("FWordStr=logo.svg\r\nFRealBound.Left=2020\r\n"
                                   "FRealBound.Top=0\r\n")))
      << Text.left(2000).toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("FRealBound.Height=600\r\n")));

  // Open appends another copy of the logo after it, at its own size.
  const TRun Open =
      Run({"open", Path("shop.lmd"), "--svg", Logo(), "--quiet", "-o", Path("more.lmd")});
  ASSERT_EQ(Open.ExitCode, 0) << Open.Err.toStdString();
  EXPECT_EQ(Project("more.lmd").count(QStringLiteral("FWordStr=logo.svg")), 2);
}

TEST_F(CommandLineArtwork, LinesEscapesAndVerticalSigns) {
  struct TCase {
    QStringList Args;
    QString Expected;  // the boxes' left and top in order
  };
  const TCase Cases[] = {
      {{"--text", "欢迎\\n光临"}, "20,0 1020,0 20,1000 1020,1000"},
      {{"--line", "欢迎", "--line", "光"}, "20,0 1020,0 20,1000"},
      {{"--text", "欢", "--line", "迎", "--line-spacing", "-500"}, "20,0 20,500"},
      {{"--text", "欢迎\\n光", "--vertical", "--letter-spacing", "10"}, "1020,0 1020,1010 20,0"},
      {{"--text", "欢", "--add", "迎\\n光"}, "20,0 1020,0 20,1000"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Args.join(' ').toStdString());
    const TRun Layout = Run(QStringList{"layout", "--quiet", "-o", Path("sign.lmd")} + Case.Args);
    ASSERT_EQ(Layout.ExitCode, 0) << Layout.Err.toStdString();
    QStringList Boxes;
    QString Left;
    for (const QString& Line : Project("sign.lmd").split(QStringLiteral("\r\n"))) {
      if (Line.startsWith(QStringLiteral("FRealBound.Left=")))
        Left = Line.mid(16);
      else if (Line.startsWith(QStringLiteral("FRealBound.Top=")))
        Boxes << Left + QLatin1Char(',') + Line.mid(15);
    }
    EXPECT_EQ(Boxes.join(' '), Case.Expected);
  }
}

TEST_F(CommandLineArtwork, RefusalsNameWhatIsWrong) {
  QFile Notes(Path("notes.svg"));
  ASSERT_TRUE(Notes.open(QIODevice::WriteOnly));
  Notes.write("not a drawing");
  Notes.close();
  struct TCase {
    QStringList Args;
    int Exit;
    QString Message;
  };
  const TCase Cases[] = {
      {{"--text", "您", "--svg", Path("notes.svg")}, 1, QStringLiteral("不是 SVG")},
      {{"--text", "您", "--svg", Logo(), "--svg-height", "1", "--svg-width", "1"},
       1,
       QStringLiteral("只能给一个")},
      {{"--text", "您", "--svg", Logo(), "--svg-height", "-3"}, 1, QStringLiteral("正数")},
      {{"--text", "您", "--letter-spacing", "-600"}, 1, QStringLiteral("字距")},
      {{"--text", "您", "--line-spacing", "x"}, 1, QStringLiteral("--line-spacing")},
      {{"--text", "您", "--font-file", Path("notes.svg")}, 1, QStringLiteral("字体文件")},
      {{"--bold"}, 2, QStringLiteral("--line")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Args.join(' ').toStdString());
    const TRun Layout = Run(QStringList{"layout", "--quiet", "-o", Path("x.lmd")} + Case.Args);
    EXPECT_EQ(Layout.ExitCode, Case.Exit);
    EXPECT_TRUE(Layout.Err.contains(Case.Message)) << Layout.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("x.lmd")));
  }
  // An output that would replace the artwork it reads.
  QFile::copy(Logo(), Path("logo.svg"));
  const TRun Over =
      Run({"layout", "--text", "您", "--svg", Path("logo.svg"), "-o", Path("logo.svg")});
  EXPECT_EQ(Over.ExitCode, 1);
  EXPECT_TRUE(Over.Err.contains(QStringLiteral("输入文件"))) << Over.Err.toStdString();
}

}  // namespace
