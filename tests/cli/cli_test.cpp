// The lumidot command line as a user runs it: a separate process, its
// output files, its stdout, stderr and exit code.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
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

// Drives the program through whole command sequences and checks its files, exit codes and output
// text. A test starts a separate process per command, so state passes from one command to the next
// only through files in the test's temporary folder, and a later command often reads what an
// earlier one wrote: the order of the runs matters. Expected numbers mostly come from comparing
// commands with each other, such as the lamp count against the statistics or the CSV rows, rather
// than from fixed totals. ExpectRefused serves the cases where a value is rejected with exit code
// 1.
class CommandLine : public ::testing::Test {
 protected:
  // The settings file lies inside Dir and does not exist until something writes it, so a test that
  // writes no System.ini starts from first-use values.
  TRun Run(const QStringList& Args) {
    return RunLumidot(Args, Dir.path(), Dir.filePath(QStringLiteral("System.ini")));
  }

  // Tests compare the paths the program prints with this string as a whole, so arguments should be
  // built here too and not as bare names.
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  // A failed open marks the test as failed but does not stop it, and the caller then works on an
  // empty array. The file is opened without text translation, so the checks for "\r\n" see the
  // bytes as written.
  QByteArray Read(const char* Name) const {
    QFile file(Path(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Name;
    return file.readAll();
  }

  // The run fails with exit 1 and one line on stderr that names Message.
  void ExpectRefused(const QStringList& Args, const char* Message) {
    // Callers loop over their cases, so the trace tells which one failed.
    SCOPED_TRACE(Message);
    const TRun refused = Run(Args);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.startsWith("lumidot: ") && refused.Err.contains(Message))
        << refused.Err.toStdString();
  }

  // googletest builds a new fixture for each test, so every test starts in an empty folder and
  // names such as x.lmd can be reused. The folder is removed together with the fixture.
  QTemporaryDir Dir;
};

TEST_F(CommandLine, LayoutOpenCountAndExportAgree) {
  // One -o for the .lmd project gives two files: the .lsp beside it is written as well and is
  // printed first.
  const TRun layout = Run({"layout", "--text", "您", "--quiet", "-o", Path("hello.lmd")});
  ASSERT_EQ(layout.ExitCode, 0) << layout.Err.toStdString();
  EXPECT_EQ(layout.Out, Path("hello.lsp") + "\n" + Path("hello.lmd") + "\n");

  // Opening and saving again changes nothing but the project name.
  ASSERT_EQ(Run({"open", Path("hello.lmd"), "--quiet", "-o", Path("again.lmd")}).ExitCode, 0);
  // The project name follows the output file, so it has to be made equal before the bytes are
  // compared.
  QByteArray first = Read("hello.lmd");
  QByteArray second = Read("again.lmd");
  first.replace("Name=hello", "Name=again");
  EXPECT_EQ(first, second);

  const TRun count = Run({"count", Path("hello.lmd")});
  ASSERT_EQ(count.ExitCode, 0);
  // toLongLong gives 0 for text that is no number, so the check for more than 50 also catches
  // unexpected output.
  const long long lamps = count.Out.trimmed().toLongLong();
  EXPECT_GT(lamps, 50);
  // Two files are appended: twice the lamps.
  EXPECT_EQ(Run({"count", Path("hello.lmd"), Path("again.lmd")}).Out.trimmed().toLongLong(),
            2 * lamps);

  // The name asked for ends in .xls, but the file is written as .xlsx, and the printed path names
  // the file that really exists.
  const TRun xlsx = Run({"xlsx", Path("hello.lmd"), "-o", Path("dots.xls")});
  ASSERT_EQ(xlsx.ExitCode, 0) << xlsx.Err.toStdString();
  EXPECT_EQ(xlsx.Out, Path("dots.xlsx") + "\n");
  EXPECT_TRUE(QFile::exists(Path("dots.xlsx")));

  // No option names the format; the ending of the output file selects it.
  const TRun render = Run({"render", Path("hello.lmd"), "-o", Path("hello.svg")});
  ASSERT_EQ(render.ExitCode, 0) << render.Err.toStdString();
  EXPECT_TRUE(Read("hello.svg").startsWith("<?xml"));

  const TRun relayout = Run({"relayout", Path("hello.lmd"), "--quiet", "-o", Path("re.lmd")});
  ASSERT_EQ(relayout.ExitCode, 0) << relayout.Err.toStdString();
  // The name comes from the new file, re, and not from hello, the project that was read.
  EXPECT_TRUE(Read("re.lmd").startsWith("Begin Words\r\nName=re\r\n"));
}

TEST_F(CommandLine, ShopOutputsAndStatistics) {
  // One run writes all four outputs, with the paper, mirror and scale options given between them.
  const TRun layout = Run({"layout", "--text", "您", "--quiet", "-o", Path("hello.dxf"), "-o",
                           Path("hello.pdf"), "--paper", "a4", "--mirror", "-o", Path("hello.svg"),
                           "--true-scale", "-o", Path("hello.lmd")});
  ASSERT_EQ(layout.ExitCode, 0) << layout.Err.toStdString();
  // Paths are printed in the order of the -o options; only the first two are compared here.
  EXPECT_TRUE(layout.Out.startsWith(Path("hello.dxf") + "\n" + Path("hello.pdf") + "\n"));
  // AC1009 is the version tag of the R12 DXF format.
  EXPECT_TRUE(Read("hello.dxf").contains("AC1009"));
  EXPECT_TRUE(Read("hello.pdf").startsWith("%PDF"));
  // With --true-scale the size in front of viewBox is given in millimetres.
  EXPECT_TRUE(Read("hello.svg").contains("mm\" viewBox="));

  // The settings store's power, one value replaced by its option.
  QFile settings(Path("System.ini"));
  // Written after the layout and closed before the next run, so that the stats process finds the
  // complete text on disk.
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
  settings.write("[system]\nLampWatts=1\nSupplyWatts=50\n");
  settings.close();
  // LampWatts and SupplyWatts come from the file just written, while the load limit of 100 percent
  // comes from the option.
  const TRun stats = Run({"stats", Path("hello.lmd"), "--supply-load", "100", "--json"});
  ASSERT_EQ(stats.ExitCode, 0) << stats.Err.toStdString();
  // Output that is not valid JSON yields an empty object here, which the comparison of the keys
  // then reports.
  const QJsonObject json = QJsonDocument::fromJson(stats.Out.toUtf8()).object();
  const qint64 lamps = Run({"count", Path("hello.lmd")}).Out.trimmed().toLongLong();
  const QJsonObject total = json["total"].toObject();
  // QJsonObject returns its keys sorted, so the expected list must be alphabetical, and a key
  // added to the output fails the test until it is listed here.
  EXPECT_EQ(total.keys(), (QStringList{"area_m2", "chains", "injections", "lamps", "lead_mm",
                                       "supplies", "watts", "wire_mm"}));
  EXPECT_EQ(total["lamps"].toInteger(), lamps);
  EXPECT_EQ(total["watts"].toDouble(), lamps);  // 1 W a lamp
  // Lamps of 1 W on fully loaded 50 W supplies make 50 lamps a supply, rounded up: 120 lamps give
  // (120 + 49) / 50 = 3.
  EXPECT_EQ(total["supplies"].toInteger(), (lamps + 49) / 50);
  const QJsonObject character = json["characters"].toArray()[0].toObject();
  EXPECT_EQ(character["text"], "您");
  EXPECT_EQ(character.keys(),
            (QStringList{"area_m2", "lamps", "lamps_per_m2", "supplies", "text", "watts"}));
  EXPECT_GT(character["area_m2"].toDouble(), 0.1);
  const QJsonObject supply = json["supplies"].toArray()[0].toObject();
  EXPECT_EQ(supply.keys(), (QStringList{"load", "number", "watts"}));
  EXPECT_EQ(supply["number"], 1);
  // The load is a percentage and may not pass the --supply-load given above.
  EXPECT_LE(supply["load"].toDouble(), 100);

  // Without --json the same command prints a table with Chinese labels; 合计 is the total.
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
  // An unknown paper name, true scale for a PNG and a negative wattage are each refused with the
  // option's name in the message. The same --true-scale was accepted for the SVG above.
  for (const auto& Case : Refused)
    ExpectRefused(Case.Args, Case.Message);
}

// The wiring's outputs: the lamp list and the xLights model beside the
// project and the drawing; the same order from the saved project; the
// chains in the statistics; the options, checked.
TEST_F(CommandLine, WiringOutputsOptionsAndStatistics) {
  // The wiring allows at most 40 lamps on a chain and starts at the bottom right (br). Later runs
  // must repeat these three options to get the same wiring.
  const TRun layout = Run({"layout",
                           "--text",
                           "欢迎",
                           "--quiet",
                           "--port-lamps",
                           "40",
                           "--inject-every",
                           "15",
                           "--wire-start",
                           "br",
                           "-o",
                           Path("sign.lmd"),
                           "-o",
                           Path("sign.dxf"),
                           "-o",
                           Path("sign.xmodel"),
                           "-o",
                           Path("sign.csv"),
                           "-o",
                           Path("sign.pdf"),
                           "--wiring"});
  ASSERT_EQ(layout.ExitCode, 0) << layout.Err.toStdString();
  // The order is that of the -o options, with sign.lsp put in front of the project it belongs to.
  EXPECT_EQ(layout.Out, QStringList({Path("sign.lsp"), Path("sign.lmd"), Path("sign.dxf"),
                                     Path("sign.xmodel"), Path("sign.csv"), Path("sign.pdf")})
                                .join('\n') +
                            '\n');
  EXPECT_TRUE(Read("sign.dxf").contains("WIRENO"));
  EXPECT_TRUE(Read("sign.xmodel").contains("<custommodel"));
  const QByteArray csv = Read("sign.csv");
  EXPECT_TRUE(csv.startsWith("chain,index,x_mm,y_mm,character,stroke\r\n"));
  const qint64 lamps = Run({"count", Path("sign.lmd")}).Out.trimmed().toLongLong();
  // One header row and one row a lamp, each ended by a newline. Splitting therefore leaves an
  // empty piece at the end, and mid(1, lamps) drops both it and the header.
  EXPECT_EQ(csv.count('\n'), lamps + 1);
  // No chain passes 40 lamps: no index above 40.
  for (const QByteArray& line : csv.split('\n').mid(1, lamps))
    EXPECT_LE(line.split(',')[1].toInt(), 40) << line.toStdString();

  // Opened again, the same settings give the same order; other settings
  // another one.
  const QStringList same = {"--port-lamps", "40", "--inject-every", "15", "--wire-start", "br"};
  // The wiring is worked out again from the saved project, and the whole CSV must come out byte
  // for byte the same.
  ASSERT_EQ(Run(QStringList{"open", Path("sign.lmd"), "--quiet", "-o", Path("again.csv")} + same)
                .ExitCode,
            0);
  EXPECT_EQ(Read("again.csv"), csv);
  // Without the options the same project gives a different list: opening it does not bring back
  // the wiring options of the layout run.
  ASSERT_EQ(Run({"open", Path("sign.lmd"), "--quiet", "-o", Path("other.csv")}).ExitCode, 0);
  EXPECT_NE(Read("other.csv"), csv);

  const TRun stats = Run(QStringList{"stats", Path("sign.lmd"), "--json"} + same);
  ASSERT_EQ(stats.ExitCode, 0) << stats.Err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(stats.Out.toUtf8()).object();
  const QJsonArray chains = json["chains"].toArray();
  EXPECT_EQ(json["total"]["chains"].toInteger(), chains.size());
  // A lower bound, since a chain may hold fewer than 40 lamps: 81 lamps need at least (81 + 39) /
  // 40 = 3 chains.
  EXPECT_GE(chains.size(), (lamps + 39) / 40);
  double wire = 0;
  qint64 inChains = 0;
  for (const QJsonValue& chain : chains) {
    EXPECT_EQ(chain.toObject().keys(),
              (QStringList{"first", "lamps", "last", "lead_mm", "number", "wire_mm"}));
    EXPECT_LE(chain["lamps"].toInteger(), 40);
    inChains += chain["lamps"].toInteger();
    wire += chain["wire_mm"].toDouble();
  }
  // With the limit checked for each chain, the sum shows that no lamp is left out or counted twice
  // overall.
  EXPECT_EQ(inChains, lamps);
  // The total may differ from the sum of the printed lengths by 0.1 mm a chain, so 5 chains allow
  // 0.5 mm.
  EXPECT_NEAR(json["total"]["wire_mm"].toDouble(), wire, 0.1 * static_cast<double>(chains.size()));
  EXPECT_GT(json["total"]["injections"].toInteger(), 0);
  const TRun table = Run(QStringList{"stats", Path("sign.lmd")} + same);
  // 右下角 is the bottom right corner, the table's wording for br.
  EXPECT_TRUE(table.Out.contains("右下角")) << table.Out.toStdString();
  EXPECT_TRUE(table.Out.contains("线长(m)")) << table.Out.toStdString();

  const struct {
    QStringList Args;
    const char* Message;
  } Refused[] = {
      {{"open", Path("sign.lmd"), "--wire-start", "middle", "-o", Path("x.csv")}, "--wire-start"},
      {{"open", Path("sign.lmd"), "--port-lamps", "0", "-o", Path("x.csv")}, "--port-lamps"},
      {{"stats", Path("sign.lmd"), "--inject-every", "-5"}, "--inject-every"},
  };
  for (const auto& Case : Refused)
    ExpectRefused(Case.Args, Case.Message);
  // Both refused open commands named x.csv as output; a rejected option must leave no file behind.
  EXPECT_FALSE(QFile::exists(Path("x.csv")));
}

TEST_F(CommandLine, BillOfMaterialsCountsWhatTheStatisticsCount) {
  ASSERT_EQ(
      Run({"layout", "--text", "欢迎", "--quiet", "--port-lamps", "30", "-o", Path("sign.lmd")})
          .ExitCode,
      0);
  // Both stats runs below need the chain limit of the layout, or their chains could not be
  // compared.
  const QStringList same = {"--port-lamps", "30"};
  const QJsonObject stats =
      QJsonDocument::fromJson(
          Run(QStringList{"stats", Path("sign.lmd"), "--json"} + same).Out.toUtf8())
          .object();
  const QJsonObject total = stats["total"].toObject();
  // With 3 ports a controller, more than 8 chains take at least three controllers, so the division
  // further down is put to real use.
  ASSERT_GT(total["chains"].toInteger(), 8);

  // Controllers of 3 ports and unit prices from the settings file.
  QFile ini(Path("shop.ini"));
  // A file of its own, handed over with --settings, so the first stats run is not affected by it.
  // It sets only ports and prices, which is why lamps, supplies and wire must still match that
  // run.
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[system]\r\nControllerPorts=3\r\nPrice.Lamp=0.5\r\nPrice.WirePerMetre=2\r\n");
  ini.close();
  const TRun bom = Run(
      QStringList{"stats", Path("sign.lmd"), "--bom", "--json", "--settings", Path("shop.ini")} +
      same);
  ASSERT_EQ(bom.ExitCode, 0) << bom.Err.toStdString();
  const QJsonObject bill = QJsonDocument::fromJson(bom.Out.toUtf8()).object();
  EXPECT_EQ(bill["lamps"][0]["count"].toInteger(), total["lamps"].toInteger());
  EXPECT_EQ(bill["lamps"][0]["diameter_mm"].toDouble(), 26);
  EXPECT_EQ(bill["supplies"][0]["count"].toInteger(), total["supplies"].toInteger());
  const qint64 chains = total["chains"].toInteger();
  // Rounded up to whole controllers: 10 chains on 3 ports give (10 + 2) / 3 = 4.
  EXPECT_EQ(bill["controllers"]["count"].toInteger(), (chains + 2) / 3);
  EXPECT_EQ(bill["wire"]["wire_mm"].toDouble(), total["wire_mm"].toDouble());
  EXPECT_EQ(bill["wire"]["lead_mm"].toDouble(), total["lead_mm"].toDouble());
  EXPECT_EQ(bill["wire"]["chains"].toArray().size(), chains);
  EXPECT_EQ(bill["injections"].toInteger(), total["injections"].toInteger());
  // Lamps and wire priced, supplies and controllers not.
  const QJsonArray items = bill["items"].toArray();
  // Stops the test here if the rows differ, because the checks below pick rows by position.
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[0]["amount"].toDouble(), 0.5 * total["lamps"].toDouble());
  // An item without a price has an explicit null as its amount. A missing key would read as
  // undefined, which isNull does not accept.
  EXPECT_TRUE(items[1]["amount"].isNull());
  // Rows 3 and 4 both hold wire in metres and share the one price per metre.
  const double wireMetres = items[3]["quantity"].toDouble() + items[4]["quantity"].toDouble();
  // For example, 400 lamps at 0.5 and 30 m at 2 make 200 + 60 = 260. The tolerance leaves room for
  // amounts rounded to hundredths.
  EXPECT_NEAR(bill["total_price"].toDouble(), 0.5 * total["lamps"].toDouble() + 2 * wireMetres,
              0.011);

  const TRun table = Run(QStringList{"stats", Path("sign.lmd"), "--bom"} + same);
  EXPECT_TRUE(table.Out.contains("控制器")) << table.Out.toStdString();
  EXPECT_TRUE(table.Out.contains("合计")) << table.Out.toStdString();
}

TEST_F(CommandLine, SubcommandHelpPrintsItsUsage) {
  for (const char* sub : {"layout", "open", "relayout", "count", "xlsx", "render", "stats"}) {
    SCOPED_TRACE(sub);
    for (const char* help : {"--help", "-h"}) {
      // Help wins over everything else on the line: --quiet does not silence it, and missing
      // inputs, such as the text for layout, are not reported.
      const TRun run = Run({sub, "--quiet", help, "-o", Path("x.lmd")});
      EXPECT_EQ(run.ExitCode, 0);
      EXPECT_TRUE(run.Out.startsWith(QStringLiteral("usage: lumidot %1").arg(sub)))
          << run.Out.toStdString();
      EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    }
  }
  // The runs above all named x.lmd as output, and help must not write it.
  EXPECT_FALSE(QFile::exists(Path("x.lmd")));
  // After "--" it is an argument like any other.
  EXPECT_EQ(Run({"count", "--", "--help"}).ExitCode, 1);
}

// The lamp corners of a project file, in file order.
QList<QPointF> LampCorners(const QByteArray& File) {
  // Pairs count only between "Begin Circle" and its end line, since other blocks also hold lines
  // with "=". Inside, "44=82" becomes the point (44, 82). Trimming removes the "\r" left by the
  // split, without which the begin line would never match.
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
  // The loops below would pass on empty lists, so a fair number of lamps is required first.
  ASSERT_GT(before.size(), 100);
  // Pitch 38, half gap 6: every corner lies on 38 k + 6.
  for (const QList<QPointF>* lamps : {&before, &after})
    for (const QPointF& p : *lamps) {
      // std::remainder measures to the nearest multiple, so a tiny error on either side stays near
      // 0: 82 gives 76 - 2 * 38 = 0, and 81.9999999999 gives about -1e-10, where fmod would return
      // almost 38.
      EXPECT_NEAR(std::remainder(p.x() - 6, 38), 0, 1e-9) << p.x();
      EXPECT_NEAR(std::remainder(p.y() - 6, 38), 0, 1e-9) << p.y();
    }
  // The pushed-out outlines hold every lamp they held.
  for (const QPointF& p : before)
    EXPECT_TRUE(after.contains(p)) << p.x() << ", " << p.y();
}

TEST_F(CommandLine, RelayoutStartsFromTheDesignAtAnyLampSize) {
  ASSERT_EQ(Run({"layout", "--text", "欢迎", "--quiet", "-o", Path("a.lmd")}).ExitCode, 0);
  // Relayout after relayout: the same project, name aside.
  ASSERT_EQ(Run({"relayout", Path("a.lmd"), "--quiet", "-o", Path("b.lmd")}).ExitCode, 0);
  ASSERT_EQ(Run({"relayout", Path("b.lmd"), "--quiet", "-o", Path("c.lmd")}).ExitCode, 0);
  QByteArray once = Read("b.lmd");
  once.replace("Name=b", "Name=c");
  EXPECT_EQ(once, Read("c.lmd"));
  // The first layout, too, must equal the relaid project, so relayout with unchanged settings
  // alters only the name.
  QByteArray laid = Read("a.lmd");
  laid.replace("Name=a", "Name=c");
  EXPECT_EQ(laid, Read("c.lmd"));

  // Another lamp size: what a new layout at that size gives.
  const QStringList small = {"--diameter", "5", "--gap-h", "5", "--gap-v", "5"};
  // Starts from the project laid out with the default lamps, so nothing of the old lamp size may
  // show in d.lmd.
  ASSERT_EQ(
      Run(QStringList{"relayout", Path("a.lmd"), "--quiet", "-o", Path("d.lmd")} + small).ExitCode,
      0);
  ASSERT_EQ(
      Run(QStringList{"layout", "--text", "欢迎", "--quiet", "-o", Path("e.lmd")} + small).ExitCode,
      0);
  QByteArray relaid = Read("d.lmd");
  relaid.replace("Name=d", "Name=e");
  EXPECT_EQ(relaid, Read("e.lmd"));
  // The expected text says that the lamp diameter must be greater than 0.
  ExpectRefused({"relayout", Path("a.lmd"), "--diameter", "0", "-o", Path("f.lmd")},
                "灯管直径必须大于0");
}

TEST_F(CommandLine, OpenAddsTextInTheNextBoxOfTheFileFlow) {
  // The doubled backslash hands the program a backslash and an n, which it reads as a line break,
  // giving two columns of two characters.
  ASSERT_EQ(Run({"layout", "--text", "欢迎\\n光临", "--vertical", "--letter-spacing", "-100",
                 "--width", "300", "--height", "300", "--diameter", "10", "--gap-h", "5", "--gap-v",
                 "5", "--quiet", "-o", Path("v.lmd")})
                .ExitCode,
            0);
  // No direction, box size or spacing is passed, so the place of the added character must come
  // from the saved project.
  const TRun added = Run({"open", Path("v.lmd"), "--add", "喜", "--quiet", "-o", Path("w.lmd")});
  ASSERT_EQ(added.ExitCode, 0) << added.Err.toStdString();
  const QByteArray saved = Read("w.lmd");
  EXPECT_TRUE(saved.contains("Begin Flow\r\nDirection=Vertical\r\nLetterSpacing=-100\r\n"));
  // 喜 below 临, the last character: same column, 200 further down.
  const QList<QByteArray> lines = saved.split('\n');
  // Boxes are collected in file order, so index 3 is 临 and index 4 the added 喜. The 16 and 15 used
  // below are the lengths of the two key prefixes.
  QList<double> lefts, tops;
  for (const QByteArray& line : lines) {
    if (line.startsWith("FRealBound.Left="))
      lefts.append(line.mid(16).trimmed().toDouble());
    if (line.startsWith("FRealBound.Top="))
      tops.append(line.mid(15).trimmed().toDouble());
  }
  ASSERT_EQ(lefts.size(), 5);
  EXPECT_DOUBLE_EQ(lefts[4], lefts[3]);
  // A box height of 300 with a letter spacing of -100 makes a step of 200.
  EXPECT_DOUBLE_EQ(tops[4], tops[3] + 200);
}

TEST_F(CommandLine, ThinPartsFillOrSkipAndTheNightView) {
  // 三 at 300 mm with the first-use lamps: skipped, two of its strokes stay
  // dark and it is said; filled, every stroke has lamps and nothing is said.
  const TRun skip = Run({"layout", "--text", "三", "--width", "300", "--height", "300",
                         "--thin-parts", "skip", "--quiet", "-o", Path("skip.lmd")});
  ASSERT_EQ(skip.ExitCode, 0);
  // The message says that there are no lamps. It is a warning: it appears despite --quiet, and the
  // exit code stays 0.
  EXPECT_TRUE(skip.Err.contains(QStringLiteral("没有灯管"))) << skip.Err.toStdString();
  const TRun fill = Run({"layout", "--text", "三", "--width", "300", "--height", "300",
                         "--thin-parts", "fill", "--quiet", "-o", Path("fill.lmd")});
  ASSERT_EQ(fill.ExitCode, 0);
  EXPECT_EQ(fill.Err, "");
  EXPECT_GT(LampCorners(Read("fill.lmd")).size(), LampCorners(Read("skip.lmd")).size() + 5);
  // Relayout takes the option, else the settings file's choice (first use:
  // fill).
  EXPECT_TRUE(Run({"relayout", Path("skip.lmd"), "--thin-parts", "skip", "--quiet", "-o",
                   Path("again.lmd")})
                  .Err.contains(QStringLiteral("没有灯管")));
  // The earlier choice to skip is not taken over from skip.lmd.
  EXPECT_EQ(Run({"relayout", Path("skip.lmd"), "--quiet", "-o", Path("lit.lmd")}).Err, "");
  EXPECT_EQ(Run({"layout", "--text", "三", "--thin-parts", "some", "-o", Path("x.lmd")}).ExitCode,
            1);

  // The night view: a dark picture with bright lamps.
  ASSERT_EQ(
      Run({"render", Path("fill.lmd"), "--night", "--quiet", "-o", Path("night.png")}).ExitCode, 0);
  const QImage night(Path("night.png"));
  ASSERT_FALSE(night.isNull());
  int bright = 0, dark = 0;
  // Every fourth pixel in both directions is enough, one in sixteen. Greys from 40 to 200 count as
  // neither bright nor dark.
  for (int y = 0; y < night.height(); y += 4)
    for (int x = 0; x < night.width(); x += 4) {
      const int grey = qGray(night.pixel(x, y));
      bright += grey > 200;
      dark += grey < 40;
    }
  EXPECT_GT(bright, 0);
  // Compared only after bright is known to be above 0, since with no bright pixel a single dark
  // one would do.
  EXPECT_GT(dark, 10 * bright);
  // The night view is refused for SVG, though plain rendering accepts it.
  EXPECT_EQ(Run({"render", Path("fill.lmd"), "--night", "-o", Path("night.svg")}).ExitCode, 1);
}

TEST_F(CommandLine, CharactersNoFontCanDrawAreSkippedAndSaid) {
  const TRun run =
      Run({"layout", "--text", "您ᚠ", "--add", "𠀀好", "--quiet", "-o", Path("x.lmd")});
  EXPECT_EQ(run.ExitCode, 0);
  // Each text reports its own skipped characters, --text before --add. The comparison is exact, so
  // no further line may appear; it holds only where no font the program can use covers these two
  // characters. 𠀀 takes two UTF-16 units but is reported as one code point.
  EXPECT_EQ(run.Err,
            "lumidot: 没有字体能显示这些字符，已跳过：ᚠ (U+16A0)\n"
            "lumidot: 没有字体能显示这些字符，已跳过：𠀀 (U+20000)\n");
  // The two remaining characters, 您 and 好, are still laid out.
  EXPECT_GT(LampCorners(Read("x.lmd")).size(), 100);
}

TEST_F(CommandLine, FailuresExitWithOneLineAndUsageErrorsWithTwo) {
  QFile garbage(Path("garbage.lmd"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  // The blocks are opened but never closed, so reading the project must fail.
  garbage.write("Begin Words\r\nBegin Word\r\nFWordStr=x\r\n");
  garbage.close();

  struct Case {
    QStringList Args;
    int ExitCode;
  };
  // Exit code 2 stands for a malformed command line: an unknown subcommand or option, or a missing
  // value, input or output. Exit code 1 stands for a well-formed command whose value or file is
  // rejected. The last case gives 2 although its file is unreadable too, so the unknown option
  // takes precedence.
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
  // An unknown option, an option with an empty value and an extra argument after "--".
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
    // A window that opened would keep the process running, and the wait in RunLumidot would end in
    // a failure.
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Reason))) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("usage: lumidot")) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
  }
}

}  // namespace
