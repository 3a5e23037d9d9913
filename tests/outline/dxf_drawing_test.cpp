// DXF drawings read back as outlines in millimetres: every entity kind
// against the shape it describes, blocks placed with their transforms,
// units, chains of lines and arcs joined into loops, what is skipped and
// said, and drawings refused; then the fuzz corpus, each input read or
// refused with a message.
#include "outline/dxf_drawing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumidot {
namespace {

constexpr double kPi = std::numbers::pi;

// A drawing of the given entities, header variables, layer table entries
// and blocks (each in group code / value lines).
QByteArray Dxf(const std::string& Entities, const std::string& Header = "",
               const std::string& Layers = "", const std::string& Blocks = "") {
  return QByteArray::fromStdString("0\nSECTION\n2\nHEADER\n" + Header +
                                   "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" +
                                   Layers + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
                                   Blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + Entities +
                                   "0\nENDSEC\n0\nEOF\n");
}

std::string Lw(const std::vector<std::vector<double>>& Vertices, bool Closed,
               const std::string& Layer = "0") {
  std::string S = "0\nLWPOLYLINE\n8\n" + Layer + "\n90\n" + std::to_string(Vertices.size()) +
                  "\n70\n" + (Closed ? "1" : "0") + "\n";
  for (const auto& V : Vertices) {
    S += "10\n" + std::to_string(V[0]) + "\n20\n" + std::to_string(V[1]) + "\n";
    if (V.size() > 2)
      S += "42\n" + std::to_string(V[2]) + "\n";
  }
  return S;
}

std::string Line(double X1, double Y1, double X2, double Y2, const std::string& Layer = "0") {
  return "0\nLINE\n8\n" + Layer + "\n10\n" + std::to_string(X1) + "\n20\n" + std::to_string(Y1) +
         "\n11\n" + std::to_string(X2) + "\n21\n" + std::to_string(Y2) + "\n";
}

TArtwork Read(const QByteArray& Bytes, TArtworkFit Fit = TArtworkFit::OwnSize, double Size = 0) {
  return ReadDxfArtwork(Bytes, QStringLiteral("logo.dxf"), Fit, Size);
}

double Area(const TPolygon& P) {
  double Sum = 0;
  for (std::size_t i = 0; i + 1 < P.FPoints.size(); ++i)
    Sum += P.FPoints[i].X * P.FPoints[i + 1].Y - P.FPoints[i + 1].X * P.FPoints[i].Y;
  return std::abs(Sum) / 2;
}

std::vector<double> Areas(const TArtwork& Artwork) {
  std::vector<double> Out;
  for (const auto& Outline : Artwork.FOutlines)
    Out.push_back(Area(*Outline));
  std::sort(Out.begin(), Out.end());
  return Out;
}

TEST(DxfDrawing, EachKindBecomesItsShape) {
  struct TCase {
    const char* Name;
    std::string Entities;
    double Width, Height, Area;
  };
  const double Disc = kPi * 50 * 50;
  const TCase Cases[] = {
      {"closed lwpolyline", Lw({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true), 100, 50, 5000},
      // A slot: two half circles by bulge 1 on a 100 × 40 rectangle.
      {"bulges", Lw({{0, 0, 0}, {100, 0, 1}, {100, 40, 0}, {0, 40, 1}}, true), 140, 40,
       4000 + kPi * 400},
      {"polyline",
       "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n"
       "80\n20\n0\n0\nVERTEX\n8\n0\n10\n0\n20\n60\n0\nSEQEND\n8\n0\n",
       80, 60, 2400},
      {"circle", "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n40\n50\n", 100, 100, Disc},
      {"ellipse",
       "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n0\n21\n80\n40\n0.5\n41\n0\n42\n6.283185307\n", 80, 160,
       kPi * 80 * 40},
      // Lines and arcs drawn in any order and direction: a D shape.
      {"chain", Line(0, 0, 0, 100) + "0\nARC\n8\n0\n10\n0\n20\n50\n40\n50\n50\n-90\n51\n90\n", 50,
       100, Disc / 2},
      {"lines square",
       Line(0, 0, 30, 0) + Line(30, 30, 30, 0) + Line(0, 30, 30, 30) + Line(0, 0, 0, 30), 30, 30,
       900},
      // A spline of degree 1 is its control polygon, here a square whose
      // ends meet: one loop.
      {"spline",
       "0\nSPLINE\n8\n0\n70\n8\n71\n1\n72\n7\n73\n5\n40\n0\n40\n0\n40\n1\n40\n2\n40\n3\n40\n4\n"
       "40\n4\n10\n0\n20\n0\n10\n40\n20\n0\n10\n40\n20\n40\n10\n0\n20\n40\n10\n0\n20\n0\n",
       40, 40, 1600},
      {"hatch polyline boundary",
       "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n"
       "10\n60\n20\n0\n10\n0\n20\n30\n97\n0\n75\n0\n76\n1\n98\n0\n",
       60, 30, 900},
      {"hatch edges",
       "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n72\n1\n10\n-50\n20\n0\n11\n"
       "50\n21\n0\n72\n2\n10\n0\n20\n0\n40\n50\n50\n0\n51\n180\n73\n1\n97\n0\n75\n0\n76\n1\n98\n"
       "1\n10\n0\n20\n10\n",
       100, 50, Disc / 2},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TArtwork Artwork = Read(Dxf(Case.Entities));
    ASSERT_EQ(Artwork.FOutlines.Count(), 1);
    EXPECT_NEAR(Artwork.FWidth, Case.Width, 0.01);
    EXPECT_NEAR(Artwork.FHeight, Case.Height, 0.01);
    // Chords within 0.1 mm of the curves.
    EXPECT_NEAR(Area(*Artwork.FOutlines.Items(0)), Case.Area, Case.Area * 0.005);
    EXPECT_TRUE(Artwork.FSkipped.empty()) << Artwork.SkippedWarning().toStdString();
  }
}

TEST(DxfDrawing, SplineCurvesStayWithinTheTolerance) {
  // A closed clamped quadratic through (0,0) .. (100,0) .. (0,0), bulging
  // to y = 50 at its middle.
  const TArtwork Artwork = Read(
      Dxf("0\nSPLINE\n8\n0\n70\n0\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
          "10\n0\n20\n0\n10\n50\n20\n100\n10\n100\n20\n0\n" +
          Line(0, 0, 100, 0)));
  ASSERT_EQ(Artwork.FOutlines.Count(), 1);
  EXPECT_NEAR(Artwork.FHeight, 50, 0.01);
  // The curve is y = 2x(1 - x/100) in the drawing, 50 - y on the sheet: the
  // middle of every chord lies within 0.1 mm of it, and the chords are few.
  std::vector<QPointF> Curve;
  for (int i = 0; i <= 20000; ++i) {
    const double X = i / 200.0;
    Curve.emplace_back(X, 50 - 2 * X * (1 - X / 100));
  }
  const auto& Points = Artwork.FOutlines.Items(0)->FPoints;
  double Farthest = 0;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    if (Points[i].Y > 49.99 && Points[i + 1].Y > 49.99)
      continue;  // the base line
    const QPointF Middle((Points[i].X + Points[i + 1].X) / 2, (Points[i].Y + Points[i + 1].Y) / 2);
    double Nearest = 1e9;
    for (const QPointF& C : Curve)
      Nearest = std::min(Nearest, std::hypot(C.x() - Middle.x(), C.y() - Middle.y()));
    Farthest = std::max(Farthest, Nearest);
  }
  EXPECT_LE(Farthest, 0.1);
  EXPECT_GT(Farthest, 0.02);
  EXPECT_LT(Points.size(), 200u);
}

TEST(DxfDrawing, BlocksInsertedTwiceRotatedAndScaled) {
  const std::string Block = "0\nBLOCK\n8\n0\n2\nTILE\n70\n0\n10\n5\n20\n5\n" +
                            Lw({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true) + "0\nENDBLK\n8\n0\n";
  // Scaled 2 at the origin; scaled 3 and turned 45° about its base point
  // (its middle) at (100, 0); and an array of 2 × 3 of it at scale 1.
  const std::string Inserts =
      "0\nINSERT\n8\n0\n2\nTILE\n10\n0\n20\n0\n41\n2\n42\n2\n"
      "0\nINSERT\n8\n0\n2\nTILE\n10\n100\n20\n0\n41\n3\n42\n3\n50\n45\n"
      "0\nINSERT\n8\n0\n2\nTILE\n10\n0\n20\n100\n70\n2\n71\n3\n44\n20\n45\n20\n";
  const TArtwork Artwork = Read(Dxf(Inserts, "", "", Block));
  const std::vector<double> Found = Areas(Artwork);
  ASSERT_EQ(Found.size(), 8u);
  EXPECT_NEAR(Found[0], 100, 0.01);
  EXPECT_NEAR(Found[6], 400, 0.01);
  EXPECT_NEAR(Found[7], 900, 0.01);
  // From x = -10 (the first) to 100 + 15·√2 (the turned one), from
  // y = -15·√2 (the turned one) to 145 (the top of the array).
  EXPECT_NEAR(Artwork.FWidth, 110 + 15 * std::sqrt(2.0), 0.01);
  EXPECT_NEAR(Artwork.FHeight, 145 + 15 * std::sqrt(2.0), 0.01);
}

TEST(DxfDrawing, UnitsAndFitting) {
  const std::string Square = Lw({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, true);
  const TArtwork Inches = Read(Dxf(Square, "9\n$INSUNITS\n70\n1\n"));
  EXPECT_NEAR(Inches.FWidth, 25.4, 1e-9);
  EXPECT_NEAR(Inches.FHeight, 50.8, 1e-9);
  const TArtwork Metres = Read(Dxf(Square, "9\n$INSUNITS\n70\n6\n"));
  EXPECT_NEAR(Metres.FWidth, 1000, 1e-9);
  // Asked a height, the units do not matter.
  const TArtwork Tall = Read(Dxf(Square, "9\n$INSUNITS\n70\n1\n"), TArtworkFit::Height, 600);
  EXPECT_DOUBLE_EQ(Tall.FHeight, 600);
  EXPECT_NEAR(Tall.FWidth, 300, 1e-9);
  const TArtwork Wide = Read(Dxf(Square), TArtworkFit::Width, 600);
  EXPECT_DOUBLE_EQ(Wide.FWidth, 600);
}

TEST(DxfDrawing, HiddenLayersSkippedKindsAndOpenChainsAreSaid) {
  const std::string Layers =
      "0\nLAYER\n2\nOFF\n70\n0\n62\n-7\n0\nLAYER\n2\nFROZEN\n70\n1\n62\n7\n0\nLAYER\n2\nCUT\n70\n"
      "0\n62\n1\n";
  const std::string Entities = Lw({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, "CUT") +
                               "0\nCIRCLE\n8\nOFF\n10\n500\n20\n500\n40\n50\n" +
                               "0\nCIRCLE\n8\nFROZEN\n10\n-500\n20\n500\n40\n50\n" +
                               "0\nTEXT\n8\nCUT\n10\n10\n20\n20\n40\n5\n1\nHELLO\n" +
                               // An open chain of two lines, with a gap of 1 mm to the third.
                               Line(200, 0, 250, 0, "CUT") + Line(250, 0, 250, 50, "CUT") +
                               Line(251, 50, 200, 0, "CUT");
  const TArtwork Artwork = Read(Dxf(Entities, "", Layers));
  ASSERT_EQ(Artwork.FOutlines.Count(), 1);
  // The hidden circles are not part of the box; the open chain is not.
  EXPECT_NEAR(Artwork.FWidth, 100, 1e-9);
  const QString Warning = Artwork.SkippedWarning();
  EXPECT_TRUE(Warning.startsWith(QStringLiteral("以下图形未导入："))) << Warning.toStdString();
  EXPECT_TRUE(Warning.contains(QStringLiteral("TEXT（图层 CUT，位置 10, 80 毫米）")))
      << Warning.toStdString();
  EXPECT_TRUE(Warning.contains(QStringLiteral("未闭合的线段链（图层 CUT，起点 ")))
      << Warning.toStdString();
  EXPECT_EQ(Artwork.FSkipped.size(), 2);  // the three lines are one chain, open at the gap
  EXPECT_FALSE(Warning.contains(QStringLiteral("OFF")));
}

TEST(DxfDrawing, JoinsWithinAHundredthOfAMillimetreAtTheFinalSize) {
  // A square of 10 units, one corner 0.001 units apart: at 600 mm tall a
  // unit is 60 mm, so the gap is 0.06 mm and stays open; at 60 mm it is
  // 0.006 mm and closes.
  const std::string Square =
      Line(0, 0, 10, 0) + Line(10, 0, 10, 10) + Line(10, 10, 0, 10) + Line(0, 10, 0, 0.001);
  EXPECT_EQ(Read(Dxf(Square), TArtworkFit::Height, 60).FOutlines.Count(), 1);
  EXPECT_THROW(Read(Dxf(Square), TArtworkFit::Height, 600), std::runtime_error);
}

TEST(DxfDrawing, HatchOverItsBoundaryIsOneOutline) {
  const std::string Both =
      Lw({{0, 0}, {60, 0}, {60, 30}, {0, 30}}, true) +
      "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n71\n1\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n"
      "10\n60\n20\n0\n10\n60\n20\n30\n10\n0\n20\n30\n97\n1\n330\n2F\n75\n0\n76\n1\n98\n0\n";
  EXPECT_EQ(Read(Dxf(Both)).FOutlines.Count(), 1);
}

TEST(DxfDrawing, RefusalsSayWhy) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Says;
  };
  const TCase Cases[] = {
      {"not a drawing", "<svg/>", "不是 DXF 图纸"},
      {"empty", "", "不是 DXF 图纸"},
      {"binary", "AutoCAD Binary DXF\r\n\x1a", "二进制"},
      {"nothing closed", Dxf(Line(0, 0, 10, 0) + Line(10, 0, 10, 10)), "没有封闭的图形"},
      {"only text", Dxf("0\nTEXT\n8\n0\n10\n0\n20\n0\n1\nA\n"), "没有封闭的图形"},
      {"a block inserting itself",
       Dxf("0\nINSERT\n8\n0\n2\nLOOP\n10\n0\n20\n0\n", "", "",
           "0\nBLOCK\n2\nLOOP\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nLOOP\n10\n1\n20\n0\n70\n4\n"
           "0\nENDBLK\n"),
       "过于复杂"},
      {"counts beyond the file",
       Dxf("0\nHATCH\n8\n0\n91\n1000000000\n92\n2\n72\n0\n73\n1\n93\n99999999\n10\n0\n20\n0\n"),
       "没有封闭的图形"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    try {
      Read(Case.Bytes, TArtworkFit::Height, 600);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find(Case.Says), std::string::npos) << Error.what();
    }
  }
  EXPECT_THROW(Read(Dxf(Lw({{0, 0}, {1, 0}, {1, 1}}, true)), TArtworkFit::Height, -1),
               std::runtime_error);
}

TEST(DxfDrawing, AWholeDrawingFile) {
  // Written by a CAD library: full header, tables and objects; hatches with
  // polyline and edge boundaries (a hole among them), splines by fit and by
  // control points, an open spline and an open polyline each closed by a
  // line, a full ellipse, a star block inserted twice with a circle in it, a
  // closed 2D polyline, circles on a layer off and one frozen, and a text.
  QFile File(QStringLiteral(LUMIDOT_TEST_DATA "/fuzz/dxf_drawing/drawing_kinds.dxf"));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const TArtwork Artwork = Read(File.readAll(), TArtworkFit::Height, 600);
  EXPECT_EQ(Artwork.FOutlines.Count(), 12);
  ASSERT_EQ(Artwork.FSkipped.size(), 1);
  EXPECT_TRUE(Artwork.FSkipped[0].FKind.startsWith(QStringLiteral("TEXT（图层 0，位置 ")))
      << Artwork.FSkipped[0].FKind.toStdString();
}

TEST(DxfDrawing, FuzzCorpusReadsOrIsRefused) {
  const QDir Dir(QStringLiteral(LUMIDOT_TEST_DATA "/fuzz/dxf_drawing"));
  const QStringList Files = Dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(Files.isEmpty());
  int Read = 0;
  for (const QString& Name : Files) {
    SCOPED_TRACE(Name.toStdString());
    QFile File(Dir.filePath(Name));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    try {
      const TArtwork Artwork = ReadDxfArtwork(Bytes, Name, TArtworkFit::Height, 600);
      EXPECT_GT(Artwork.FOutlines.Count(), 0);
      EXPECT_EQ(Artwork.FHeight, 600);
      // Every vertex inside the artwork's box, as the fuzz target checks.
      for (const auto& Outline : Artwork.FOutlines) {
        for (const TFloatPoint& P : Outline->FPoints) {
          ASSERT_TRUE(P.X >= 0 && P.X <= Artwork.FWidth + 1e-6 && P.Y >= 0 &&
                      P.Y <= Artwork.FHeight + 1e-6);
        }
      }
      ++Read;
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_GT(Read, 0);
}

}  // namespace
}  // namespace lumidot
