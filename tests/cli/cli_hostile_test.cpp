// The command line against a hostile user: targets that are read-only,
// folders, pipes or devices, a full disk, line breaks where a line-based
// file cannot take them, an output that would replace its input, documents
// past the memory budget and extreme texts. Each case ends with its exit
// code and one line on stderr, and every file that existed before keeps its
// bytes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>

#include "cli_run.h"

namespace {

using lumidot::testing::RunLumidot;
using lumidot::testing::TRun;

class HostileCommandLine : public ::testing::Test {
 protected:
  // FileSizeLimit > 0 stands in for a full disk (see RunLumidot).
  TRun Run(const QStringList& Args, rlim_t FileSizeLimit = 0, bool DefaultSignal = false) {
    return RunLumidot(Args, Dir.path(), Settings.filePath(QStringLiteral("System.ini")),
                      FileSizeLimit, DefaultSignal);
  }

  // Runs lumidot through the shell, for arguments that are no UTF-8
  // (QProcess would pass them as UTF-8): Script gets the program as "$0".
  TRun RunShell(const QString& Script) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIDOT_SETTINGS"), Settings.filePath(QStringLiteral("System.ini")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(Dir.path());
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), Script, QStringLiteral(LUMIDOT_EXECUTABLE)});
    EXPECT_TRUE(process.waitForFinished(120000)) << Script.toStdString();
    TRun run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromLatin1(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  // A file whose last change was a minute ago.
  void PutOld(const char* Name, const QByteArray& Bytes) const {
    Put(Name, Bytes);
    timeval Times[2] = {};
    ::gettimeofday(&Times[0], nullptr);
    Times[0].tv_sec -= 60;
    Times[1] = Times[0];
    ASSERT_EQ(::utimes(Path(Name).toUtf8().constData(), Times), 0);
  }

  void Put(const char* Name, const QByteArray& Bytes) const {
    QFile file(Path(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Name;
    file.write(Bytes);
  }

  // Every entry of the folder: a regular file by a digest of its bytes, a
  // link by its target, anything else by its kind (a pipe is never opened).
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> entries;
    QDirIterator it(Dir.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QFileInfo info(path);
      QByteArray state;
      if (info.isSymLink()) {
        state = "link " + info.symLinkTarget().toUtf8();
      } else if (info.isDir()) {
        state = "folder";
      } else if (info.isFile()) {
        QFile file(path);
        state = file.open(QIODevice::ReadOnly)
                    ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                    : QByteArray("unreadable");
      } else {
        state = "special";
      }
      entries.insert(path, state);
    }
    return entries;
  }

  QTemporaryDir Dir;
  QTemporaryDir Settings;  // kept apart, so the snapshots never see it
};

// The start of a project file up to "End Hole": the lattice pitch, the lamp
// diameter and the character box; the other parameters keep their values
// (their lines hold another key).
QByteArray Start(const char* Name, double Pitch, double Diameter, double Box) {
  const QByteArray P = QByteArray::number(Pitch);
  const QByteArray B = QByteArray::number(Box);
  QByteArray Bytes = "Begin Words\r\nName=" + QByteArray(Name) +
                     "\r\nBegin Hole\r\nFRealWidth=" + P + "\r\nFRealHeight=" + P +
                     "\r\nFRealInterH=" + QByteArray::number(Pitch - Diameter) +
                     "\r\nFRealInterV=" + QByteArray::number(Pitch - Diameter) +
                     "\r\nFRealDiameter=" + QByteArray::number(Diameter) + "\r\nFWordHeight=" + B +
                     "\r\nFWordWidth=" + B + "\r\n";
  for (int i = 0; i < 8; ++i)
    Bytes += "Kept=\r\n";
  return Bytes + "End Hole\r\n";
}

// A project file with one outline of Count vertices: past the budget of a
// document from 5,000,000 on.
QByteArray OneOutline(int Count) {
  QByteArray Bytes =
      Start("big", 38, 26, 1000) +
      "Begin Word\r\nFWordStr=a\r\n"
      "FRealBound.Left=20\r\nFRealBound.Top=0\r\nFRealBound.Width=1000\r\n"
      "FRealBound.Height=1000\r\nBegin BHS\r\nBegin BH\r\nBegin BHM\r\nBegin PolygonPts\r\n"
      "Count = " +
      QByteArray::number(Count) + "\r\n";
  Bytes.reserve(Bytes.size() + Count * 5 + 200);
  for (int i = 0; i < Count; ++i)
    Bytes += "0=0\r\n";
  Bytes +=
      "End PolygonPts\r\nEnd BHM\r\nBegin BHSub\r\nBegin Polygons\r\nEnd Polygons\r\n"
      "End BHSub\r\nBegin BHC\r\nBegin Circle\r\nEnd  Circle\r\nEnd BHC\r\nEnd BH\r\n"
      "End BHS\r\nEnd Word\r\nEnd Words\r\n";
  return Bytes;
}

// Forty squares of 489 mm on a 1 mm lattice, no lamps yet: a relayout would
// need about 9.5 million lamps.
QByteArray FortySquares() {
  QByteArray Bytes = Start("squares", 1, 0.5, 500);
  for (int i = 0; i < 40; ++i) {
    const QByteArray L = QByteArray::number(20 + i * 500);
    const QByteArray R = QByteArray::number(20 + i * 500 + 489);
    Bytes += "Begin Word\r\nFWordStr=A\r\nFRealBound.Left=" + L +
             "\r\nFRealBound.Top=0\r\nFRealBound.Width=500\r\nFRealBound.Height=500\r\n"
             "Begin BHS\r\nBegin BH\r\nBegin BHM\r\nBegin PolygonPts\r\nCount = 5\r\n" +
             L + "=0\r\n" + R + "=0\r\n" + R + "=489\r\n" + L + "=489\r\n" + L +
             "=0\r\nEnd PolygonPts\r\nEnd BHM\r\nBegin BHSub\r\nBegin Polygons\r\n"
             "End Polygons\r\nEnd BHSub\r\nBegin BHC\r\nBegin Circle\r\nEnd  Circle\r\n"
             "End BHC\r\nEnd BH\r\nEnd BHS\r\nEnd Word\r\n";
  }
  return Bytes + "End Words\r\n";
}

TEST_F(HostileCommandLine, EveryCaseEndsWithItsCodeAndMessageAndNoFileChanged) {
  ASSERT_EQ(Run({"layout", "--text", "您", "-o", Path("shop.lmd")}).ExitCode, 0);
  QFile::copy(Path("shop.lmd"), Path("ro.lmd"));
  Put("ro.lsp", "old script");
  ASSERT_EQ(::chmod(Path("ro.lmd").toUtf8().constData(), 0444), 0);
  ASSERT_TRUE(QDir(Dir.path()).mkpath("dir.lmd/inside"));
  Put("dir.lsp", "old script");
  Put("full.lsp", "old script");
  Put("full.lmd", "old project");
  Put("full.png", "old picture");
  Put("full.xlsx", "old workbook");
  Put("full.pdf", "old pattern");
  PutOld("remote.lmd.lock", "4242\nlumidot\nfaraway-pc\n");
  ASSERT_EQ(::mkfifo(Path("pipe").toUtf8().constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(Path("pipe"), Path("pipe.lmd")));
  ASSERT_TRUE(QFile::link(Path("pipe"), Path("pipe.png")));
  Put("big.lmd", OneOutline(5'000'001));
  Put("squares.lmd", FortySquares());
  // Numbers no layout takes: a box a million kilometres wide, a gap of
  // 1e308 mm.
  QByteArray HugeBox = OneOutline(5);
  HugeBox.replace("FRealBound.Width=1000", "FRealBound.Width=1e9");
  Put("hugebox.lmd", HugeBox);
  Put("hugegap.lmd",
      Start("gap", 38, 26, 1000).replace("FRealInterH=12", "FRealInterH=1e308") + "End Words\r\n");
  // A device node of our own (the null device's numbers), where we may
  // make one.
  const bool HaveDevice =
      ::mknod(Path("device").toUtf8().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
      QFile::link(Path("device"), Path("device.xlsx"));

  // A project whose bad line holds terminal commands (clear the screen, set
  // the window title).
  Put("esc.lmd",
      "Begin Words\r\nName=x\r\nBegin Word\r\nFWordStr=a\r\n"
      "FRealBound.Left=\x1b[2J\x1b]0;owned\x07\r\n");

  struct TCase {
    QStringList Args;
    int ExitCode;
    QString Message;  // a part of the one line on stderr
    rlim_t FileSizeLimit = 0;
    bool DefaultSignal = false;  // the program must see to SIGXFSZ itself
  };
  std::vector<TCase> Cases = {
      {{"layout", "--text", "您", "-o", Path("ro.lmd")}, 1, "只读"},
      {{"layout", "--text", "您", "-o", Path("dir.lmd")}, 1, "文件夹"},
      {{"layout", "--text", "您", "-o", Path("full.lmd")}, 1, "文件超过了允许的大小", 1024},
      {{"render", Path("shop.lmd"), "-o", Path("full.png")}, 1, "文件超过了允许的大小", 1024},
      {{"xlsx", Path("shop.lmd"), "-o", Path("full.xlsx")}, 1, Path("full.xlsx"), 1024},
      {{"render", Path("shop.lmd"), "--paper", "a4", "-o", Path("full.pdf")},
       1,
       "文件超过了允许的大小",
       1024},
      // A lock another machine made: refused, naming it and what to do.
      {{"layout", "--text", "您", "-o", Path("remote.lmd")}, 1, Path("remote.lmd.lock")},
      // An option that fits no output of its kind, refused before the first
      // output is written.
      {{"open", Path("shop.lmd"), "--true-scale", "-o", Path("first.svg"), "-o", Path("then.png")},
       1,
       "--true-scale"},
      {{"count", Path("pipe.lmd")}, 1, "命名管道"},
      {{"render", Path("shop.lmd"), "-o", Path("pipe.png")}, 1, "命名管道"},
      {{"layout", "--text", "您", "--font", "宋体\nEnd Words", "-o", Path("lines.lmd")},
       1,
       "字体名称中不能包含换行符"},
      {{"relayout", Path("shop.lmd"), "-o", Path("shop.relayout.lmd")}, 1, Path("shop.lmd")},
      {{"open", Path("shop.lmd"), "-o", Path("shop.png"), "-o", Path("shop")}, 1, "输入文件"},
      {{"count", Path("big.lmd")}, 1, "项目过大，无法处理"},
      {{"relayout", Path("squares.lmd"), "-o", Path("squares2.lmd")}, 1, "项目过大，无法处理"},
      {{"render", Path("shop.lmd"), "--scale", "1e-320", "-o", Path("tiny.png")}, 1, "太小"},
      {{"render", Path("shop.lmd"), "--scale", "1e6", "-o", Path("huge.png")}, 1, "太大"},
      // Said in a few words, not in all the digits of its size.
      {{"render", Path("shop.lmd"), "--scale", "1e300", "-o", Path("huge.png")},
       1,
       "超过 1000000000"},
      {{"render", Path("hugebox.lmd"), "-o", Path("hugebox.png")}, 1, "FRealBound.Width"},
      {{"count", Path("hugegap.lmd")}, 1, "FRealInterH"},
      // A name that leaves the project name empty says so.
      {{"layout", "--text", "您", "-o", Path("..dots.lmd")}, 1, "不以“.”开头"},
      {{"layout", "--text", "您", "--font", QString(100000, QLatin1Char('x')), "-o",
        Path("longfont.lmd")},
       1,
       "字体名称过长"},
      // A file-size limit whose signal would kill the program: the write
      // fails with its message, no temporary and no lock stay.
      {{"layout", "--text", "您", "-o", Path("full.lmd")}, 1, "文件超过了允许的大小", 1024, true},
      // Control characters never reach the terminal raw, and new text
      // refuses them.
      {{"count", Path("esc.lmd")}, 1, "\\u001b[2J\\u001b]0;owned\\u0007"},
      {{"layout", "--text", "a\x1b]0;owned\x07", "-o", Path("esc2.lmd")}, 1, "控制字符"},
      {{"layout", "--text", "a" + QString(31, QChar(0x0301)), "-o", Path("marks.lmd")},
       1,
       "组合符号"},
  };
  if (HaveDevice)
    Cases.push_back({{"xlsx", Path("shop.lmd"), "-o", Path("device.xlsx")}, 1, "设备"});

  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const QMap<QString, QByteArray> before = Snapshot();
    const TRun run = Run(c.Args, c.FileSizeLimit, c.DefaultSignal);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err.toStdString();
    // Plain Chinese: no English words besides paths, options and formats.
    QString words = run.Err.mid(9);
    words.remove(QRegularExpression(QRegularExpression::escape(Dir.path()) + "[^”\\s]*"));
    words.remove(
        QRegularExpression("--?[a-z-]+|\\.[a-z]+\\b|\\bF[A-Z][A-Za-z.]*|PDF|GB18030|\\\\u[0-9a-f]{"
                           "4}|owned|faraway-pc"));
    EXPECT_FALSE(words.contains(QRegularExpression("[A-Za-z]{3,}"))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QChar(0x1b))) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.startsWith("lumidot: ")) << run.Err.toStdString();
    EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
    EXPECT_LT(run.Err.size(), 300) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_TRUE(QFileInfo(Path("device")).exists() == HaveDevice);
}

TEST_F(HostileCommandLine, NaturalCommandsWriteWhatTheyNameAndNothingElse) {
  ASSERT_EQ(Run({"layout", "--text", "您", "-o", Path("shop.lmd")}).ExitCode, 0);
  PutOld("stale.lmd.lock", "");
  PutOld("junk.lmd.lock", "garbage\n");
  // A fresh lock naming a live process, which holds no lock on it.
  Put("live.lmd.lock",
      QByteArray::number(::getpid()) + "\nlumidot\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  struct TCase {
    QStringList Args;
    QStringList Written;  // the lines on stdout, the files that are new or changed
  };
  const TCase Cases[] = {
      {{"xlsx", Path("shop.lmd"), "-o", Path("shop.xlsx")}, {Path("shop.xlsx")}},
      {{"layout", "--text", "您", "-o", Path("dots.xlsx")}, {Path("dots.xlsx")}},
      {{"relayout", Path("shop.lmd"), "-o", Path("shop.xlsx")}, {Path("shop.xlsx")}},
      // Locks that no save of ours holds are taken over.
      {{"layout", "--text", "您", "-o", Path("stale.lmd")}, {Path("stale.lsp"), Path("stale.lmd")}},
      {{"layout", "--text", "您", "-o", Path("junk.lmd")}, {Path("junk.lsp"), Path("junk.lmd")}},
      {{"layout", "--text", "您", "-o", Path("live.lmd")}, {Path("live.lsp"), Path("live.lmd")}},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    QFile::remove(Path("shop.xlsx"));
    QMap<QString, QByteArray> before = Snapshot();
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_EQ(run.Out, c.Written.join('\n') + '\n');
    QMap<QString, QByteArray> after = Snapshot();
    for (const QString& written : c.Written) {
      EXPECT_TRUE(after.contains(written)) << written.toStdString();
      after.remove(written);
      before.remove(written + ".lock");  // a stale lock goes with the save
    }
    EXPECT_EQ(after, before);
  }
  EXPECT_FALSE(QFileInfo::exists(Path("stale.lmd.lock")));
  EXPECT_FALSE(QFileInfo::exists(Path("junk.lmd.lock")));
  EXPECT_FALSE(QFileInfo::exists(Path("live.lmd.lock")));

  // Names of up to 255 bytes save, though the temporaries and the lock
  // add to them.
  for (const int Length : {245, 251, 255}) {
    SCOPED_TRACE(Length);
    const QString Stem = Path(QByteArray(Length - 4, 'n').constData());
    const QMap<QString, QByteArray> before = Snapshot();
    const TRun run = Run({"open", Path("shop.lmd"), "-o", Stem + ".lmd"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QMap<QString, QByteArray> after = Snapshot();
    EXPECT_TRUE(after.remove(Stem + ".lmd") == 1 && after.remove(Stem + ".lsp") == 1);
    EXPECT_EQ(after, before);
  }

  // A family nobody has: said on stderr, and the work is done.
  const TRun font = Run({"layout", "--text", "您", "--font", "无此字体Xq", "-o", Path("font.png")});
  EXPECT_EQ(font.ExitCode, 0);
  EXPECT_EQ(font.Err.count('\n'), 1) << font.Err.toStdString();
  EXPECT_TRUE(font.Err.contains("无此字体Xq") && font.Err.contains("将用"))
      << font.Err.toStdString();

  // A font file without Chinese glyphs: said, not drawn silently in
  // another font.
  const QString Latin = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (QFileInfo::exists(Latin)) {
    const TRun latin =
        Run({"layout", "--text", "您a好", "--font-file", Latin, "-o", Path("latin.png")});
    EXPECT_EQ(latin.ExitCode, 0);
    EXPECT_TRUE(latin.Err.contains("没有“您好”的字形")) << latin.Err.toStdString();
  }
}

TEST_F(HostileCommandLine, TheGridEndsAtTheLastCharacter) {
  // Four characters of 1000 mm, written, opened and drawn true to size:
  // the sheet ends at the last character, not a box further on.
  ASSERT_EQ(Run({"layout", "--text", "您", "--add", "好", "--add", "您", "--add", "好", "-o",
                 Path("four.lmd")})
                .ExitCode,
            0);
  for (const QStringList& Args :
       {QStringList{"layout", "--text", "您好您好", "--true-scale", "-o", Path("new.svg")},
        QStringList{"open", Path("four.lmd"), "--true-scale", "-o", Path("opened.svg")}}) {
    SCOPED_TRACE(Args.join(' ').toStdString());
    const TRun run = Run(Args);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QFile svg(run.Out.trimmed());
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch width =
        QRegularExpression("width=\"([0-9.]+)mm\"").match(QString::fromUtf8(svg.readAll()));
    ASSERT_TRUE(width.hasMatch());
    EXPECT_LT(width.captured(1).toDouble(), 4100);
  }
}

TEST_F(HostileCommandLine, NamesThatAreNoUtf8AreUsedAsGiven) {
  // 店 in GBK (B5 EA), as a file copied from such a system is named.
  ASSERT_EQ(Run({"layout", "--text", "您", "-o", Path("shop.lmd")}).ExitCode, 0);
  const QByteArray Gbk = QFile::encodeName(Dir.path()) + "/\xb5\xea";
  ASSERT_EQ(::link(QFile::encodeName(Path("shop.lmd")).constData(), (Gbk + ".lmd").constData()), 0);
  const QString Lamps = Run({"count", Path("shop.lmd")}).Out;

  TRun run = RunShell("exec \"$0\" count \"$(printf '\\265\\352.lmd')\"");
  EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Out, Lamps);
  run = RunShell(
      "exec \"$0\" open \"$(printf '\\265\\352.lmd')\" -o \"$(printf '\\265\\3522.lmd')\"");
  EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  struct stat Stat {};
  EXPECT_EQ(::stat((Gbk + "2.lmd").constData(), &Stat), 0);
  EXPECT_EQ(::stat((Gbk + "2.lsp").constData(), &Stat), 0);
  EXPECT_EQ(run.Out.toLatin1(),
            "\xb5\xea"
            "2.lsp\n\xb5\xea"
            "2.lmd\n");
}

TEST_F(HostileCommandLine, ExtremeButValidWorkSucceedsWithoutTouchingOtherFiles) {
  ASSERT_EQ(Run({"layout", "--text", "您", "-o", Path("shop.lmd")}).ExitCode, 0);
  const QString Lamps = Run({"count", Path("shop.lmd")}).Out;

  // A line break in the file name becomes "_" in the Name= line; the file
  // reads back whole.
  QMap<QString, QByteArray> before = Snapshot();
  TRun run = Run({"open", Path("shop.lmd"), "-o", Path("x\nEnd Words.lmd")});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
  QFile saved(Path("x\nEnd Words.lmd"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("\r\nName=x_End Words\r\n"));
  EXPECT_EQ(Run({"count", Path("x\nEnd Words.lmd")}).Out, Lamps);
  QMap<QString, QByteArray> after = Snapshot();
  after.remove(Path("x\nEnd Words.lmd"));
  after.remove(Path("x\nEnd Words.lsp"));
  EXPECT_EQ(after, before);

  // A box just within the limits: a grid of more lines than the sheet
  // takes is left out, and the picture is the same on every run.
  QByteArray WideBox = OneOutline(5);
  WideBox.replace("FRealBound.Width=1000", "FRealBound.Width=99999000");
  Put("widebox.lmd", WideBox);
  QByteArray Pictures[2];
  for (QByteArray& Picture : Pictures) {
    run = Run({"render", Path("widebox.lmd"), "-o", Path("widebox.svg")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QFile svg(Path("widebox.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    Picture = svg.readAll();
  }
  EXPECT_EQ(Pictures[0], Pictures[1]);
  EXPECT_FALSE(Pictures[0].contains("#c0c0c0"));  // no grid line

  // The 500th character lies 499 m to the right and still gets its lamps.
  before = Snapshot();
  run = Run({"layout", "--text", QString(499, QLatin1Char(' ')) + "您", "--quiet", "-o",
             Path("long.lmd")});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_GT(Run({"count", Path("long.lmd")}).Out.trimmed().toLongLong(), 50);
  after = Snapshot();
  after.remove(Path("long.lmd"));
  after.remove(Path("long.lsp"));
  EXPECT_EQ(after, before);
}

}  // namespace
