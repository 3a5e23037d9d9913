// SVG artwork: filled shapes of small drawings read back as outlines in
// millimetres, against the geometry the drawing describes, within the chord
// tolerance; fill rules, transforms, units, fitting, skipped and bad input.
#include "outline/svg_artwork.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "outline/polygon_tree.h"

namespace lumidot {
namespace {

// A drawing of the given size attributes around Body.
QByteArray Svg(const char* Attributes, const char* Body) {
  return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + Attributes + ">" + Body +
         "</svg>";
}

// A drawing one user unit to the millimetre.
QByteArray SvgMm(const char* Width, const char* Height, const char* Body) {
  return Svg(("width=\"" + std::string(Width) + "mm\" height=\"" + Height + "mm\" viewBox=\"0 0 " +
              Width + " " + Height + "\"")
                 .c_str(),
             Body);
}

TArtwork Read(const QByteArray& Bytes, TArtworkFit Fit = TArtworkFit::OwnSize, double Size = 0) {
  return ReadSvgArtwork(Bytes, QStringLiteral("test.svg"), Fit, Size);
}

double Area(const TPolygon& P) {
  double Sum = 0;
  for (std::size_t i = 0; i + 1 < P.FPoints.size(); ++i)
    Sum += P.FPoints[i].X * P.FPoints[i + 1].Y - P.FPoints[i + 1].X * P.FPoints[i].Y;
  return std::abs(Sum) / 2;
}

double Distance(TFloatPoint A, TFloatPoint B) {
  return std::hypot(A.X - B.X, A.Y - B.Y);
}

double DistanceToSegment(TFloatPoint P, TFloatPoint A, TFloatPoint B) {
  const double DX = B.X - A.X;
  const double DY = B.Y - A.Y;
  const double Length2 = DX * DX + DY * DY;
  double T = Length2 > 0 ? ((P.X - A.X) * DX + (P.Y - A.Y) * DY) / Length2 : 0;
  T = std::clamp(T, 0.0, 1.0);
  return Distance(P, {A.X + T * DX, A.Y + T * DY});
}

double DistanceToOutline(TFloatPoint P, const TPolygon& Outline) {
  double Best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < Outline.FPoints.size(); ++i)
    Best = std::min(Best, DistanceToSegment(P, Outline.FPoints[i], Outline.FPoints[i + 1]));
  return Best;
}

bool IsClosed(const TPolygon& P) {
  return P.PointCount() > 3 && P.FPoints.front() == P.FPoints.back();
}

TBoundBox Bounds(const TPolygon& P) {
  return P.GetBounds();
}

void ExpectBox(const TPolygon& P, double Left, double Top, double Right, double Bottom,
               double Tolerance = 1e-6) {
  const TBoundBox B = Bounds(P);
  EXPECT_NEAR(B.MinX, Left, Tolerance);
  EXPECT_NEAR(B.MinY, Top, Tolerance);
  EXPECT_NEAR(B.MaxX, Right, Tolerance);
  EXPECT_NEAR(B.MaxY, Bottom, Tolerance);
}

// Nests the outlines as glyph outlines are and describes the result as
// "outer:holes" per top-level outline, e.g. "1:1" for a ring.
std::vector<std::string> Nesting(const TArtwork& Artwork) {
  TPolygonTree Tree;
  for (const auto& Outline : Artwork.FOutlines)
    Tree.Insert(*Outline);
  std::vector<std::string> Out;
  for (const TPolygonNode* N = Tree.Root()->FFirstChild; N != nullptr; N = N->FNext) {
    int Holes = 0;
    for (const TPolygonNode* C = N->FFirstChild; C != nullptr; C = C->FNext)
      ++Holes;
    Out.push_back("1:" + std::to_string(Holes));
  }
  return Out;
}

// Qt draws circles and arcs as cubic curves that stray this far (relative
// to the radius) from the true circle.
constexpr double kArcApproximation = 3e-4;

TEST(SvgArtwork, RectangleWithAHoleNestsAsOneStrokeByItsFillRule) {
  struct TCase {
    const char* Name;
    const char* Body;
    std::vector<std::string> Nesting;
  };
  // The inner square runs the same way as the outer one, or against it.
  const TCase Cases[] = {
      {"even-odd, same direction",
       R"svg(<path fill-rule="evenodd" d="M0 0 H100 V50 H0 Z M20 10 H80 V40 H20 Z"/>)svg",
       {"1:1"}},
      {"non-zero, opposite direction",
       R"svg(<path fill-rule="nonzero" d="M0 0 H100 V50 H0 Z M20 10 V40 H80 V10 Z"/>)svg",
       {"1:1"}},
      {"non-zero, same direction fills the inner square",
       R"svg(<path d="M0 0 H100 V50 H0 Z M20 10 H80 V40 H20 Z"/>)svg",
       {"1:0"}},
      {"two shapes, the second lying on the first",
       R"svg(<rect width="100" height="50"/><rect x="20" y="10" width="60" height="30" fill="red"/>)svg",
       {"1:1"}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TArtwork Artwork = Read(SvgMm("100", "50", Case.Body));
    EXPECT_EQ(Nesting(Artwork), Case.Nesting);
    ASSERT_GE(Artwork.FOutlines.Count(), 1);
    for (const auto& Outline : Artwork.FOutlines)
      EXPECT_TRUE(IsClosed(*Outline));
    ExpectBox(*Artwork.FOutlines.Items(0), 0, 0, 100, 50);
    EXPECT_NEAR(Area(*Artwork.FOutlines.Items(0)), 5000, 1e-6);
    if (Artwork.FOutlines.Count() == 2) {
      ExpectBox(*Artwork.FOutlines.Items(1), 20, 10, 80, 40);
    }
    EXPECT_DOUBLE_EQ(Artwork.FWidth, 100);
    EXPECT_DOUBLE_EQ(Artwork.FHeight, 50);
    EXPECT_TRUE(Artwork.FSkipped.empty());
  }
}

// Every vertex on the circle, and every chord within the tolerance of it,
// at the size the circle ends up: drawn at 40 mm and fitted to 600 mm tall.
TEST(SvgArtwork, CircleChordsStayWithinTheToleranceAtTheFinalSize) {
  const QByteArray Drawing = SvgMm("100", "100", R"svg(<circle cx="50" cy="50" r="40"/>)svg");
  struct TCase {
    TArtworkFit Fit;
    double Size;
    double Radius;
  };
  for (const TCase& Case :
       {TCase{TArtworkFit::OwnSize, 0, 40}, TCase{TArtworkFit::Height, 600, 300},
        TCase{TArtworkFit::Width, 2000, 1000}}) {
    SCOPED_TRACE(Case.Radius);
    const TArtwork Artwork = Read(Drawing, Case.Fit, Case.Size);
    ASSERT_EQ(Artwork.FOutlines.Count(), 1);
    const TPolygon& Circle = *Artwork.FOutlines.Items(0);
    EXPECT_TRUE(IsClosed(Circle));
    EXPECT_NEAR(Artwork.FWidth, 2 * Case.Radius, 1e-6);
    EXPECT_NEAR(Artwork.FHeight, 2 * Case.Radius, 1e-6);
    const TFloatPoint Centre{Case.Radius, Case.Radius};
    const double Slack = Case.Radius * kArcApproximation;
    double WorstChord = 0;
    for (std::size_t i = 0; i + 1 < Circle.FPoints.size(); ++i) {
      const TFloatPoint A = Circle.FPoints[i];
      const TFloatPoint B = Circle.FPoints[i + 1];
      EXPECT_NEAR(Distance(A, Centre), Case.Radius, Slack);
      const TFloatPoint Middle{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
      WorstChord = std::max(WorstChord, Case.Radius - Distance(Middle, Centre));
    }
    EXPECT_LE(WorstChord, kArtworkChordTolerance + Slack);
    // Not needlessly fine either: a quarter of the tolerance at worst.
    EXPECT_GE(WorstChord, kArtworkChordTolerance / 4);
  }
}

// The exact curves of the drawing below, each with the straight closing
// edge, in millimetres.
TFloatPoint Quadratic(double T) {
  const double U = 1 - T;
  return {2 * U * T * 50 + T * T * 100, U * U * 100 + T * T * 100};
}
TFloatPoint Cubic(double T) {
  const double U = 1 - T;
  return {U * U * U * 120 + 3 * U * U * T * 120 + 3 * U * T * T * 220 + T * T * T * 220,
          U * U * U * 100 + T * T * T * 100};
}
TFloatPoint Arc(double T) {
  // The upper half of the circle about (290, 50) of radius 50, left to right.
  const double Angle = std::numbers::pi * (1 - T);
  return {290 + 50 * std::cos(Angle), 50 - 50 * std::sin(Angle)};
}

TEST(SvgArtwork, CurvesFollowTheirExactShapeWithinTheTolerance) {
  const QByteArray Drawing = SvgMm("340", "100",
                                   R"svg(<path d="M0 100 Q50 0 100 100 Z
                                               M120 100 C120 0 220 0 220 100 Z
                                               M240 50 A50 50 0 0 1 340 50 Z"/>)svg");
  const TArtwork Artwork = Read(Drawing);
  ASSERT_EQ(Artwork.FOutlines.Count(), 3);
  EXPECT_DOUBLE_EQ(Artwork.FWidth, 340);
  EXPECT_DOUBLE_EQ(Artwork.FHeight, 100);
  struct TCase {
    const char* Name;
    std::function<TFloatPoint(double)> Curve;
    double Slack;  // how far Qt's own curve may lie from the exact one
  };
  const TCase Cases[] = {
      {"quadratic", Quadratic, 1e-9}, {"cubic", Cubic, 1e-9}, {"arc", Arc, 50 * kArcApproximation}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(Cases[i].Name);
    const TPolygon& Outline = *Artwork.FOutlines.Items(i);
    EXPECT_TRUE(IsClosed(Outline));
    // Samples of the exact curve lie within the tolerance of the outline...
    constexpr int kSamples = 2000;
    std::vector<TFloatPoint> Samples;
    for (int s = 0; s <= kSamples; ++s) {
      Samples.push_back(Cases[i].Curve(static_cast<double>(s) / kSamples));
      EXPECT_LE(DistanceToOutline(Samples.back(), Outline),
                kArtworkChordTolerance + Cases[i].Slack);
    }
    // ...and every vertex lies on the curve or on the closing edge.
    TPolygon Exact;
    for (const TFloatPoint& P : Samples)
      Exact.AddXY(P.X, P.Y);
    Exact.AddXY(Samples.front().X, Samples.front().Y);
    for (const TFloatPoint& V : Outline.FPoints)
      EXPECT_LE(DistanceToOutline(V, Exact), 0.01 + Cases[i].Slack);
  }
}

TEST(SvgArtwork, TransformsOfNestedGroupsApply) {
  // The anchor square keeps the drawing's box at the origin. The rectangle
  // 15 x 10 is stretched to 15 x 20, turned a quarter (x, y) -> (-y, x) and
  // moved by (50, 20): it covers x 30..50, y 20..35.
  const TArtwork Artwork = Read(SvgMm("60", "60", R"svg(<rect width="5" height="5"/>
      <g transform="translate(50,20)"><g transform="rotate(90) scale(1,2)">
        <rect width="15" height="10"/></g></g>)svg"));
  ASSERT_EQ(Artwork.FOutlines.Count(), 2);
  ExpectBox(*Artwork.FOutlines.Items(0), 0, 0, 5, 5);
  ExpectBox(*Artwork.FOutlines.Items(1), 30, 20, 50, 35);
  EXPECT_NEAR(Area(*Artwork.FOutlines.Items(1)), 300, 1e-6);
  EXPECT_NEAR(Artwork.FWidth, 50, 1e-9);
  EXPECT_NEAR(Artwork.FHeight, 35, 1e-9);
}

// The same 2-inch wide drawing said in every unit; its own size is 50.8 mm.
TEST(SvgArtwork, OwnSizeFollowsTheUnitsOfTheFile) {
  const char* Body = R"svg(<rect width="100" height="50"/>)svg";
  const char* Cases[] = {
      R"svg(width="5.08cm" height="2.54cm" viewBox="0 0 100 50")svg",
      R"svg(width="50.8mm" height="25.4mm" viewBox="0 0 100 50")svg",
      R"svg(width="2in" height="1in" viewBox="0 0 100 50")svg",
      R"svg(width="144pt" height="72pt" viewBox="0 0 100 50")svg",
      R"svg(width="192px" height="96px" viewBox="0 0 100 50")svg",
      R"svg(width="192" viewBox="0 0 100 50")svg",
      R"svg(height="1in" viewBox="0 0 100 50")svg",
      // A width and height of other proportions: the view box fits inside.
      R"svg(width="5.08cm" height="10cm" viewBox="0 0 100 50")svg",
  };
  for (const char* Attributes : Cases) {
    SCOPED_TRACE(Attributes);
    const TArtwork Artwork = Read(Svg(Attributes, Body));
    EXPECT_NEAR(Artwork.FWidth, 50.8, 1e-9);
    EXPECT_NEAR(Artwork.FHeight, 25.4, 1e-9);
    ASSERT_EQ(Artwork.FOutlines.Count(), 1);
    ExpectBox(*Artwork.FOutlines.Items(0), 0, 0, 50.8, 25.4, 1e-9);
  }
  // Without a view box a user unit is a CSS pixel whatever the size says.
  for (const char* Attributes :
       {R"svg(width="10cm" height="5cm")svg", R"svg(width="100%")svg", ""}) {
    SCOPED_TRACE(Attributes);
    const TArtwork Artwork = Read(Svg(Attributes, R"svg(<rect width="192" height="96"/>)svg"));
    EXPECT_NEAR(Artwork.FWidth, 50.8, 1e-9);
    EXPECT_NEAR(Artwork.FHeight, 25.4, 1e-9);
  }
}

TEST(SvgArtwork, FittingKeepsProportionsAndMeasuresTheFilledShapes) {
  // The canvas is larger than the shape; only the shape counts.
  const QByteArray Drawing =
      SvgMm("500", "500", R"svg(<rect x="100" y="200" width="40" height="20"/>)svg");
  const TArtwork High = Read(Drawing, TArtworkFit::Height, 600);
  EXPECT_NEAR(High.FHeight, 600, 1e-9);
  EXPECT_NEAR(High.FWidth, 1200, 1e-9);
  ExpectBox(*High.FOutlines.Items(0), 0, 0, 1200, 600, 1e-9);
  const TArtwork Wide = Read(Drawing, TArtworkFit::Width, 100);
  EXPECT_NEAR(Wide.FWidth, 100, 1e-9);
  EXPECT_NEAR(Wide.FHeight, 50, 1e-9);
  for (double Size : {0.0, -5.0, std::nan("")}) {
    SCOPED_TRACE(Size);
    EXPECT_THROW(Read(Drawing, TArtworkFit::Height, Size), std::runtime_error);
    EXPECT_THROW(Read(Drawing, TArtworkFit::Width, Size), std::runtime_error);
  }
  EXPECT_THROW(Read(Drawing, TArtworkFit::Height, 1e12), std::runtime_error);
}

TEST(SvgArtwork, FilledFigureWithoutItsClosingCommandIsClosed) {
  const TArtwork Artwork = Read(SvgMm("100", "100", R"svg(<path d="M0 0 H100 V50 H0"/>
      <path d="M0 60 Q50 160 100 60"/><polyline points="0,100 10,90 20,100"/>)svg"));
  ASSERT_EQ(Artwork.FOutlines.Count(), 3);
  for (const auto& Outline : Artwork.FOutlines)
    EXPECT_TRUE(IsClosed(*Outline));
  EXPECT_NEAR(Area(*Artwork.FOutlines.Items(0)), 5000, 1e-6);
  // Below a parabola of height 50 over 100: two thirds of the 50 x 100 box,
  // less what the chords cut off.
  EXPECT_NEAR(Area(*Artwork.FOutlines.Items(1)), 5000.0 * 2 / 3, 10);
  EXPECT_NEAR(Area(*Artwork.FOutlines.Items(2)), 100, 1e-6);
  // The filled polyline is not reported as a stroke.
  EXPECT_TRUE(Artwork.FSkipped.empty());
}

TEST(SvgArtwork, ShapesWithoutAVisibleFillAreSkippedAndPlaced) {
  const TArtwork Artwork = Read(SvgMm("100", "100", R"svg(<rect width="100" height="100"/>
      <rect x="10" y="20" width="30" height="30" fill="none" stroke="black"/>
      <line x1="50" y1="60" x2="90" y2="60" stroke="black"/>
      <path d="M70 10 C80 0 90 20 95 10" fill="none" stroke="red"/>
      <circle cx="50" cy="50" r="5" fill="blue" stroke="black"/>
      <rect x="1" y="2" width="3" height="3" opacity="0"/>
      <rect x="1" y="2" width="3" height="3" fill-opacity="0"/>
      <g opacity="0"><circle cx="9" cy="9" r="2"/></g>
      <rect x="1" y="2" width="3" height="3" fill="transparent"/>
      <rect x="1" y="2" width="3" height="3" style="fill-opacity:0"/>)svg"));
  // The filled and stroked circle is imported once and named nowhere; a
  // transparent shape is named, or not painted at all.
  ASSERT_EQ(Artwork.FOutlines.Count(), 2);
  ASSERT_GE(Artwork.FSkipped.size(), 3u) << Artwork.SkippedWarning().toStdString();
  EXPECT_EQ(Artwork.FSkipped[0].FKind, QStringLiteral("矩形"));
  EXPECT_TRUE(Artwork.FSkipped[0].FHasPlace);
  EXPECT_EQ(Artwork.FSkipped[0].FInDrawing, QPointF(10, 20));
  EXPECT_EQ(Artwork.FSkipped[1].FKind, QStringLiteral("线段"));
  EXPECT_EQ(Artwork.FSkipped[2].FKind, QStringLiteral("路径"));
  for (std::size_t i = 3; i < Artwork.FSkipped.size(); ++i)
    EXPECT_TRUE(Artwork.FSkipped[i].FKind.startsWith(QStringLiteral("透明的"))) << i;
  // Placed in the drawing's own units and on the sheet, the artwork's
  // corner at (100, 200).
  const TArtwork Small = Read(Svg(R"svg(width="20mm" height="20mm" viewBox="0 0 200 200")svg",
                                  R"svg(<rect width="200" height="200"/>
      <rect x="50" y="150" width="30" height="30" fill="none" stroke="black"/>)svg"));
  const QString Warning = Small.SkippedWarning(100, 200);
  EXPECT_TRUE(
      Warning.contains(QStringLiteral("矩形（左上角在图中 50, 150，图纸上 105, 215 毫米）")))
      << Warning.toStdString();
  EXPECT_FALSE(Warning.contains(QLatin1Char('\n')));
  EXPECT_TRUE(
      Read(SvgMm("10", "10", R"svg(<rect width="1" height="1"/>)svg")).SkippedWarning().isEmpty());
}

// Every pair of edges of one outline that are not neighbours keeps apart.
bool CrossesItself(const TPolygon& P) {
  const auto Orient = [](TFloatPoint A, TFloatPoint B, TFloatPoint C) {
    const double V = (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
    return (V > 0) - (V < 0);
  };
  const std::size_t N = P.FPoints.size() - 1;
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 2; j < N; ++j) {
      if (i == 0 && j == N - 1)
        continue;
      const TFloatPoint A = P.FPoints[i], B = P.FPoints[i + 1];
      const TFloatPoint C = P.FPoints[j], D = P.FPoints[j + 1];
      if (Orient(A, B, C) * Orient(A, B, D) < 0 && Orient(C, D, A) * Orient(C, D, B) < 0)
        return true;
    }
  }
  return false;
}

// Whether Point is lit: inside an odd number of the outlines.
bool Lit(const TArtwork& Artwork, TFloatPoint Point) {
  int Inside = 0;
  for (const auto& Outline : Artwork.FOutlines)
    Inside += Outline->IsPointInside(Point) ? 1 : 0;
  return Inside % 2 == 1;
}

// The five-point star drawn as one polygon crossing itself five times.
constexpr const char* kStar = R"svg(<polygon fill-rule="%1"
    points="100,0 158.78,180.90 4.89,69.10 195.11,69.10 41.22,180.90"/>)svg";

TEST(SvgArtwork, SelfCrossingPathsFollowTheirFillRule) {
  struct TCase {
    const char* Rule;
    int Outlines;
    bool CentreLit;
    double Area;  // the star's points are 5 x 1,551 mm², its centre 3,469 mm²
  };
  for (const TCase& Case : {TCase{"nonzero", 1, true, 11'226}, TCase{"evenodd", 5, false, 7'757}}) {
    SCOPED_TRACE(Case.Rule);
    const TArtwork Artwork = Read(
        SvgMm("200", "200",
              QString::fromLatin1(kStar).arg(QLatin1String(Case.Rule)).toLatin1().constData()));
    ASSERT_EQ(Artwork.FOutlines.Count(), Case.Outlines);
    double Total = 0;
    for (const auto& Outline : Artwork.FOutlines) {
      EXPECT_TRUE(IsClosed(*Outline));
      EXPECT_FALSE(CrossesItself(*Outline));
      Total += Area(*Outline);
    }
    EXPECT_NEAR(Total, Case.Area, 5);
    // The centre (in the artwork's own box) and a point of the star.
    EXPECT_EQ(Lit(Artwork, {95.11, 110}), Case.CentreLit);
    EXPECT_TRUE(Lit(Artwork, {95.11, 10}));
  }
}

TEST(SvgArtwork, ShapesCrossingEachOtherMergeAndShapesWithinStayHoles) {
  struct TCase {
    const char* Name;
    const char* Body;
    int Outlines;
    double Area;  // of all outlines together
  };
  const TCase Cases[] = {
      {"two squares overlapping",
       R"svg(<rect width="60" height="60"/><rect x="40" y="40" width="60" height="60" fill="red"/>)svg",
       1, 2 * 3600 - 400},
      {"a chain of three, the middle one drawn last",
       R"svg(<rect width="40" height="40"/><rect x="60" y="60" width="40" height="40"/>
             <rect x="30" y="30" width="40" height="40"/>)svg",
       1, 3 * 1600 - 2 * 100},
      {"a square within another stays its hole",
       R"svg(<rect width="100" height="100"/><rect x="20" y="20" width="20" height="20" fill="red"/>)svg",
       2, 10000 + 400},
      {"20,000 arcs retracing one circle", nullptr, 1, 3.14159 * 50 * 50},
  };
  std::string Arcs = R"svg(<path d="M100 50 )svg";
  for (int i = 0; i < 10'000; ++i)
    Arcs += "A50 50 0 1 1 0 50 A50 50 0 1 1 100 50 ";
  Arcs += R"svg(Z"/>)svg";
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TArtwork Artwork = Read(SvgMm("100", "100", Case.Body ? Case.Body : Arcs.c_str()));
    ASSERT_EQ(Artwork.FOutlines.Count(), Case.Outlines);
    double Total = 0;
    for (const auto& Outline : Artwork.FOutlines) {
      EXPECT_FALSE(CrossesItself(*Outline));
      Total += Area(*Outline);
    }
    // Chords cut a little off every curve.
    EXPECT_NEAR(Total, Case.Area, Case.Area * 2e-3);
    EXPECT_FALSE(Artwork.FUnresolved);
  }
}

TEST(SvgArtwork, FileWithoutAFilledClosedShapeIsRefusedInOneLine) {
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
  };
  const TCase Cases[] = {
      {"empty", "", "不是 SVG"},
      {"plain text", "Hello, sign maker", "不是 SVG"},
      {"other markup", "<html><body>hi</body></html>", "不是 SVG"},
      {"cut short", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=", "不是 SVG"},
      {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), "不是 SVG"},
      {"empty drawing", Svg("", ""), "没有带填充的封闭图形"},
      {"strokes only", Svg("", R"svg(<rect width="9" height="9" fill="none" stroke="red"/>)svg"),
       "没有带填充的封闭图形"},
      {"filled line", Svg("", R"svg(<path d="M0 0 L10 10"/>)svg"), "没有带填充的封闭图形"},
      {"zero-size rectangle", Svg("", R"svg(<rect width="0" height="9"/>)svg"),
       "没有带填充的封闭图形"},
      {"masked only", Svg("", R"svg(<mask id="m"><rect width="9" height="9" fill="white"/></mask>
          <rect width="9" height="9" mask="url(#m)"/>)svg"),
       "没有带填充的封闭图形"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    try {
      Read(Case.Bytes);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& Error) {
      const QString Message = QString::fromUtf8(Error.what());
      EXPECT_TRUE(Message.contains(QString::fromUtf8(Case.Message))) << Error.what();
      EXPECT_TRUE(Message.contains(QStringLiteral("test.svg")));
      EXPECT_FALSE(Message.contains(QLatin1Char('\n')));
    }
  }
}

// Header plus Count blocks of a mebibyte of blanks, compressed as gzip.
QByteArray GzipBomb(int Count) {
  z_stream Stream{};
  EXPECT_EQ(deflateInit2(&Stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  QByteArray Out(4 << 20, '\0');
  Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
  Stream.avail_out = static_cast<uInt>(Out.size());
  QByteArray Head = Svg("", "");
  Head.chop(6);  // </svg>
  Stream.next_in = reinterpret_cast<Bytef*>(Head.data());
  Stream.avail_in = static_cast<uInt>(Head.size());
  deflate(&Stream, Z_NO_FLUSH);
  QByteArray Blanks(1 << 20, ' ');
  for (int i = 0; i < Count; ++i) {
    Stream.next_in = reinterpret_cast<Bytef*>(Blanks.data());
    Stream.avail_in = static_cast<uInt>(Blanks.size());
    deflate(&Stream, Z_NO_FLUSH);
  }
  QByteArray Tail(R"svg(<rect width="9" height="9"/></svg>)svg");
  Stream.next_in = reinterpret_cast<Bytef*>(Tail.data());
  Stream.avail_in = static_cast<uInt>(Tail.size());
  EXPECT_EQ(deflate(&Stream, Z_FINISH), Z_STREAM_END);
  Out.resize(static_cast<qsizetype>(Stream.total_out));
  deflateEnd(&Stream);
  return Out;
}

// Reads on a thread of its own and gives up after a while: a drawing that
// makes the reader wait on a pipe must fail the test, not hang it.
std::string ReadWithin(const QByteArray& Bytes) {
  auto Promise = std::make_shared<std::promise<std::string>>();
  std::future<std::string> Result = Promise->get_future();
  std::thread([Promise, Bytes] {
    try {
      const TArtwork Artwork = Read(Bytes);
      Promise->set_value("ok " + std::to_string(Artwork.FOutlines.Count()) + " " +
                         Artwork.SkippedWarning().toStdString());
    } catch (const std::exception& Error) {
      Promise->set_value(std::string("error ") + Error.what());
    }
  }).detach();
  if (Result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the reader hangs";
    std::_Exit(1);
  }
  return Result.get();
}

// Drawings built to crash, hang or flood the reader, beside a named pipe
// and a picture it must not open (names resolve against the current
// folder, so the test runs in the pipe's).
TEST(SvgArtwork, HostileDrawingsAreRefusedOrReadWithoutReachingOut) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Pipe = Folder.filePath(QStringLiteral("pipe.png"));
  ASSERT_EQ(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
  const QString Before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Folder.path()));

  std::string Chain = R"svg(<defs><rect id="u0" width="10" height="10"/>)svg";
  for (int i = 1; i <= 100'000; ++i)
    Chain +=
        "<use id=\"u" + std::to_string(i) + "\" xlink:href=\"#u" + std::to_string(i - 1) + "\"/>";
  Chain += R"svg(</defs><use xlink:href="#u100000"/>)svg";
  std::string Deep;
  for (int i = 0; i < 10'000; ++i)
    Deep += "<g>";
  Deep += R"svg(<rect width="10" height="10"/>)svg";
  for (int i = 0; i < 10'000; ++i)
    Deep += "</g>";
  // Each level draws the one below twice: 2^40 squares from 80 elements.
  std::string Doubling = R"svg(<defs><rect id="d0" width="1" height="1"/>)svg";
  for (int i = 1; i <= 40; ++i)
    Doubling += "<g id=\"d" + std::to_string(i) + "\"><use xlink:href=\"#d" +
                std::to_string(i - 1) + "\"/><use xlink:href=\"#d" + std::to_string(i - 1) +
                "\"/></g>";
  Doubling += R"svg(</defs><use xlink:href="#d40"/>)svg";
  std::string Many;
  for (int i = 0; i < 1'000'001; ++i)
    Many += "<g/>";
  const QByteArray Bomb = GzipBomb(80);
  const QByteArray Squeezed = GzipBomb(1);

  const auto Xlink = [](const std::string& Body) {
    return Svg(R"svg(xmlns:xlink="http://www.w3.org/1999/xlink")svg", Body.c_str());
  };
  const QByteArray Pi = "<?xml-stylesheet type=\"text/css\" href=\"pipe.png\"?>" +
                        Xlink(R"svg(<rect width="9" height="9"/>)svg");
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    const char* Outcome;             // the start of what ReadWithin says
    std::vector<const char*> Named;  // in the warning
  };
  const TCase Cases[] = {
      {"a <use> chain 100,000 long", Xlink(Chain), "error", {"嵌套过深"}},
      {"groups 10,000 deep", Xlink(Deep), "error", {"嵌套过深"}},
      {"a <use> naming its own group",
       Xlink(R"svg(<g id="a"><use xlink:href="#a"/></g>)svg"),
       "error",
       {"循环"}},
      {"uses doubling 40 times", Xlink(Doubling), "error", {"元素过多"}},
      {"a million elements", Svg("", Many.c_str()), "error", {"元素过多"}},
      {"gzip inflating past the limit", Bomb, "error", {"解压后超过"}},
      {"gzip cut short", Squeezed.left(Squeezed.size() / 2), "error", {"不是 SVG"}},
      {"gzip within the limit", Squeezed, "ok 1", {}},
      {"a picture naming the pipe",
       Xlink(R"svg(<rect width="9" height="9"/><image xlink:href="pipe.png" width="5" height="5"/>
                   <image href="file:///dev/zero" width="5" height="5"/>
                   <image xlink:href="data:image/png;base64,AAAA" width="5" height="5"/>)svg"),
       "ok 1",
       {"图片“pipe.png”（未打开）", "图片“file:///dev/zero”（未打开）", "内嵌的图片"}},
      {"a <use> of another file",
       Xlink(R"svg(<rect width="9" height="9"/><use xlink:href="pipe.png#a"/>)svg"),
       "ok 1",
       {"引用“pipe.png#a”（未打开）"}},
      {"a fill from another file",
       Xlink(
           R"svg(<rect width="9" height="9" fill="url(pipe.png#g)"/><rect width="1" height="1" style="fill:url('pipe.png#g')"/>
                   <rect x="20" width="9" height="9"/>)svg"),
       "ok 1",
       {"外部引用“pipe.png#g”（未打开）"}},
      {"style sheets from another file", Pi, "ok 1", {"样式表"}},
      {"an imported style sheet",
       Xlink(
           R"svg(<style>@import url(pipe.png); rect { fill: red }</style><rect width="9" height="9"/>)svg"),
       "ok 1",
       {"样式表“@import url(pipe.png);”（未打开）"}},
      {"a masked square",
       Xlink(R"svg(<mask id="m"><rect width="5" height="5" fill="white"/></mask>
                   <rect width="9" height="9"/><rect x="20" width="9" height="9" mask="url(#m)"/>)svg"),
       "ok 1",
       {"被遮罩的矩形"}},
      {"a <use> within the file",
       Xlink(R"svg(<rect id="a" width="9" height="9"/><use xlink:href="#a" x="20"/>)svg"),
       "ok 2",
       {}},
      {"an external entity",
       "<!DOCTYPE svg [<!ENTITY e SYSTEM \"pipe.png\">]>" +
           Svg("", R"svg(<rect width="9" height="9"/><text>&e;</text>)svg"),
       "ok 1",
       {}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Said = ReadWithin(Case.Bytes);
    EXPECT_EQ(Said.rfind(Case.Outcome, 0), 0u) << Said;
    for (const char* Named : Case.Named)
      EXPECT_NE(Said.find(Named), std::string::npos) << Said;
    EXPECT_EQ(Said.find('\n'), std::string::npos) << Said;
  }
  QDir::setCurrent(Before);
}

// A size so small that nothing would be left of the drawing is refused as
// too small, not as a drawing without shapes.
TEST(SvgArtwork, ArtworkScaledToNothingIsRefusedForItsSize) {
  const QByteArray Drawing = SvgMm("100", "100", R"svg(<circle cx="50" cy="50" r="40"/>)svg");
  for (const TArtworkFit Fit : {TArtworkFit::Height, TArtworkFit::Width}) {
    try {
      Read(Drawing, Fit, 1e-300);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& Error) {
      EXPECT_NE(std::string(Error.what()).find("尺寸过小"), std::string::npos) << Error.what();
    }
  }
  EXPECT_THROW(Read(Svg(R"svg(width="0.01mm" viewBox="0 0 1 1")svg",
                        R"svg(<rect width="1" height="1"/>)svg")),
               std::runtime_error);
}

}  // namespace
}  // namespace lumidot
