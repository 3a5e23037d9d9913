// The PDF pattern, read back with the poppler tools: page sizes and counts
// from pdfinfo, and a rendered page (pdftoppm) that shows a lamp where the
// drawing has it.
#include "files/pdf_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "files/shop_drawing.h"
#include "files_fixture.h"
#include "layout/document_wiring.h"
#include "shop_reader.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::DefaultHole;

struct TPdfInfo {
  int Pages = 0;
  double WidthPt = 0;
  double HeightPt = 0;
};

std::optional<TPdfInfo> ReadPdfInfo(const QString& Path) {
  const auto Out = testing::RunTool("pdfinfo", {Path});
  if (!Out) {
    return std::nullopt;
  }
  TPdfInfo Info;
  const QString Text = QString::fromUtf8(*Out);
  const auto Pages = QRegularExpression(R"(Pages:\s+(\d+))").match(Text);
  const auto Size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(Text);
  if (!Pages.hasMatch() || !Size.hasMatch()) {
    return std::nullopt;
  }
  Info.Pages = Pages.captured(1).toInt();
  Info.WidthPt = Size.captured(1).toDouble();
  Info.HeightPt = Size.captured(2).toDouble();
  return Info;
}

double Points(double Mm) {
  return Mm / 25.4 * 72;
}

// One character: a 100 × 100 stroke at (20, 100) with one lamp centred at
// (53, 143), or a stroke Width long.
TDocument OneLamp(double Width = 100) {
  TDocument Words;
  AddStroke(AddWord(Words, "口", 20),
            {{20, 100}, {20 + Width, 100}, {20 + Width, 200}, {20, 200}, {20, 100}}, {},
            {{40, 130}});
  return Words;
}

QRectF ExtentOf(const TDocument& Words, bool Mirror = false) {
  return BuildShopDrawing(Words, DefaultHole(), ComputeLampStats(Words, TPowerSettings()), Mirror)
      .Extent;
}

TEST(PdfExport, PaperSizesAndPageCounts) {
  QTemporaryDir Dir;
  const TDocument Wide = OneLamp(400);
  const QRectF Extent = ExtentOf(Wide);
  ASSERT_EQ(Extent.width(), 400);   // the label is narrower
  ASSERT_EQ(Extent.height(), 160);  // 100 and the 40 mm label above
  const struct {
    TPaper Paper;
    int Pages;
    double WidthMm, HeightMm;
  } Cases[] = {
      {TPaper::Plot, 1, 420, 180},
      // 190 mm shown across an A4, 170 more on each further column.
      {TPaper::A4, 3, 210, 297},
      {TPaper::A3, 2, 297, 420},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Paper));
    const QString Path = Dir.filePath("wide.pdf");
    EXPECT_EQ(WritePdfPattern(Wide, DefaultHole(), TPowerSettings(), Path, Case.Paper, false),
              Case.Pages);
    const auto Info = ReadPdfInfo(Path);
    LUMIDOT_REQUIRE_TOOL(Info, "poppler-utils");
    EXPECT_EQ(Info->Pages, Case.Pages);
    EXPECT_NEAR(Info->WidthPt, Points(Case.WidthMm), 0.6);
    EXPECT_NEAR(Info->HeightPt, Points(Case.HeightMm), 0.6);
  }
}

TEST(PdfExport, RenderedPageShowsTheLampAtItsPlace) {
  QTemporaryDir Dir;
  for (const bool Mirror : {false, true}) {
    SCOPED_TRACE(Mirror);
    const TDocument Words = OneLamp();
    const QString Path = Dir.filePath("lamp.pdf");
    WritePdfPattern(Words, DefaultHole(), TPowerSettings(), Path, TPaper::Plot, Mirror);
    // 127 dpi: 5 pixels a millimetre.
    const auto Rendered = testing::RunTool(
        "pdftoppm", {"-r", "127", "-f", "1", "-l", "1", "-png", Path, Dir.filePath("page")});
    LUMIDOT_REQUIRE_TOOL(Rendered, "poppler-utils");
    const QImage Page(Dir.filePath("page-1.png"));
    ASSERT_FALSE(Page.isNull());
    const QRectF Extent = ExtentOf(Words, Mirror);
    // The stroke spans x 20 … 120; mirrored, the centre 53 lies at 87.
    const double X = Mirror ? 87 : 53;
    auto Pixel = [&](double Xmm, double Ymm) {
      return Page.pixelColor(static_cast<int>(std::lround((Xmm - Extent.left() + 10) * 5)),
                             static_cast<int>(std::lround((Ymm - Extent.top() + 10) * 5)));
    };
    auto IsRed = [](const QColor& C) { return C.red() > 200 && C.green() < 150 && C.blue() < 150; };
    EXPECT_TRUE(IsRed(Pixel(X, 143)));       // the drill cross
    EXPECT_TRUE(IsRed(Pixel(X + 13, 143)));  // the circle, 13 mm out
    EXPECT_TRUE(IsRed(Pixel(X, 143 - 13)));
    EXPECT_EQ(Pixel(X + 6, 143 + 6), QColor(Qt::white));  // inside, off the cross
    EXPECT_EQ(Pixel(Mirror ? 53 : 87, 143), QColor(Qt::white));
    const QColor Corner = Pixel(Mirror ? 120 : 20, 100);  // the outline's corner
    EXPECT_LT(Corner.lightness(), 160);
  }
}

// Two lamps a pitch apart: with the route a blue line joins their centres
// between the circles, without it the paper stays white there.
TEST(PdfExport, RouteIsDrawnOnRequest) {
  QTemporaryDir Dir;
  TDocument Words;
  AddStroke(AddWord(Words, "一", 20), {{20, 100}, {140, 100}, {140, 200}, {20, 200}, {20, 100}}, {},
            {{40, 130}, {78, 130}});
  for (const bool Wiring : {false, true}) {
    SCOPED_TRACE(Wiring);
    const QString Path = Dir.filePath(Wiring ? "route.pdf" : "plain.pdf");
    WritePdfPattern(Words, DefaultHole(), TPowerSettings(), Path, TPaper::Plot, false, nullptr,
                    Wiring ? std::optional(TWiringSettings()) : std::nullopt);
    const QString Stem = Dir.filePath(Wiring ? "route" : "plain");
    const auto Rendered =
        testing::RunTool("pdftoppm", {"-r", "127", "-f", "1", "-l", "1", "-png", Path, Stem});
    LUMIDOT_REQUIRE_TOOL(Rendered, "poppler-utils");
    const QImage Page(Stem + "-1.png");
    ASSERT_FALSE(Page.isNull());
    const QRectF Extent = ExtentOf(Words);
    // The bluest pixel around the midpoint (the thin line may fall between
    // two rows).
    const int X = static_cast<int>(std::lround((72 - Extent.left() + 10) * 5));
    const int Y = static_cast<int>(std::lround((143 - Extent.top() + 10) * 5));
    int Bluest = -255;
    for (int DY = -2; DY <= 2; ++DY) {
      const QColor C = Page.pixelColor(X, Y + DY);
      Bluest = std::max(Bluest, C.blue() - C.red());
    }
    if (Wiring) {
      EXPECT_GT(Bluest, 60);
    } else {
      EXPECT_EQ(Bluest, 0);
    }
  }
}

TEST(PdfExport, RouteNumbersStayWithinTheDrawingsExtent) {
  // One row of 30 lamps: the numbers 10, 20 and 30 and the chain's caption
  // all stand at an edge of the drawing (30 at its right end).
  TDocument Words;
  TStroke& Row = AddStroke(AddWord(Words, "一", 20),
                           {{20, 100}, {1160, 100}, {1160, 126}, {20, 126}, {20, 100}}, {}, {});
  for (int I = 0; I < 30; ++I)
    Row.AddLamp({20 + 38.0 * I, 100});
  const TLampStats Stats = ComputeLampStats(Words, TPowerSettings());
  const TRoute Route = RouteDocument(Words, DefaultHole(), TWiringSettings(), Stats.Supplies);
  for (const bool Mirror : {false, true}) {
    SCOPED_TRACE(Mirror);
    const TShopDrawing Drawing = BuildShopDrawing(Words, DefaultHole(), Stats, Mirror, &Route);
    ASSERT_EQ(Drawing.LampNumbers.size(), 3u);
    ASSERT_EQ(Drawing.ChainNumbers.size(), 1u);
    // Each number's box as the pattern's font draws it (at ten times the
    // size, as the pattern does).
    for (const auto* Numbers : {&Drawing.LampNumbers, &Drawing.ChainNumbers}) {
      for (const TShopLabel& Number : *Numbers) {
        SCOPED_TRACE(Number.Text.toStdString());
        QFont Font(QStringLiteral("Sans Serif"));
        Font.setPixelSize(static_cast<int>(std::lround(Number.Height * 10)));
        const QFontMetricsF Metrics(Font);
        const QRectF Box(Number.Baseline.X, Number.Baseline.Y - Metrics.ascent() / 10,
                         Metrics.horizontalAdvance(Number.Text) / 10,
                         (Metrics.ascent() + Metrics.descent()) / 10);
        EXPECT_TRUE(Drawing.Extent.contains(Box))
            << Box.left() << " " << Box.top() << " " << Box.right() << " " << Box.bottom()
            << " not in " << Drawing.Extent.left() << " " << Drawing.Extent.top() << " "
            << Drawing.Extent.right() << " " << Drawing.Extent.bottom();
      }
    }
    // The 30th lamp stands at the right end (the left one mirrored): its
    // number turns to its left there.
    const TFloatPoint Last = Drawing.Chains[0][29];
    if (Mirror)
      EXPECT_GT(Drawing.LampNumbers[2].Baseline.X, Last.X);
    else
      EXPECT_LT(Drawing.LampNumbers[2].Baseline.X, Last.X);
  }
}

TEST(PdfExport, PlotPageBeyondThePdfLimitSuggestsTiles) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("long.pdf");
  try {
    WritePdfPattern(OneLamp(6000), DefaultHole(), TPowerSettings(), Path, TPaper::Plot, false);
    ADD_FAILURE() << "written";
  } catch (const std::runtime_error& Error) {
    const QString Message = QString::fromUtf8(Error.what());
    EXPECT_TRUE(Message.contains(Path) && Message.contains("5080") && Message.contains("A4或A3"))
        << Error.what();
  }
  EXPECT_FALSE(QFile::exists(Path));
  // Tiled it is fine: 277 mm across the first A3, 257 more on each further one.
  EXPECT_EQ(
      WritePdfPattern(OneLamp(6000), DefaultHole(), TPowerSettings(), Path, TPaper::A3, false), 24);
}

TEST(PdfExport, PaperNames) {
  EXPECT_EQ(PaperFromName("plot"), TPaper::Plot);
  EXPECT_EQ(PaperFromName("A4"), TPaper::A4);
  EXPECT_EQ(PaperFromName("a3"), TPaper::A3);
  EXPECT_EQ(PaperFromName("letter"), std::nullopt);
}

}  // namespace
}  // namespace lumidot
