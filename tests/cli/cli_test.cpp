// The lumidot command line as a user runs it: a separate process, its
// output files, its stdout, stderr and exit code.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "cli_run.h"

namespace {

using lumidot::testing::RunLumidot;
using lumidot::testing::TRun;

class CommandLine : public ::testing::Test {
 protected:
  TRun Run(const QStringList& Args) {
    return RunLumidot(Args, Dir.path(), Dir.filePath(QStringLiteral("System.ini")));
  }

  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  QByteArray Read(const char* Name) const {
    QFile file(Path(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Name;
    return file.readAll();
  }

  QTemporaryDir Dir;
};

TEST_F(CommandLine, LayoutOpenCountAndExportAgree) {
  const TRun layout = Run({"layout", "--text", "您", "--quiet", "-o", Path("hello.lmd")});
  ASSERT_EQ(layout.ExitCode, 0) << layout.Err.toStdString();
  EXPECT_EQ(layout.Out, Path("hello.lsp") + "\n" + Path("hello.lmd") + "\n");

  // Opening and saving again changes nothing but the project name.
  ASSERT_EQ(Run({"open", Path("hello.lmd"), "--quiet", "-o", Path("again.lmd")}).ExitCode, 0);
  QByteArray first = Read("hello.lmd");
  QByteArray second = Read("again.lmd");
  first.replace("Name=hello", "Name=again");
  EXPECT_EQ(first, second);

  const TRun count = Run({"count", Path("hello.lmd")});
  ASSERT_EQ(count.ExitCode, 0);
  const long long lamps = count.Out.trimmed().toLongLong();
  EXPECT_GT(lamps, 50);
  // Two files are appended: twice the lamps.
  EXPECT_EQ(Run({"count", Path("hello.lmd"), Path("again.lmd")}).Out.trimmed().toLongLong(),
            2 * lamps);

  const TRun xlsx = Run({"xlsx", Path("hello.lmd"), "-o", Path("dots.xls")});
  ASSERT_EQ(xlsx.ExitCode, 0) << xlsx.Err.toStdString();
  EXPECT_EQ(xlsx.Out, Path("dots.xlsx") + "\n");
  EXPECT_TRUE(QFile::exists(Path("dots.xlsx")));

  const TRun render = Run({"render", Path("hello.lmd"), "-o", Path("hello.svg")});
  ASSERT_EQ(render.ExitCode, 0) << render.Err.toStdString();
  EXPECT_TRUE(Read("hello.svg").startsWith("<?xml"));

  const TRun relayout = Run({"relayout", Path("hello.lmd"), "--quiet", "-o", Path("re.lmd")});
  ASSERT_EQ(relayout.ExitCode, 0) << relayout.Err.toStdString();
  EXPECT_TRUE(Read("re.lmd").startsWith("Begin Words\r\nName=re\r\n"));
}

TEST_F(CommandLine, ShopOutputsAndStatistics) {
  const TRun layout = Run({"layout", "--text", "您", "--quiet", "-o", Path("hello.dxf"), "-o",
                           Path("hello.pdf"), "--paper", "a4", "--mirror", "-o", Path("hello.svg"),
                           "--true-scale", "-o", Path("hello.lmd")});
  ASSERT_EQ(layout.ExitCode, 0) << layout.Err.toStdString();
  EXPECT_TRUE(layout.Out.startsWith(Path("hello.dxf") + "\n" + Path("hello.pdf") + "\n"));
  EXPECT_TRUE(Read("hello.dxf").contains("AC1009"));
  EXPECT_TRUE(Read("hello.pdf").startsWith("%PDF"));
  EXPECT_TRUE(Read("hello.svg").contains("mm\" viewBox="));

  // The settings store's power, one value replaced by its option.
  QFile settings(Path("System.ini"));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write("[system]\nLampWatts=1\nSupplyWatts=50\n");
  settings.close();
  const TRun stats = Run({"stats", Path("hello.lmd"), "--supply-load", "100", "--json"});
  ASSERT_EQ(stats.ExitCode, 0) << stats.Err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(stats.Out.toUtf8()).object();
  const qint64 lamps = Run({"count", Path("hello.lmd")}).Out.trimmed().toLongLong();
  const QJsonObject total = json["total"].toObject();
  EXPECT_EQ(total.keys(), (QStringList{"area_m2", "lamps", "supplies", "watts"}));
  EXPECT_EQ(total["lamps"].toInteger(), lamps);
  EXPECT_EQ(total["watts"].toDouble(), lamps);  // 1 W a lamp
  EXPECT_EQ(total["supplies"].toInteger(), (lamps + 49) / 50);
  const QJsonObject character = json["characters"].toArray()[0].toObject();
  EXPECT_EQ(character["text"], "您");
  EXPECT_EQ(character.keys(),
            (QStringList{"area_m2", "lamps", "lamps_per_m2", "supplies", "text", "watts"}));
  EXPECT_GT(character["area_m2"].toDouble(), 0.1);
  const QJsonObject supply = json["supplies"].toArray()[0].toObject();
  EXPECT_EQ(supply.keys(), (QStringList{"load", "number", "watts"}));
  EXPECT_EQ(supply["number"], 1);
  EXPECT_LE(supply["load"].toDouble(), 100);

  const TRun table = Run({"stats", Path("hello.lmd")});
  ASSERT_EQ(table.ExitCode, 0);
  EXPECT_TRUE(table.Out.contains("合计")) << table.Out.toStdString();

  const struct {
    QStringList Args;
    const char* Message;
  } Refused[] = {
      {{"render", Path("hello.lmd"), "--paper", "letter", "-o", Path("x.pdf")}, "--paper"},
      {{"render", Path("hello.lmd"), "--true-scale", "-o", Path("x.png")}, "--true-scale"},
      {{"stats", Path("hello.lmd"), "--lamp-watts", "-1"}, "--lamp-watts"},
  };
  for (const auto& Case : Refused) {
    SCOPED_TRACE(Case.Message);
    const TRun refused = Run(Case.Args);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.startsWith("lumidot: ") && refused.Err.contains(Case.Message))
        << refused.Err.toStdString();
  }
}

// The lamp corners of a project file, in file order.
QList<QPointF> LampCorners(const QByteArray& File) {
  QList<QPointF> corners;
  bool inCircle = false;
  for (const QByteArray& raw : File.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line == "Begin Circle")
      inCircle = true;
    else if (line.startsWith("End") && line.endsWith("Circle"))
      inCircle = false;
    else if (inCircle && line.contains('='))
      corners.append(QPointF(line.split('=')[0].toDouble(), line.split('=')[1].toDouble()));
  }
  return corners;
}

TEST_F(CommandLine, RelayoutKeepsTheLampsOnTheirLatticePoints) {
  ASSERT_EQ(Run({"layout", "--text", "您好", "--quiet", "-o", Path("a.lmd")}).ExitCode, 0);
  ASSERT_EQ(Run({"relayout", Path("a.lmd"), "--quiet", "-o", Path("b.lmd")}).ExitCode, 0);
  const QList<QPointF> before = LampCorners(Read("a.lmd"));
  const QList<QPointF> after = LampCorners(Read("b.lmd"));
  ASSERT_GT(before.size(), 100);
  // Pitch 38, half gap 6: every corner lies on 38 k + 6.
  for (const QList<QPointF>* lamps : {&before, &after})
    for (const QPointF& p : *lamps) {
      EXPECT_NEAR(std::remainder(p.x() - 6, 38), 0, 1e-9) << p.x();
      EXPECT_NEAR(std::remainder(p.y() - 6, 38), 0, 1e-9) << p.y();
    }
  // The pushed-out outlines hold every lamp they held.
  for (const QPointF& p : before)
    EXPECT_TRUE(after.contains(p)) << p.x() << ", " << p.y();
}

TEST_F(CommandLine, CharactersNoFontCanDrawAreSkippedAndSaid) {
  const TRun run =
      Run({"layout", "--text", "您ᚠ", "--add", "𠀀好", "--quiet", "-o", Path("x.lmd")});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err,
            "lumidot: 没有字体能显示这些字符，已跳过：ᚠ (U+16A0)\n"
            "lumidot: 没有字体能显示这些字符，已跳过：𠀀 (U+20000)\n");
  EXPECT_GT(LampCorners(Read("x.lmd")).size(), 100);
}

TEST_F(CommandLine, FailuresExitWithOneLineAndUsageErrorsWithTwo) {
  QFile garbage(Path("garbage.lmd"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("Begin Words\r\nBegin Word\r\nFWordStr=x\r\n");
  garbage.close();

  struct Case {
    QStringList Args;
    int ExitCode;
  };
  const Case cases[] = {
      {{"count", Path("missing.lmd")}, 1},
      {{"count", Path("garbage.lmd")}, 1},
      {{"layout", "--text", "A", "--diameter", "abc", "-o", Path("x.lmd")}, 1},
      {{"layout", "--text", "A", "--diameter", "0.2", "--gap-h", "0.2", "-o", Path("x.png")}, 1},
      {{"layout", "--text", "A", "--diameter=2", "--gap-v", "-1.5", "-o", Path("x.lmd")}, 1},
      {{"layout", "--text", "A", "-o"}, 2},
      {{"render", Path("garbage.lmd"), "-o", Path("x.bmp")}, 1},
      {{"frobnicate"}, 2},
      {{"count"}, 2},
      {{"layout", "--text", "A"}, 2},
      {{"open", Path("garbage.lmd"), "--bogus", "-o", Path("x.lmd")}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    EXPECT_TRUE(run.Err.startsWith("lumidot: ")) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(Path("x.lmd")));
}

// An option without a subcommand is the window's: a bad one ends the
// program with the usage before any window opens.
TEST_F(CommandLine, TheWindowRefusesABadArgumentBeforeOpening) {
  const struct {
    QStringList Args;
    const char* Reason;
  } cases[] = {
      {{"--bogus"}, "未知选项 --bogus"},
      {{"--settings="}, "--settings 缺少文件名"},
      {{"--settings", Path("System.ini"), "--", "stray"}, "多余的参数 stray"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Reason))) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("usage: lumidot")) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
  }
}

}  // namespace
