// The command line's picture and DXF artwork: --image traced and --dxf read
// into a character after the text, in the order given, what was skipped
// said, and the tracing options checked before any work.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "cli_run.h"
#include "files/codepage.h"

namespace {

using lumidot::testing::RunLumidot;
using lumidot::testing::TRun;

class CommandLineImport : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage Picture(400, 200, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    Painter.fillRect(50, 50, 300, 100, Qt::black);
    Painter.end();
    ASSERT_TRUE(Picture.save(Path("logo.png")));
    QFile Drawing(Path("logo.dxf"));
    ASSERT_TRUE(Drawing.open(QIODevice::WriteOnly));
    Drawing.write(
        "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\nCUT\n10\n0\n20\n0\n40\n20\n"
        "0\nLINE\n8\nCUT\n10\n50\n20\n0\n11\n60\n21\n0\n0\nMTEXT\n8\nNOTE\n10\n0\n20\n0\n"
        "0\nENDSEC\n0\nEOF\n");
  }
  TRun Run(const QStringList& Args) {
    return RunLumidot(Args, Dir.path(), Dir.filePath(QStringLiteral("System.ini")));
  }
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
  QString Project(const char* Name) const {
    QFile File(Path(Name));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Name;
    return lumidot::FromGb18030(File.readAll());
  }

  QTemporaryDir Dir;
};

TEST_F(CommandLineImport, PictureAndDrawingAfterTheTextInOrder) {
  const TRun Layout =
      Run({"layout", "--text", "欢", "--dxf", Path("logo.dxf"), "--image", Path("logo.png"),
           "--image-height", "300", "--dxf-width", "400", "--quiet", "-o", Path("shop.lmd")});
  ASSERT_EQ(Layout.ExitCode, 0) << Layout.Err.toStdString();
  // The open line and the text are named, where they are.
  EXPECT_TRUE(Layout.Err.contains(QStringLiteral("未闭合的线段链（图层 CUT")))
      << Layout.Err.toStdString();
  EXPECT_TRUE(Layout.Err.contains(QStringLiteral("MTEXT（图层 NOTE"))) << Layout.Err.toStdString();
  const QString Text = Project("shop.lmd");
  const qsizetype Drawing =
      Text.indexOf(QStringLiteral("FWordStr=logo.dxf\r\nFRealBound.Left=1020\r\n"));
  const qsizetype Picture = Text.indexOf(QStringLiteral("FWordStr=logo.png\r\n"));
  EXPECT_GE(Drawing, 0) << Text.left(3000).toStdString();
  EXPECT_GT(Picture, Drawing);
  EXPECT_TRUE(Text.contains(QStringLiteral("FRealBound.Width=400\r\nFRealBound.Height=400\r\n")))
      << Text.left(3000).toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("FRealBound.Width=900\r\nFRealBound.Height=300\r\n")))
      << Text.left(3000).toStdString();
}

TEST_F(CommandLineImport, RefusalsNameWhatIsWrong) {
  struct TCase {
    QStringList Args;
    QString Message;
  };
  const TCase Cases[] = {
      {{"--image", Path("logo.png"), "--threshold", "256"}, QStringLiteral("--threshold")},
      {{"--image", Path("logo.png"), "--despeckle", "1.5"}, QStringLiteral("--despeckle")},
      {{"--image", Path("logo.png"), "--corners", "2"}, QStringLiteral("--corners")},
      {{"--image", Path("logo.png"), "--image-height", "1", "--image-width", "1"},
       QStringLiteral("只能给一个")},
      {{"--dxf", Path("logo.dxf"), "--dxf-height", "0"}, QStringLiteral("--dxf-height")},
      {{"--image", Path("logo.dxf")}, QStringLiteral("不是可读的图片")},
      {{"--dxf", Path("logo.png")}, QStringLiteral("不是 DXF 图纸")},
      // White on black: nothing dark to trace.
      {{"--image", Path("logo.png"), "--threshold", "0"}, QStringLiteral("没有可描出的图形")},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Args.join(' ').toStdString());
    const TRun Layout =
        Run(QStringList{"layout", "--text", "您", "--quiet", "-o", Path("x.lmd")} + Case.Args);
    EXPECT_EQ(Layout.ExitCode, 1);
    EXPECT_TRUE(Layout.Err.contains(Case.Message)) << Layout.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("x.lmd")));
  }
}

}  // namespace
