// Pictures traced into outlines: shapes drawn by the test at a known size
// come back with the area of the exact shape, their holes kept, specks
// dropped below the despeckle size; transparency, light-on-dark logos and
// the refusals.
#include "outline/bitmap_trace.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>

namespace lumidot {
namespace {

constexpr int kSide = 600;

QByteArray Encode(const QImage& Picture, const char* Format = "PNG") {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(Picture.save(&Buffer, Format));
  return Bytes;
}

// A white picture with Shape filled black (antialiased, as a logo is).
QImage Draw(const QPainterPath& Shape, QColor Ink = Qt::black, QColor Ground = Qt::white) {
  QImage Picture(kSide, kSide, QImage::Format_ARGB32);
  Picture.fill(Ground);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.fillPath(Shape, Ink);
  return Picture;
}

TArtwork Trace(const QImage& Picture, const TTraceOptions& Options = {},
               TArtworkFit Fit = TArtworkFit::Height, double Size = kSide) {
  return ReadPictureArtwork(Encode(Picture), QStringLiteral("logo.png"), Fit, Size, Options);
}

// The area the outlines enclose: holes run the other way round, so their
// signed areas subtract.
double Area(const TArtwork& Artwork) {
  double Sum = 0;
  for (const auto& Outline : Artwork.FOutlines) {
    const auto& P = Outline->FPoints;
    for (std::size_t i = 0; i + 1 < P.size(); ++i)
      Sum += P[i].X * P[i + 1].Y - P[i + 1].X * P[i].Y;
  }
  return std::abs(Sum) / 2;
}

// The area of a glyph's outline: its holes run the other way round.
double GlyphArea(const QPainterPath& Path) {
  double Sum = 0;
  for (const QPolygonF& Polygon : Path.toSubpathPolygons()) {
    double Signed = 0;
    for (int i = 0; i + 1 < Polygon.size(); ++i)
      Signed += Polygon[i].x() * Polygon[i + 1].y() - Polygon[i + 1].x() * Polygon[i].y();
    Sum += Signed;
  }
  return std::abs(Sum) / 2;
}

TEST(BitmapTrace, ShapesKeepTheirAreaAndHoles) {
  QPainterPath Square;
  Square.addRect(100, 150, 400, 300);
  QPainterPath Ring;
  Ring.addEllipse(QPointF(300, 300), 250, 250);
  Ring.addEllipse(QPointF(300, 300), 120, 120);
  QFont Font(QStringLiteral("DejaVu Sans"));
  Font.setPixelSize(560);
  QPainterPath Letter;
  Letter.addText(40, 520, Font, QStringLiteral("B"));
  // A photo of a square: grey levels scattered around ink and ground.
  QImage Photo = Draw(Square, QColor(40, 40, 40), QColor(215, 215, 215));
  std::mt19937 Random(7);
  std::normal_distribution<double> Noise(0, 25);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int Grey =
          std::clamp(qGray(Photo.pixel(x, y)) + static_cast<int>(Noise(Random)), 0, 255);
      Photo.setPixel(x, y, qRgb(Grey, Grey, Grey));
    }
  }
  struct TCase {
    const char* Name;
    QImage Picture;
    QPainterPath Exact;
    double Area;  // in pixels
    int Outlines;
  };
  const TCase Cases[] = {
      {"square", Draw(Square), Square, 400 * 300, 1},
      {"ring", Draw(Ring), Ring, std::numbers::pi * (250 * 250 - 120 * 120), 2},
      {"letter", Draw(Letter), Letter, GlyphArea(Letter), 3},
      {"photo", Photo, Square, 400 * 300, 1},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TArtwork Artwork = Trace(Case.Picture);
    EXPECT_EQ(Artwork.FOutlines.Count(), Case.Outlines);
    // Sized as asked: 600 mm tall, the width in proportion.
    const QRectF Box = Case.Exact.boundingRect();
    const double Scale = kSide / Box.height();
    EXPECT_DOUBLE_EQ(Artwork.FHeight, kSide);
    EXPECT_NEAR(Artwork.FWidth, Box.width() * Scale, Box.width() * Scale * 0.01);
    const double Exact = Case.Area * Scale * Scale;
    EXPECT_NEAR(Area(Artwork), Exact, Exact * 0.01);
  }
}

TEST(BitmapTrace, DespeckleDropsSpecksUpToItsSize) {
  QPainterPath Square;
  Square.addRect(100, 100, 200, 200);
  QImage Picture = Draw(Square);
  // Single pixels and 3 × 3 blots on the ground.
  for (int i = 0; i < 10; ++i) {
    Picture.setPixel(400 + 15 * i, 450, qRgb(0, 0, 0));
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx)
        Picture.setPixel(400 + 15 * i + dx, 500 + dy, qRgb(0, 0, 0));
  }
  const auto Outlines = [&Picture](int Despeckle) {
    TTraceOptions Options;
    Options.Despeckle = Despeckle;
    return Trace(Picture, Options, TArtworkFit::OwnSize, 0).FOutlines.Count();
  };
  EXPECT_EQ(Outlines(0), 21);
  EXPECT_EQ(Outlines(2), 11);  // the default: single pixels gone
  EXPECT_EQ(Outlines(9), 1);
}

TEST(BitmapTrace, TransparencyAndLightShapesOnDark) {
  QPainterPath Disc;
  Disc.addEllipse(QPointF(300, 300), 200, 200);
  // A dark disc on a transparent ground whose hidden colour is black too.
  QImage Clear(kSide, kSide, QImage::Format_ARGB32);
  Clear.fill(QColor(0, 0, 0, 0));
  {
    QPainter Painter(&Clear);
    Painter.fillPath(Disc, Qt::black);
  }
  const TArtwork Dark = Trace(Clear);
  EXPECT_EQ(Dark.FOutlines.Count(), 1);
  EXPECT_NEAR(Dark.FWidth, kSide, 6);

  // A white disc on black: nothing but the ground's box unless inverted.
  const QImage Light = Draw(Disc, Qt::white, Qt::black);
  TTraceOptions Invert;
  Invert.Invert = true;
  const TArtwork Inverted = Trace(Light, Invert);
  EXPECT_EQ(Inverted.FOutlines.Count(), 1);
  const double Exact = std::numbers::pi * 300 * 300;
  EXPECT_NEAR(Area(Inverted), Exact, Exact * 0.01);
  const TArtwork Plain = Trace(Light);
  EXPECT_EQ(Plain.FOutlines.Count(), 2);  // the black frame around a hole

  // A threshold given: light grey shapes count as ink only below it.
  const QImage Grey = Draw(Disc, QColor(200, 200, 200));
  TTraceOptions Low;
  Low.Threshold = 150;
  EXPECT_THROW(Trace(Grey, Low), std::runtime_error);
  Low.Threshold = 220;
  EXPECT_EQ(Trace(Grey, Low).FOutlines.Count(), 1);
  EXPECT_EQ(InkPicture(Grey, Low).pixel(300, 300), qRgb(0, 0, 0));
  EXPECT_EQ(InkPicture(Grey, Low).pixel(5, 5), qRgb(255, 255, 255));
}

TEST(BitmapTrace, OwnSizeFollowsTheResolution) {
  QPainterPath Square;
  Square.addRect(0, 0, 300, 300);
  QImage Picture = Draw(Square);
  Picture.setDotsPerMeterX(10000);  // 0.1 mm a pixel
  Picture.setDotsPerMeterY(10000);
  const TArtwork Artwork = Trace(Picture, {}, TArtworkFit::OwnSize, 0);
  EXPECT_NEAR(Artwork.FWidth, 30, 0.01);
  EXPECT_NEAR(Artwork.FHeight, 30, 0.01);
}

// A BMP header telling the size, without its pixels.
QByteArray BmpHeader(int Width, int Height) {
  QByteArray Bytes(54, '\0');
  const auto Put = [&Bytes](int At, quint32 Value) {
    for (int i = 0; i < 4; ++i)
      Bytes[At + i] = static_cast<char>((Value >> (8 * i)) & 0xff);
  };
  Bytes[0] = 'B';
  Bytes[1] = 'M';
  Put(2, 54u + static_cast<quint32>(Width) * 3u * static_cast<quint32>(Height));
  Put(10, 54);
  Put(14, 40);
  Put(18, static_cast<quint32>(Width));
  Put(22, static_cast<quint32>(Height));
  Bytes[26] = 1;
  Bytes[28] = 24;
  return Bytes;
}

TEST(BitmapTrace, RefusalsSayWhy) {
  QImage White(50, 50, QImage::Format_RGB32);
  White.fill(Qt::white);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Says;
  };
  const TCase Cases[] = {
      {"not a picture", "<svg/>", "不是可读的图片"},
      {"empty file", "", "不是可读的图片"},
      {"too many pixels", BmpHeader(8000, 6000), "超过 4000 万像素"},
      {"nothing dark", Encode(White), "没有可描出的图形"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    try {
      ReadPictureArtwork(Case.Bytes, QStringLiteral("logo.png"), TArtworkFit::Height, 600, {});
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Case.Says), std::string::npos) << Error.what();
      EXPECT_EQ(std::string(Error.what()).find('\n'), std::string::npos);
    }
  }
  // A checkerboard of single pixels is too much outline to lay out.
  QImage Board(4000, 4000, QImage::Format_Grayscale8);
  for (int y = 0; y < Board.height(); ++y) {
    uchar* Line = Board.scanLine(y);
    for (int x = 0; x < Board.width(); ++x)
      Line[x] = (x + y) % 2 == 0 ? 0 : 255;
  }
  EXPECT_THROW(TracePicture(Board, QStringLiteral("board.png"), TArtworkFit::Height, 600, {}),
               std::runtime_error);
}

}  // namespace
}  // namespace lumidot
