// Pictures of the sheet: PNG and SVG with grid lines, outlines and lamps,
// the empty sheet, and the pictures refused.
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "files/sheet_picture.h"
#include "surface/drawing_view.h"

namespace lumidot {
namespace {

// Saves sheets as PNG or SVG into a temporary folder and reads the files back with QImage or
// QXmlStreamReader to check size, colours, coordinates and order. Most of the expected numbers
// follow from the three units of DrawSample: a silver line, a black outline and a lamp. The
// outline encloses the other two, so it alone sets the bounds, 380 x 180 mm from (10.1, 10). gtest
// builds a new fixture for each test, so neither units nor files carry over.
class SheetPictureTest : public ::testing::Test {
 protected:
  // Sheet refers into Control, and members are initialised in declaration order, so Control must
  // stay declared before it.
  SheetPictureTest() : Sheet(Control.ActiveSheet()) {}

  void DrawSample() {
    auto Grid = std::dynamic_pointer_cast<ILine>(Sheet.AddUnit(kLineKind, 0, 0, 0, 0));
    Grid->SetPointCount(2);
    Grid->SetProperty("Points[0].x", 20);
    Grid->SetProperty("Points[0].Y", 50);
    Grid->SetProperty("Points[1].x", 380);
    Grid->SetProperty("Points[1].Y", 50);
    Grid->SetLocked(true);
    Grid->SetLineColor(kSilver);
    Grid->SetFixed(true);
    auto Outline = std::dynamic_pointer_cast<ILine>(Sheet.AddUnit(kLineKind, 0, 0, 0, 0));
    Outline->SetPointCount(4);
    // The last point repeats the first, which closes the triangle; a polyline is not closed by
    // itself.
    const double Points[][2] = {{10, 10}, {390, 10}, {390, 190}, {10, 10}};
    for (int I = 0; I < 4; ++I) {
      // The shift of 0.1 gives x values without an exact binary form, so the SVG test can see
      // whether 390.1 is written cleanly.
      Outline->SetProperty("Points[" + std::to_string(I) + "].x", Points[I][0] + 0.1);
      Outline->SetProperty("Points[" + std::to_string(I) + "].Y", Points[I][1]);
    }
    Outline->Update();
    Sheet.AddUnit(kCircleKind, 100, 100, 40, 40);
  }
  QString PathOf(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }

  TDrawingView Control;
  ISheet& Sheet;
  QTemporaryDir Dir;
};

TEST_F(SheetPictureTest, PngFitsTwoThousandPixelsAndShowsTheUnits) {
  DrawSample();
  SaveSheetPicture(Sheet, PathOf("sheet.png"), 0);
  const QImage Image(PathOf("sheet.png"));
  ASSERT_FALSE(Image.isNull());
  // 380 x 180 mm fitted to 2000 px, plus a margin of 10 px each side.
  EXPECT_EQ(Image.width(), 2020);
  // 2000 * 180 / 380 is 947.4, and with both margins 967.4; the tolerance accepts rounding either
  // way.
  EXPECT_NEAR(Image.height(), 2000 * 180 / 380.0 + 20, 1);
  const double Scale = 2000 / 380.0;
  // Maps millimetres to pixels: take off the top-left of the bounds, scale by 5.263, add the
  // margin. The lamp's centre (120, 120) becomes pixel (588, 589).
  const auto PixelAt = [&](double X, double Y) {
    return Image.pixelColor(static_cast<int>(std::lround(10 + (X - 10.1) * Scale)),
                            static_cast<int>(std::lround(10 + (Y - 10) * Scale)));
  };
  EXPECT_EQ(PixelAt(120, 120), QColor(255, 214, 214));  // inside the lamp
  // At x = 300 the outline's diagonal runs at y = 147.3, so this point is background just outside
  // the triangle.
  EXPECT_EQ(PixelAt(300, 150), QColor(Qt::white));
  const QColor Grid = PixelAt(300, 50);
  // Antialiasing blends the line with white by an amount the test does not fix, so it asks for a
  // grey darker than white and not for exact silver.
  EXPECT_EQ(Grid.red(), Grid.blue());
  EXPECT_LT(Grid.red(), 255);  // silver, antialiased
}

TEST_F(SheetPictureTest, SvgIsPlainTextWithExactNumbers) {
  DrawSample();
  // The capital extension must still select SVG.
  SaveSheetPicture(Sheet, PathOf("sheet.SVG"), 2);
  QFile File(PathOf("sheet.SVG"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Text = File.readAll();
  QXmlStreamReader Reader(Text);
  int Polylines = 0, Ellipses = 0;
  // atEnd() also turns true after a parse error, so the loop ends on broken XML and hasError()
  // tells the two apart.
  while (!Reader.atEnd()) {
    if (Reader.readNext() == QXmlStreamReader::StartElement) {
      Polylines += Reader.name() == QLatin1String("polyline");
      Ellipses += Reader.name() == QLatin1String("ellipse");
    }
  }
  EXPECT_FALSE(Reader.hasError()) << Reader.errorString().toStdString();
  EXPECT_EQ(Polylines, 2);
  EXPECT_EQ(Ellipses, 1);
  EXPECT_TRUE(Text.contains("points=\"10.1,10 390.1,10 390.1,190 10.1,10\""));
  // The order check below relies on this one: a missing colour has index -1 and would pass as the
  // first.
  EXPECT_TRUE(Text.contains("stroke=\"#c0c0c0\""));
  // The grid line comes first, below the outline.
  EXPECT_LT(Text.indexOf("#c0c0c0"), Text.indexOf("#000000"));
  EXPECT_TRUE(Text.contains("width=\"780\""));  // 380 mm at 2 px/mm plus margins
}

TEST_F(SheetPictureTest, TrueScaleSvgIsSizedInMillimetres) {
  DrawSample();
  // The scale of 2 has no effect on the size here: it is still 400 mm, one millimetre per sheet
  // unit.
  SaveSheetPicture(Sheet, PathOf("true.svg"), 2, true);
  QFile File(PathOf("true.svg"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  QXmlStreamReader Reader(File.readAll());
  ASSERT_TRUE(Reader.readNextStartElement());
  // 380 × 180 mm of units from (10.1, 10), and 10 mm of margin all round.
  EXPECT_EQ(Reader.attributes().value("width"), QLatin1String("400mm"));
  EXPECT_EQ(Reader.attributes().value("height"), QLatin1String("200mm"));
  const QStringList ViewBox = Reader.attributes().value("viewBox").toString().split(' ');
  ASSERT_EQ(ViewBox.size(), 4);
  const double Expected[] = {0.1, 0, 400, 200};
  // 10.1 - 10 is not exactly 0.1 in doubles, hence the tolerance.
  for (int I = 0; I < 4; ++I) {
    EXPECT_NEAR(ViewBox[I].toDouble(), Expected[I], 1e-9);
  }
  // Past the pixel limits it is still only text.
  Sheet.AddUnit(kCircleKind, 30000, 0, 40, 40);
  // The added lamp ends at x = 30040, which makes the units about 30030 mm wide.
  EXPECT_NO_THROW(SaveSheetPicture(Sheet, PathOf("long.svg"), 0, true));
  EXPECT_THROW(SaveSheetPicture(Sheet, PathOf("true.png"), 0, true), std::runtime_error);
}

TEST_F(SheetPictureTest, EmptySheetGivesASmallPicture) {
  SaveSheetPicture(Sheet, PathOf("empty.png"), 0);
  EXPECT_EQ(QImage(PathOf("empty.png")).size(), QSize(100, 100));
  SaveSheetPicture(Sheet, PathOf("empty.svg"), 0);
  QFile File(PathOf("empty.svg"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  QXmlStreamReader Reader(File.readAll());
  while (!Reader.atEnd()) {
    Reader.readNext();
  }
  EXPECT_FALSE(Reader.hasError());
}

TEST_F(SheetPictureTest, RefusedPictures) {
  DrawSample();
  // The sheet has units, so each refusal comes from the name, the scale or the folder. At 1e6
  // pixels per millimetre the PNG would be 380 million pixels wide.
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
    EXPECT_THROW(SaveSheetPicture(Sheet, PathOf(Case.Name), Case.Scale), std::runtime_error);
  }
}

}  // namespace
}  // namespace lumidot
