// Pictures of the document: the same pixels and text as the drawn sheet
// gave, the fitted and true sizes, the empty document, and the pictures
// refused.
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "files/document_picture.h"
#include "files_fixture.h"

namespace lumidot {
namespace {

QString ExpectedPath(const char* Name) {
  return QStringLiteral(LUMIDOT_TEST_DATA "/pictures/") + QString::fromUtf8(Name);
}

class DocumentPictureTest : public ::testing::Test {
 protected:
  QString PathOf(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  TDocument Words;
  const TLayoutParameters Hole = testing::SmallSign(Words);
  QTemporaryDir Dir;
};

// The expectations were painted by the former painter from the same sign
// drawn into a sheet (grid, outlines, lamps and a free circle): the
// document's picture equals it pixel for pixel, and its SVG byte for byte.
TEST_F(DocumentPictureTest, EqualsThePictureOfTheDrawnSheet) {
  SaveDocumentPicture(Words, Hole, PathOf("sign.png"), 4);
  const QImage Expected =
      QImage(ExpectedPath("small_sign.png")).convertToFormat(QImage::Format_RGB32);
  const QImage Painted = QImage(PathOf("sign.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(Expected.isNull());
  ASSERT_EQ(Painted.size(), Expected.size());
  int Differing = 0;
  for (int Y = 0; Y < Painted.height(); ++Y)
    for (int X = 0; X < Painted.width(); ++X)
      Differing += Painted.pixel(X, Y) != Expected.pixel(X, Y) ? 1 : 0;
  EXPECT_EQ(Differing, 0);

  SaveDocumentPicture(Words, Hole, PathOf("sign.svg"), 0);
  EXPECT_EQ(testing::ReadBytes(PathOf("sign.svg")),
            testing::ReadBytes(ExpectedPath("small_sign.svg")));
}

TEST_F(DocumentPictureTest, PngFitsTwoThousandPixelsOnTheLongerSide) {
  // From the grid's corner (0, 0) to the free circle's right (158) and the
  // grid's last row (72), plus 10 pixels each side.
  SaveDocumentPicture(Words, Hole, PathOf("fit.png"), 0);
  const QImage Image(PathOf("fit.png"));
  EXPECT_EQ(Image.width(), 2020);
  EXPECT_NEAR(Image.height(), 2000 * 72 / 158.0 + 20, 1);
  const double Scale = 2000 / 158.0;
  const auto PixelAt = [&](double X, double Y) {
    return Image.pixelColor(static_cast<int>(std::lround(10 + X * Scale)),
                            static_cast<int>(std::lround(10 + Y * Scale)));
  };
  EXPECT_EQ(PixelAt(154, 24), QColor(255, 214, 214));  // inside the free circle
  EXPECT_EQ(PixelAt(145, 65), QColor(Qt::white));      // right of the grid
}

TEST_F(DocumentPictureTest, TrueScaleSvgIsSizedInMillimetres) {
  SaveDocumentPicture(Words, Hole, PathOf("true.svg"), 2, true);
  QFile File(PathOf("true.svg"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  QXmlStreamReader Reader(File.readAll());
  ASSERT_TRUE(Reader.readNextStartElement());
  // 158 × 72 mm from the origin, and 10 mm of margin all round.
  EXPECT_EQ(Reader.attributes().value("width"), QLatin1String("178mm"));
  EXPECT_EQ(Reader.attributes().value("height"), QLatin1String("92mm"));
  EXPECT_EQ(Reader.attributes().value("viewBox"), QLatin1String("-10 -10 178 92"));
  // Past the pixel limits it is still only text.
  Words.FFreeCircles.Items(0)->FX = 30000;
  EXPECT_NO_THROW(SaveDocumentPicture(Words, Hole, PathOf("long.svg"), 0, true));
  EXPECT_THROW(SaveDocumentPicture(Words, Hole, PathOf("true.png"), 0, true), std::runtime_error);
}

TEST_F(DocumentPictureTest, EmptyDocumentGivesASmallPicture) {
  const TDocument Empty;
  SaveDocumentPicture(Empty, Hole, PathOf("empty.png"), 0);
  EXPECT_EQ(QImage(PathOf("empty.png")).size(), QSize(100, 100));
  SaveDocumentPicture(Empty, Hole, PathOf("empty.svg"), 0);
  QXmlStreamReader Reader(testing::ReadBytes(PathOf("empty.svg")));
  while (!Reader.atEnd())
    Reader.readNext();
  EXPECT_FALSE(Reader.hasError());
}

TEST_F(DocumentPictureTest, RefusedPictures) {
  const struct {
    const char* Name;
    double Scale;
  } Cases[] = {
      {"sheet.jpg", 0},         {"sheet", 0},
      {"sheet.png", -1},        {"sheet.png", NAN},
      {"sheet.png", 1e6},       {"sheet.svg", INFINITY},
      {"no/such/dir/a.png", 1}, {"no/such/dir/a.svg", 1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_THROW(SaveDocumentPicture(Words, Hole, PathOf(Case.Name), Case.Scale),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace lumidot
