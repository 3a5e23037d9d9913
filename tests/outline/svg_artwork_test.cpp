// SVG artwork: filled shapes of small drawings read back as outlines in
// millimetres, against the geometry the drawing describes, within the chord
// tolerance; fill rules, transforms, units, fitting, skipped and bad input.
#include "outline/svg_artwork.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QPointF>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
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
    EXPECT_TRUE(Artwork.FSkipped.isEmpty());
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
  EXPECT_TRUE(Artwork.FSkipped.isEmpty());
}

TEST(SvgArtwork, ShapesWithoutFillAreSkippedAndNamed) {
  const TArtwork Artwork = Read(SvgMm("100", "100", R"svg(<rect width="100" height="100"/>
      <rect x="10" y="20" width="30" height="30" fill="none" stroke="black"/>
      <line x1="50" y1="60" x2="90" y2="60" stroke="black"/>
      <path d="M70 10 C80 0 90 20 95 10" fill="none" stroke="red"/>
      <circle cx="50" cy="50" r="5" fill="blue" stroke="black"/>)svg"));
  // The filled and stroked circle is imported once and named nowhere.
  ASSERT_EQ(Artwork.FOutlines.Count(), 2);
  ASSERT_EQ(Artwork.FSkipped.size(), 3) << Artwork.SkippedWarning().toStdString();
  EXPECT_EQ(Artwork.FSkipped[0], QStringLiteral("矩形（左上角 10, 20 毫米）"));
  EXPECT_TRUE(Artwork.FSkipped[1].startsWith(QStringLiteral("线段")));
  EXPECT_TRUE(Artwork.FSkipped[2].startsWith(QStringLiteral("路径")));
  const QString Warning = Artwork.SkippedWarning();
  EXPECT_FALSE(Warning.contains(QLatin1Char('\n')));
  EXPECT_TRUE(Warning.contains(Artwork.FSkipped[0]));
  EXPECT_TRUE(
      Read(SvgMm("10", "10", R"svg(<rect width="1" height="1"/>)svg")).SkippedWarning().isEmpty());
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

}  // namespace
}  // namespace lumidot
