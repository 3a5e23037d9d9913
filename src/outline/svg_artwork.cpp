// Reading SVG artwork: Qt SVG paints the drawing into a device whose paint
// engine records every filled shape with the painter's transform; the shapes
// are then scaled to the size asked, their curves flattened, their contours
// sorted by the fill rule into the outlines of the artwork.
#include "outline/svg_artwork.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "document/limits.h"
#include "outline/artwork_curves.h"
#include "outline/polygon_tree.h"
#include "outline/svg_source.h"

namespace lumidot {

namespace {

// A CSS pixel, the user unit of a drawing without a view box.
constexpr double kMillimetresPerPixel = 25.4 / 96;

// Path elements recorded, and vertices flattened, at most: a drawing beyond
// this could not be laid out within a document's budget anyway.
constexpr qsizetype kMaxElements = kMaxDocumentItems;

// The least the larger side of the artwork may measure, in millimetres.
constexpr double kMinArtworkSize = 1;

// Skipped shapes named one by one in the warning; more are counted.
constexpr int kMaxNamedSkipped = 10;

std::runtime_error ArtworkError(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

// A shape painted without a fill: its kind and where it starts, in the
// drawing's user units.
struct TSkippedShape {
  QString Kind;
  QPointF TopLeft;
};

// Records what Qt SVG paints. Every primitive arrives untransformed (the
// engine claims every feature, so the painter emulates nothing) and is
// stored with the painter's transform applied.
class TRecordingEngine final : public QPaintEngine {
 public:
  TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawPath(const QPainterPath& Path) override { Record(Path, QStringLiteral("路径")); }
  void drawRects(const QRectF* Rects, int Count) override {
    for (int i = 0; i < Count; ++i) {
      QPainterPath Path;
      Path.addRect(Rects[i]);
      Record(Path, QStringLiteral("矩形"));
    }
  }
  void drawRects(const QRect* Rects, int Count) override {
    for (int i = 0; i < Count; ++i) {
      const QRectF Rect(Rects[i]);
      drawRects(&Rect, 1);
    }
  }
  void drawEllipse(const QRectF& Rect) override {
    QPainterPath Path;
    Path.addEllipse(Rect);
    Record(Path, QStringLiteral("椭圆"));
  }
  void drawEllipse(const QRect& Rect) override { drawEllipse(QRectF(Rect)); }
  void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override {
    if (Count < 1)
      return;
    QPainterPath Path;
    Path.moveTo(Points[0]);
    for (int i = 1; i < Count; ++i)
      Path.lineTo(Points[i]);
    if (Mode == PolylineMode) {
      Skip(Path, QStringLiteral("折线"));
      return;
    }
    Path.closeSubpath();
    Path.setFillRule(Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    Record(Path, QStringLiteral("多边形"));
  }
  void drawPolygon(const QPoint* Points, int Count, PolygonDrawMode Mode) override {
    std::vector<QPointF> Converted(Points, Points + std::max(Count, 0));
    drawPolygon(Converted.data(), Count, Mode);
  }
  void drawLines(const QLineF* Lines, int Count) override {
    for (int i = 0; i < Count; ++i) {
      QPainterPath Path(Lines[i].p1());
      Path.lineTo(Lines[i].p2());
      Skip(Path, QStringLiteral("线段"));
    }
  }
  void drawLines(const QLine* Lines, int Count) override {
    for (int i = 0; i < Count; ++i) {
      const QLineF Line(Lines[i]);
      drawLines(&Line, 1);
    }
  }
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawPixmap(const QRectF& Rect, const QPixmap&, const QRectF&) override {
    SkipRect(Rect, QStringLiteral("图片"));
  }
  void drawTiledPixmap(const QRectF& Rect, const QPixmap&, const QPointF&) override {
    SkipRect(Rect, QStringLiteral("图片"));
  }
  void drawImage(const QRectF& Rect, const QImage&, const QRectF&,
                 Qt::ImageConversionFlags) override {
    SkipRect(Rect, QStringLiteral("图片"));
  }
  // Text keeps QPaintEngine's own drawing: its glyph outlines come back
  // through drawPath, filled with the text's colour.

  // Filled shapes in painting order, in the drawing's user units.
  std::vector<QPainterPath> FFilled;
  std::vector<TSkippedShape> FSkipped;
  // Set when the drawing held more elements than a document can take;
  // nothing more is recorded then.
  bool FTooComplex = false;

 private:
  // Stores Path, transformed, as filled when the painter has a brush, else
  // as skipped.
  void Record(const QPainterPath& Path, const QString& Kind) {
    if (painter() == nullptr)
      return;
    if (painter()->brush().style() == Qt::NoBrush) {
      Skip(Path, Kind);
      return;
    }
    if (Transparent()) {
      Skip(Path, QStringLiteral("透明的") + Kind);
      return;
    }
    QPainterPath Mapped = painter()->combinedTransform().map(Path);
    Mapped.setFillRule(Path.fillRule());
    const bool AfterFill = FLastFilled;
    FLastFilled = true;
    if (!Count(Mapped) || (FRepeat && AfterFill))
      return;
    FFilled.push_back(std::move(Mapped));
  }
  // Qt SVG paints a shape's fill and its stroke one after the other, and a
  // filled polyline as a polygon and then a line: a repeat of the shape just
  // painted is part of it, not a shape of its own (nor is a fill repeated).
  void Skip(const QPainterPath& Path, const QString& Kind) {
    if (painter() == nullptr)
      return;
    const QPainterPath Mapped = painter()->combinedTransform().map(Path);
    FLastFilled = false;
    if (!Count(Mapped) || FRepeat)
      return;
    FSkipped.push_back({Kind, Mapped.boundingRect().topLeft()});
  }
  // A fill nobody would see: the painter's opacity (the shape's opacity and
  // fill opacity with those of its groups) is nil, or the colour is.
  bool Transparent() const {
    const QPainter& P = *painter();
    if (!(P.opacity() > 0))
      return true;
    const QBrush& Brush = P.brush();
    if (Brush.style() == Qt::SolidPattern)
      return Brush.color().alpha() == 0;
    if (const QGradient* Gradient = Brush.gradient()) {
      for (const QGradientStop& Stop : Gradient->stops()) {
        if (Stop.second.alpha() != 0)
          return false;
      }
      return true;
    }
    return false;
  }
  void SkipRect(const QRectF& Rect, const QString& Kind) {
    QPainterPath Path;
    Path.addRect(Rect);
    Skip(Path, Kind);
  }
  // Counts the elements of a shape about to be stored, notes whether it
  // repeats the one before, and tells whether there is room for it.
  bool Count(const QPainterPath& Mapped) {
    std::vector<QPointF> Points;
    Points.reserve(static_cast<std::size_t>(Mapped.elementCount()));
    for (int i = 0; i < Mapped.elementCount(); ++i)
      Points.push_back(Mapped.elementAt(i));
    // The closing edge back to the first point does not tell shapes apart.
    if (Points.size() > 1 && Points.back() == Points.front())
      Points.pop_back();
    FRepeat = Points == FLastPoints;
    FLastPoints = std::move(Points);
    FElements += Mapped.elementCount();
    if (FElements > kMaxElements)
      FTooComplex = true;
    return !FTooComplex;
  }

  qsizetype FElements = 0;
  std::vector<QPointF> FLastPoints;
  bool FRepeat = false;
  bool FLastFilled = false;
};

// A paint device of no real pixels that hands out the recording engine.
class TRecordingDevice final : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &FEngine; }
  TRecordingEngine& Engine() { return FEngine; }

 protected:
  int metric(PaintDeviceMetric Metric) const override {
    switch (Metric) {
      case PdmWidth:
      case PdmHeight:
        return 1000;
      case PdmWidthMM:
      case PdmHeightMM:
        return static_cast<int>(std::lround(1000 * kMillimetresPerPixel));
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  mutable TRecordingEngine FEngine;
};

// A length of the root element in millimetres: a number with an absolute
// unit, or none for CSS pixels. Nullopt for relative units (%, em, ex), a
// missing or malformed length, or one that is not positive.
std::optional<double> LengthInMillimetres(const QString& Text) {
  static const QRegularExpression kLength(
      QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*([A-Za-z%]*)\s*$)"));
  const QRegularExpressionMatch Match = kLength.match(Text);
  if (!Match.hasMatch())
    return std::nullopt;
  bool Ok = false;
  const double Value = Match.captured(1).toDouble(&Ok);
  if (!Ok || !std::isfinite(Value) || Value <= 0)
    return std::nullopt;
  const QString Unit = Match.captured(2).toLower();
  static const std::array<std::pair<const char*, double>, 8> kUnits{{
      {"", kMillimetresPerPixel},
      {"px", kMillimetresPerPixel},
      {"in", 25.4},
      {"cm", 10},
      {"mm", 1},
      {"pt", 25.4 / 72},
      {"pc", 25.4 / 6},
      {"q", 0.25},
  }};
  for (const auto& [Name, Millimetres] : kUnits) {
    if (Unit == QLatin1String(Name))
      return Value * Millimetres;
  }
  return std::nullopt;
}

// Millimetres per user unit at the drawing's own size, from the root
// element's width, height and view box. Without a view box a user unit is a
// CSS pixel; with one, the width and height given in absolute units set the
// scale (the smaller of the two when both are, as the default aspect ratio
// fits the view box into them).
double OwnMillimetresPerUnit(const QByteArray& Bytes) {
  QXmlStreamReader Reader(Bytes);
  while (!Reader.atEnd() && !Reader.isStartElement())
    Reader.readNext();
  if (!Reader.isStartElement())
    return kMillimetresPerPixel;
  const QXmlStreamAttributes Attributes = Reader.attributes();
  const std::optional<double> Width =
      LengthInMillimetres(Attributes.value(QLatin1String("width")).toString());
  const std::optional<double> Height =
      LengthInMillimetres(Attributes.value(QLatin1String("height")).toString());
  const QStringList Box =
      Attributes.value(QLatin1String("viewBox"))
          .toString()
          .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
  if (Box.size() != 4)
    return kMillimetresPerPixel;
  bool OkW = false;
  bool OkH = false;
  const double BoxWidth = Box[2].toDouble(&OkW);
  const double BoxHeight = Box[3].toDouble(&OkH);
  if (!OkW || !OkH || !(BoxWidth > 0) || !(BoxHeight > 0) || !std::isfinite(BoxWidth) ||
      !std::isfinite(BoxHeight))
    return kMillimetresPerPixel;
  if (Width && Height)
    return std::min(*Width / BoxWidth, *Height / BoxHeight);
  if (Width)
    return *Width / BoxWidth;
  if (Height)
    return *Height / BoxHeight;
  return kMillimetresPerPixel;
}

bool IsFinite(const QPainterPath& Path) {
  for (int i = 0; i < Path.elementCount(); ++i) {
    const QPainterPath::Element E = Path.elementAt(i);
    if (!std::isfinite(E.x) || !std::isfinite(E.y))
      return false;
  }
  return true;
}

// The figures of Path, one path each.
std::vector<QPainterPath> Subpaths(const QPainterPath& Path) {
  std::vector<QPainterPath> Figures;
  for (int i = 0; i < Path.elementCount(); ++i) {
    const QPainterPath::Element E = Path.elementAt(i);
    if (E.isMoveTo() || Figures.empty()) {
      Figures.emplace_back(QPointF(E.x, E.y));
      continue;
    }
    if (E.isLineTo()) {
      Figures.back().lineTo(E.x, E.y);
    } else if (E.isCurveTo() && i + 2 < Path.elementCount()) {
      const QPainterPath::Element C2 = Path.elementAt(i + 1);
      const QPainterPath::Element End = Path.elementAt(i + 2);
      Figures.back().cubicTo(QPointF(E.x, E.y), QPointF(C2.x, C2.y), QPointF(End.x, End.y));
      i += 2;
    }
  }
  return Figures;
}

// Whether every point of Figure, control points included, lies on one line:
// then its fill has no area.
bool IsFlat(const QPainterPath& Figure) {
  const int N = Figure.elementCount();
  if (N < 3)
    return true;
  const QPointF A = Figure.elementAt(0);
  QPointF Far = A;
  double FarDistance = 0;
  for (int i = 1; i < N; ++i) {
    const QPointF P = Figure.elementAt(i);
    const double D = std::hypot(P.x() - A.x(), P.y() - A.y());
    if (D > FarDistance) {
      FarDistance = D;
      Far = P;
    }
  }
  if (FarDistance == 0)
    return true;
  const QPointF U = (Far - A) / FarDistance;
  for (int i = 1; i < N; ++i) {
    const QPointF P = QPointF(Figure.elementAt(i)) - A;
    if (std::abs(U.x() * P.y() - U.y() * P.x()) > 1e-9 * FarDistance)
      return false;
  }
  return true;
}

// Twice the signed area (positive for clockwise on screen, y downwards).
double SignedArea2(const std::vector<QPointF>& Points) {
  double Sum = 0;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i)
    Sum += Points[i].x() * Points[i + 1].y() - Points[i + 1].x() * Points[i].y();
  return Sum;
}

double SignedArea2(const TPolygon& P) {
  double Sum = 0;
  for (std::size_t i = 0; i + 1 < P.FPoints.size(); ++i)
    Sum += P.FPoints[i].X * P.FPoints[i + 1].Y - P.FPoints[i + 1].X * P.FPoints[i].Y;
  return Sum;
}

// Flattens one figure, mapped by Transform, into a closed contour (its
// first vertex repeated last); empty when it encloses no area. Vertices
// counts the vertices made so far against the limit.
std::vector<QPointF> FlattenFigure(const QPainterPath& Figure, const QTransform& Transform,
                                   qsizetype& Vertices, const QString& Source) {
  std::vector<QPointF> Points;
  for (int i = 0; i < Figure.elementCount(); ++i) {
    const QPainterPath::Element E = Figure.elementAt(i);
    const QPointF At = Transform.map(QPointF(E.x, E.y));
    if (E.isCurveTo() && i + 2 < Figure.elementCount() && !Points.empty()) {
      const QPointF C2 = Transform.map(QPointF(Figure.elementAt(i + 1)));
      const QPointF End = Transform.map(QPointF(Figure.elementAt(i + 2)));
      FlattenCubic({Points.back(), At, C2, End}, kArtworkChordTolerance, Points);
      i += 2;
    } else {
      Points.push_back(At);
    }
    if (static_cast<qsizetype>(Points.size()) + Vertices > kMaxElements)
      throw ArtworkError(QStringLiteral("图形文件“%1”过于复杂，无法导入").arg(Source));
  }
  // Repeated vertices would only add empty edges.
  Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
  // A figure that does not end where it began is closed, as its fill is.
  if (Points.size() > 1 && Points.back() == Points.front())
    Points.pop_back();
  if (Points.size() < 3)
    return {};
  Points.push_back(Points.front());
  if (SignedArea2(Points) == 0)
    return {};
  Vertices += static_cast<qsizetype>(Points.size());
  return Points;
}

// A closed contour in millimetres: the first vertex repeated last.
using TContour = std::vector<QPointF>;

// One filled shape, flattened: its contours and its fill rule.
struct TFlatShape {
  std::vector<TContour> Contours;
  Qt::FillRule Rule = Qt::OddEvenFill;
};

// Pairs of segments compared at most, looking for crossings: a drawing
// whose segments crowd together past this keeps the crossings not found
// (within a shape, resolving one anyway is harmless).
constexpr std::int64_t kMaxCrossingChecks = 30'000'000;

// Segments handed to the path clipper at most, over the whole drawing: it
// takes about 50 microseconds a segment and more where many edges meet.
constexpr std::int64_t kMaxClippedSegments = 40'000;

// Vertices of one shape closer than this (in millimetres) are taken as one
// where retraced edges are counted.
constexpr double kSameVertex = 1e-4;

// One edge of a shape: from Contours[Contour][Index] to the next vertex.
struct TEdgeRef {
  int Shape;
  int Contour;
  int Index;
};

int Orientation(const QPointF& P, const QPointF& Q, const QPointF& R) {
  const double V = (Q.x() - P.x()) * (R.y() - P.y()) - (Q.y() - P.y()) * (R.x() - P.x());
  return (V > 0) - (V < 0);
}

// Whether P, on the line through A and B, lies strictly between them.
bool StrictlyWithin(const QPointF& P, const QPointF& A, const QPointF& B) {
  const bool ByX = std::abs(B.x() - A.x()) >= std::abs(B.y() - A.y());
  const double T = ByX ? P.x() : P.y();
  const double L = ByX ? A.x() : A.y();
  const double H = ByX ? B.x() : B.y();
  return std::min(L, H) < T && T < std::max(L, H);
}

// Whether segments AB and CD cross: their insides meet, they overlap along
// a stretch, or an end of one lies inside the other. Meeting only at their
// ends is no crossing.
bool SegmentsCross(const QPointF& A, const QPointF& B, const QPointF& C, const QPointF& D) {
  if (std::max(A.x(), B.x()) < std::min(C.x(), D.x()) ||
      std::max(C.x(), D.x()) < std::min(A.x(), B.x()) ||
      std::max(A.y(), B.y()) < std::min(C.y(), D.y()) ||
      std::max(C.y(), D.y()) < std::min(A.y(), B.y()))
    return false;
  const int D1 = Orientation(C, D, A);
  const int D2 = Orientation(C, D, B);
  const int D3 = Orientation(A, B, C);
  const int D4 = Orientation(A, B, D);
  if (D1 * D2 < 0 && D3 * D4 < 0)
    return true;
  if (D1 == 0 && D2 == 0 && D3 == 0 && D4 == 0) {
    // On one line: a shared stretch of some length.
    const bool ByX = std::abs(B.x() - A.x()) + std::abs(D.x() - C.x()) >=
                     std::abs(B.y() - A.y()) + std::abs(D.y() - C.y());
    const auto Along = [ByX](const QPointF& P) { return ByX ? P.x() : P.y(); };
    return std::min(std::max(Along(A), Along(B)), std::max(Along(C), Along(D))) >
           std::max(std::min(Along(A), Along(B)), std::min(Along(C), Along(D)));
  }
  return (D1 == 0 && StrictlyWithin(A, C, D)) || (D2 == 0 && StrictlyWithin(B, C, D)) ||
         (D3 == 0 && StrictlyWithin(C, A, B)) || (D4 == 0 && StrictlyWithin(D, A, B));
}

// Which shapes cross themselves and which cross each other.
struct TCrossings {
  std::vector<bool> SelfCrossing;  // per shape
  std::vector<int> Group;          // per shape, the first shape of those it crosses, transitively
  bool Incomplete = false;         // the checks ran out before every pair was compared
};

int FindGroup(std::vector<int>& Group, int I) {
  while (Group[static_cast<std::size_t>(I)] != I) {
    auto& Up = Group[static_cast<std::size_t>(I)];
    Up = Group[static_cast<std::size_t>(Up)];
    I = Up;
  }
  return I;
}

// Finds the crossings through a uniform grid over the edges' boxes: only
// edges sharing a cell are compared, each cell's edges in runs of one shape.
TCrossings FindCrossings(const std::vector<TFlatShape>& Shapes) {
  TCrossings Out;
  Out.SelfCrossing.assign(Shapes.size(), false);
  Out.Group.resize(Shapes.size());
  for (std::size_t i = 0; i < Shapes.size(); ++i)
    Out.Group[i] = static_cast<int>(i);
  std::vector<TEdgeRef> Edges;
  double MinX = std::numeric_limits<double>::infinity();
  double MinY = MinX;
  double MaxX = -MinX;
  double MaxY = -MinX;
  for (std::size_t s = 0; s < Shapes.size(); ++s) {
    const auto& Contours = Shapes[s].Contours;
    for (std::size_t c = 0; c < Contours.size(); ++c) {
      for (std::size_t i = 0; i + 1 < Contours[c].size(); ++i) {
        Edges.push_back({static_cast<int>(s), static_cast<int>(c), static_cast<int>(i)});
        MinX = std::min(MinX, Contours[c][i].x());
        MinY = std::min(MinY, Contours[c][i].y());
        MaxX = std::max(MaxX, Contours[c][i].x());
        MaxY = std::max(MaxY, Contours[c][i].y());
      }
    }
  }
  if (Edges.size() < 2)
    return Out;
  const auto From = [&Shapes](const TEdgeRef& E) -> const QPointF& {
    return Shapes[static_cast<std::size_t>(E.Shape)]
        .Contours[static_cast<std::size_t>(E.Contour)][static_cast<std::size_t>(E.Index)];
  };
  const auto To = [&Shapes](const TEdgeRef& E) -> const QPointF& {
    return Shapes[static_cast<std::size_t>(E.Shape)]
        .Contours[static_cast<std::size_t>(E.Contour)][static_cast<std::size_t>(E.Index) + 1];
  };
  const auto N = static_cast<double>(Edges.size());
  const double Width = std::max(MaxX - MinX, 1e-9);
  const double Height = std::max(MaxY - MinY, 1e-9);
  // About one cell an edge; coarser while the edges would cover more than
  // a few cells each on average.
  double Cell = std::max(std::sqrt(Width * Height / N), std::max(Width, Height) / (4 * N));
  std::size_t Columns = 0;
  std::size_t Rows = 0;
  const auto Span = [&](double V, double Min, std::size_t Count) {
    return std::min(static_cast<std::size_t>((V - Min) / Cell), Count - 1);
  };
  for (;;) {
    Columns = static_cast<std::size_t>(Width / Cell) + 1;
    Rows = static_cast<std::size_t>(Height / Cell) + 1;
    double Covered = 0;
    for (const TEdgeRef& E : Edges) {
      const QPointF& A = From(E);
      const QPointF& B = To(E);
      Covered += static_cast<double>(Span(std::max(A.x(), B.x()), MinX, Columns) -
                                     Span(std::min(A.x(), B.x()), MinX, Columns) + 1) *
                 static_cast<double>(Span(std::max(A.y(), B.y()), MinY, Rows) -
                                     Span(std::min(A.y(), B.y()), MinY, Rows) + 1);
    }
    if (Covered <= 8 * N + 1024 &&
        static_cast<double>(Columns) * static_cast<double>(Rows) <= 4 * N + 1024)
      break;
    Cell *= 2;
  }
  std::vector<std::size_t> Start(Columns * Rows + 1, 0);
  const auto ForCells = [&](const TEdgeRef& E, auto&& Visit) {
    const QPointF& A = From(E);
    const QPointF& B = To(E);
    const std::size_t C0 = Span(std::min(A.x(), B.x()), MinX, Columns);
    const std::size_t C1 = Span(std::max(A.x(), B.x()), MinX, Columns);
    const std::size_t R0 = Span(std::min(A.y(), B.y()), MinY, Rows);
    const std::size_t R1 = Span(std::max(A.y(), B.y()), MinY, Rows);
    for (std::size_t R = R0; R <= R1; ++R) {
      for (std::size_t C = C0; C <= C1; ++C)
        Visit(R * Columns + C);
    }
  };
  for (const TEdgeRef& E : Edges)
    ForCells(E, [&Start](std::size_t K) { ++Start[K + 1]; });
  for (std::size_t k = 1; k < Start.size(); ++k)
    Start[k] += Start[k - 1];
  std::vector<int> InCell(Start.back());
  {
    std::vector<std::size_t> Fill(Start.begin(), Start.end() - 1);
    for (std::size_t e = 0; e < Edges.size(); ++e)
      ForCells(Edges[e], [&](std::size_t K) { InCell[Fill[K]++] = static_cast<int>(e); });
  }
  const auto Neighbours = [&](const TEdgeRef& P, const TEdgeRef& Q) {
    if (P.Shape != Q.Shape || P.Contour != Q.Contour)
      return false;
    const auto Last = static_cast<int>(Shapes[static_cast<std::size_t>(P.Shape)]
                                           .Contours[static_cast<std::size_t>(P.Contour)]
                                           .size()) -
                      2;
    const int Gap = std::abs(P.Index - Q.Index);
    return Gap == 1 || Gap == Last;
  };
  std::int64_t Checks = 0;
  std::vector<int> List;
  for (std::size_t K = 0; K + 1 < Start.size() && !Out.Incomplete; ++K) {
    List.assign(InCell.begin() + static_cast<std::ptrdiff_t>(Start[K]),
                InCell.begin() + static_cast<std::ptrdiff_t>(Start[K + 1]));
    if (List.size() < 2)
      continue;
    std::stable_sort(List.begin(), List.end(), [&Edges](int P, int Q) {
      return Edges[static_cast<std::size_t>(P)].Shape < Edges[static_cast<std::size_t>(Q)].Shape;
    });
    // Runs of one shape: [RunStart[r], RunStart[r + 1]).
    std::vector<std::size_t> RunStart{0};
    for (std::size_t i = 1; i < List.size(); ++i) {
      if (Edges[static_cast<std::size_t>(List[i])].Shape !=
          Edges[static_cast<std::size_t>(List[i - 1])].Shape)
        RunStart.push_back(i);
    }
    RunStart.push_back(List.size());
    const auto Compare = [&](std::size_t I, std::size_t J) {
      const TEdgeRef& P = Edges[static_cast<std::size_t>(List[I])];
      const TEdgeRef& Q = Edges[static_cast<std::size_t>(List[J])];
      return !Neighbours(P, Q) && SegmentsCross(From(P), To(P), From(Q), To(Q));
    };
    for (std::size_t r = 0; r + 1 < RunStart.size() && !Out.Incomplete; ++r) {
      const auto Shape =
          static_cast<std::size_t>(Edges[static_cast<std::size_t>(List[RunStart[r]])].Shape);
      for (std::size_t i = RunStart[r]; i < RunStart[r + 1] && !Out.SelfCrossing[Shape]; ++i) {
        for (std::size_t j = i + 1; j < RunStart[r + 1]; ++j) {
          if (++Checks > kMaxCrossingChecks) {
            Out.Incomplete = true;
            break;
          }
          if (Compare(i, j)) {
            Out.SelfCrossing[Shape] = true;
            break;
          }
        }
        if (Out.Incomplete)
          break;
      }
      for (std::size_t q = r + 1; q + 1 < RunStart.size() && !Out.Incomplete; ++q) {
        const int Other = Edges[static_cast<std::size_t>(List[RunStart[q]])].Shape;
        bool Joined = FindGroup(Out.Group, static_cast<int>(Shape)) == FindGroup(Out.Group, Other);
        for (std::size_t i = RunStart[r]; i < RunStart[r + 1] && !Joined; ++i) {
          for (std::size_t j = RunStart[q]; j < RunStart[q + 1]; ++j) {
            if (++Checks > kMaxCrossingChecks) {
              Out.Incomplete = true;
              Joined = true;
              break;
            }
            if (Compare(i, j)) {
              const int A = FindGroup(Out.Group, static_cast<int>(Shape));
              const int B = FindGroup(Out.Group, Other);
              // The earlier shape leads the group, so groups keep drawing order.
              Out.Group[static_cast<std::size_t>(std::max(A, B))] = std::min(A, B);
              Joined = true;
              break;
            }
          }
        }
      }
    }
  }
  for (std::size_t i = 0; i < Shapes.size(); ++i)
    Out.Group[i] = FindGroup(Out.Group, static_cast<int>(i));
  return Out;
}

struct TPointHash {
  std::size_t operator()(const std::pair<double, double>& P) const {
    const std::size_t A = std::hash<double>{}(P.first);
    return A ^ (std::hash<double>{}(P.second) + 0x9e3779b97f4a7c15ULL + (A << 6) + (A >> 2));
  }
};

// The shape as a path for the clipper, with edges drawn over and over
// taken once: the net count of each edge, counted with its direction under
// the non-zero rule (divided by their common factor, which keeps every
// winding zero or not) and by parity under the even-odd rule. A circle
// retraced ten thousand times becomes one circle. Segments counts the
// edges kept.
QPainterPath ReducedPath(const TFlatShape& Shape, std::int64_t& Segments) {
  using TKey = std::pair<double, double>;
  std::unordered_map<TKey, int, TPointHash> VertexIds;
  std::vector<QPointF> Vertices;
  // Vertices within a hair of each other are one: a retraced curve comes
  // back a rounding error away from where it was.
  const auto Id = [&](const QPointF& P) {
    const TKey Key{std::round(P.x() / kSameVertex), std::round(P.y() / kSameVertex)};
    const auto [It, New] = VertexIds.try_emplace(Key, static_cast<int>(Vertices.size()));
    if (New)
      Vertices.push_back(P);
    return It->second;
  };
  struct TEdgeHash {
    std::size_t operator()(const std::pair<int, int>& E) const {
      return std::hash<std::int64_t>{}((static_cast<std::int64_t>(E.first) << 32) ^ E.second);
    }
  };
  // Net count of each edge from the lower vertex id to the higher.
  std::unordered_map<std::pair<int, int>, std::int64_t, TEdgeHash> Net;
  for (const TContour& Contour : Shape.Contours) {
    for (std::size_t i = 0; i + 1 < Contour.size(); ++i) {
      const int A = Id(Contour[i]);
      const int B = Id(Contour[i + 1]);
      if (A != B)
        Net[{std::min(A, B), std::max(A, B)}] += A < B ? 1 : -1;
    }
  }
  std::int64_t Factor = 0;
  for (const auto& [Edge, Count] : Net)
    Factor = std::gcd(Factor, std::abs(Count));
  // The edges kept, each as often as it counts, directed.
  std::vector<std::pair<int, int>> Kept;
  for (const auto& [Edge, Count] : Net) {
    std::int64_t Copies = Shape.Rule == Qt::OddEvenFill
                              ? std::abs(Count) % 2
                              : std::abs(Count) / std::max<std::int64_t>(Factor, 1);
    const bool Forward = Count > 0;
    for (; Copies > 0; --Copies)
      Kept.push_back(Forward ? Edge : std::pair{Edge.second, Edge.first});
  }
  Segments += static_cast<std::int64_t>(Kept.size());
  // Closed walks over the kept edges: out-edges under the non-zero rule,
  // where every vertex has as many edges in as out; any edge at the vertex
  // under the even-odd rule, where every vertex has an even number. Either
  // way a walk can only stop where it began.
  const bool Directed = Shape.Rule == Qt::WindingFill;
  std::vector<std::vector<int>> At(Vertices.size());
  for (std::size_t e = 0; e < Kept.size(); ++e) {
    At[static_cast<std::size_t>(Kept[e].first)].push_back(static_cast<int>(e));
    if (!Directed)
      At[static_cast<std::size_t>(Kept[e].second)].push_back(static_cast<int>(e));
  }
  std::vector<bool> Used(Kept.size(), false);
  std::vector<std::size_t> NextAt(Vertices.size(), 0);
  QPainterPath Path;
  Path.setFillRule(Shape.Rule);
  for (std::size_t e0 = 0; e0 < Kept.size(); ++e0) {
    if (Used[e0])
      continue;
    int V = Kept[e0].first;
    Path.moveTo(Vertices[static_cast<std::size_t>(V)]);
    for (;;) {
      auto& Next = NextAt[static_cast<std::size_t>(V)];
      const auto& Edges = At[static_cast<std::size_t>(V)];
      while (Next < Edges.size() && Used[static_cast<std::size_t>(Edges[Next])])
        ++Next;
      if (Next == Edges.size())
        break;
      const auto E = static_cast<std::size_t>(Edges[Next]);
      Used[E] = true;
      V = Kept[E].first == V ? Kept[E].second : Kept[E].first;
      Path.lineTo(Vertices[static_cast<std::size_t>(V)]);
    }
    Path.closeSubpath();
  }
  return Path;
}

// The closed contours of a path of straight edges, as the clipper leaves
// them (no two crossing), without repeated or flat ones.
std::vector<TContour> PathContours(const QPainterPath& Path) {
  std::vector<TContour> Out;
  for (const QPolygonF& Polygon : Path.toSubpathPolygons()) {
    TContour Points(Polygon.begin(), Polygon.end());
    Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
    if (Points.size() > 1 && Points.back() == Points.front())
      Points.pop_back();
    if (Points.size() < 3)
      continue;
    Points.push_back(Points.front());
    if (SignedArea2(Points) != 0)
      Out.push_back(std::move(Points));
  }
  return Out;
}

// A contour as an outline, ready for nesting.
std::unique_ptr<TPolygon> ToPolygon(const TContour& Points) {
  auto Outline = std::make_unique<TPolygon>();
  Outline->FPoints.reserve(Points.size());
  for (const QPointF& P : Points)
    Outline->AddXY(P.x(), P.y());
  return Outline;
}

// Of one shape's closed contours, none crossing another, those that bound
// its fill under the non-zero rule: nested by containment, a contour's
// inside has the winding of the contours around it plus its own turn, and
// the contour is kept when exactly one of its inside and its outside is
// filled.
std::vector<bool> NonZeroBoundaries(const std::vector<TContour>& Contours) {
  std::vector<bool> Keep(Contours.size(), false);
  TPolygonTree Tree;
  std::unordered_map<const TPolygonNode*, std::size_t> Index;
  for (std::size_t i = 0; i < Contours.size(); ++i)
    Index[Tree.Insert(*ToPolygon(Contours[i]))] = i;
  struct TVisit {
    const TPolygonNode* Node;
    int Outside;  // the winding just outside the node's contour
  };
  std::vector<TVisit> Pending;
  for (const TPolygonNode* C = Tree.Root()->FFirstChild; C != nullptr; C = C->FNext)
    Pending.push_back({C, 0});
  while (!Pending.empty()) {
    const TVisit Visit = Pending.back();
    Pending.pop_back();
    const int Inside = Visit.Outside + (SignedArea2(Visit.Node->FPolygon) > 0 ? 1 : -1);
    const auto Found = Index.find(Visit.Node);
    if (Found != Index.end())
      Keep[Found->second] = (Inside != 0) != (Visit.Outside != 0);
    for (const TPolygonNode* C = Visit.Node->FFirstChild; C != nullptr; C = C->FNext)
      Pending.push_back({C, Inside});
  }
  return Keep;
}

// The contours that bound a shape's fill when none of them crosses another.
std::vector<TContour> Boundaries(const TFlatShape& Shape) {
  if (Shape.Rule != Qt::WindingFill || Shape.Contours.size() < 2)
    return Shape.Contours;
  const std::vector<bool> Keep = NonZeroBoundaries(Shape.Contours);
  std::vector<TContour> Out;
  for (std::size_t i = 0; i < Shape.Contours.size(); ++i) {
    if (Keep[i])
      Out.push_back(Shape.Contours[i]);
  }
  return Out;
}

// The boundaries of the fill of the shapes of one group, by their fill
// rules and merged, through the path clipper; nullopt when that would pass
// what is left of the clipper's budget (Clipped counts what it took so far).
std::optional<std::vector<TContour>> Resolve(const std::vector<TFlatShape>& Shapes,
                                             const std::vector<int>& Group, std::int64_t& Clipped) {
  std::vector<QPainterPath> Parts;
  std::int64_t Segments = 0;
  for (int i : Group)
    Parts.push_back(ReducedPath(Shapes[static_cast<std::size_t>(i)], Segments));
  // Merged in pairs, round after round: every segment is clipped once a round.
  std::int64_t Rounds = 1;
  for (std::size_t Left = Parts.size(); Left > 1; Left = (Left + 1) / 2)
    ++Rounds;
  if (Clipped + Segments * Rounds > kMaxClippedSegments)
    return std::nullopt;
  Clipped += Segments * Rounds;
  if (Parts.size() == 1)
    return PathContours(Parts.front().simplified());
  while (Parts.size() > 1) {
    std::vector<QPainterPath> Merged;
    for (std::size_t i = 0; i < Parts.size(); i += 2)
      Merged.push_back(i + 1 < Parts.size() ? Parts[i].united(Parts[i + 1]) : Parts[i]);
    Parts = std::move(Merged);
  }
  return PathContours(Parts.front());
}

QString Millimetres(double Value) {
  return QString::number(Value, 'f', 0);
}

// Units of the drawing: as many digits as they need, six at most.
QString Units(double Value) {
  return QString::number(Value, 'g', 6);
}

}  // namespace

QString TArtwork::SkippedWarning(double Left, double Top) const {
  QString Text;
  if (!FSkipped.empty()) {
    QStringList Named;
    for (std::size_t i = 0; i < FSkipped.size() && i < kMaxNamedSkipped; ++i) {
      const TArtworkSkip& Skip = FSkipped[i];
      Named.append(!Skip.FHasPlace
                       ? Skip.FKind
                       : QStringLiteral("%1（左上角在图中 %2, %3，图纸上 %4, %5 毫米）")
                             .arg(Skip.FKind, Units(Skip.FInDrawing.x()),
                                  Units(Skip.FInDrawing.y()), Millimetres(Skip.FAt.x() + Left),
                                  Millimetres(Skip.FAt.y() + Top)));
    }
    Text = (FSkippedHeading.isEmpty() ? QStringLiteral("以下内容没有可见的填充或未读取，未导入：")
                                      : FSkippedHeading) +
           Named.join(QStringLiteral("、"));
    if (FSkipped.size() > kMaxNamedSkipped)
      Text += QStringLiteral("等，共 %1 个").arg(FSkipped.size());
  }
  if (FUnresolved) {
    if (!Text.isEmpty())
      Text += QStringLiteral("；");
    Text += QStringLiteral("交叠的图形过多，部分未按填充规则合并，按原样导入");
  }
  return Text;
}

TArtwork ReadSvgArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                        double Size) {
  if (Fit != TArtworkFit::OwnSize && !(Size > 0))
    throw ArtworkError(
        QStringLiteral("图形的%1必须是正数")
            .arg(Fit == TArtworkFit::Height ? QStringLiteral("高度") : QStringLiteral("宽度")));
  if (Fit != TArtworkFit::OwnSize && Size > kMaxCoordinate)
    throw std::runtime_error(kTooLargeMessage);

  // Checked and cleaned before the renderer sees it: nothing outside the
  // file is opened, nothing recurses past the limits.
  const TSafeDrawing Safe = MakeSafeDrawing(Bytes, Source);
  QSvgRenderer Renderer;
  if (!Renderer.load(Safe.FBytes) || !Renderer.isValid())
    throw ArtworkError(QStringLiteral("“%1”不是 SVG 图形文件，无法导入").arg(Source));
  TRecordingDevice Device;
  {
    QPainter Painter(&Device);
    // Rendered onto its own view box, so nothing is scaled: the engine
    // records user units.
    Renderer.render(&Painter, Renderer.viewBoxF());
  }
  TRecordingEngine& Engine = Device.Engine();
  if (Engine.FTooComplex)
    throw ArtworkError(QStringLiteral("图形文件“%1”过于复杂，无法导入").arg(Source));

  // The figures of each filled shape that enclose some area, and their box.
  struct TShape {
    std::vector<QPainterPath> Figures;
    Qt::FillRule Rule;
  };
  std::vector<TShape> Shapes;
  QRectF Box;
  bool HasBox = false;
  for (const QPainterPath& Path : Engine.FFilled) {
    if (!IsFinite(Path))
      continue;
    TShape Shape{{}, Path.fillRule()};
    for (QPainterPath& Figure : Subpaths(Path)) {
      if (IsFlat(Figure))
        continue;
      Box = HasBox ? Box.united(Figure.boundingRect()) : Figure.boundingRect();
      HasBox = true;
      Shape.Figures.push_back(std::move(Figure));
    }
    if (!Shape.Figures.empty())
      Shapes.push_back(std::move(Shape));
  }
  if (Shapes.empty() || !(Box.width() > 0) || !(Box.height() > 0))
    throw ArtworkError(QStringLiteral("图形文件“%1”中没有带填充的封闭图形，无法导入").arg(Source));

  double Scale = OwnMillimetresPerUnit(Safe.FBytes);
  if (Fit == TArtworkFit::Height)
    Scale = Size / Box.height();
  else if (Fit == TArtworkFit::Width)
    Scale = Size / Box.width();
  TArtwork Artwork;
  // The size asked is kept exactly, not as the product that gave the scale.
  Artwork.FWidth = Fit == TArtworkFit::Width ? Size : Box.width() * Scale;
  Artwork.FHeight = Fit == TArtworkFit::Height ? Size : Box.height() * Scale;
  if (!std::isfinite(Artwork.FWidth) || !std::isfinite(Artwork.FHeight) ||
      Artwork.FWidth > kMaxCoordinate || Artwork.FHeight > kMaxCoordinate)
    throw std::runtime_error(kTooLargeMessage);
  // Smaller than this, its curves would vanish within the chord tolerance.
  if (!(std::max(Artwork.FWidth, Artwork.FHeight) >= kMinArtworkSize))
    throw ArtworkError(
        QStringLiteral("图形“%1”的尺寸过小（%2 × %3 毫米，至少要 %4 毫米），无法导入")
            .arg(Source, QString::number(Artwork.FWidth, 'g', 3),
                 QString::number(Artwork.FHeight, 'g', 3))
            .arg(kMinArtworkSize));
  // Scaled first, so the chords are measured in millimetres of the result.
  const QTransform Final(Scale, 0, 0, Scale, -Box.left() * Scale, -Box.top() * Scale);

  qsizetype Vertices = 0;
  std::vector<TFlatShape> Flat;
  for (const TShape& Shape : Shapes) {
    TFlatShape Contours{{}, Shape.Rule};
    for (const QPainterPath& Figure : Shape.Figures) {
      TContour Points = FlattenFigure(Figure, Final, Vertices, Source);
      if (Points.empty())
        continue;
      // Rounding may leave a vertex on the box's edge a hair outside it.
      for (QPointF& P : Points)
        P = QPointF(std::max(P.x(), 0.0), std::max(P.y(), 0.0));
      Contours.Contours.push_back(std::move(Points));
    }
    if (!Contours.Contours.empty())
      Flat.push_back(std::move(Contours));
  }

  // Shapes crossing themselves or each other are resolved; each group of
  // shapes crossing each other comes out where its first shape was drawn.
  const TCrossings Crossings = FindCrossings(Flat);
  Artwork.FUnresolved = Crossings.Incomplete;
  std::vector<std::vector<int>> Members(Flat.size());
  for (std::size_t i = 0; i < Flat.size(); ++i)
    Members[static_cast<std::size_t>(Crossings.Group[i])].push_back(static_cast<int>(i));
  std::int64_t Clipped = 0;
  for (std::size_t Lead = 0; Lead < Flat.size(); ++Lead) {
    const std::vector<int>& Group = Members[Lead];
    if (Group.empty())
      continue;
    std::vector<TContour> Contours;
    std::optional<std::vector<TContour>> Resolved;
    if (Group.size() > 1 || Crossings.SelfCrossing[Lead])
      Resolved = Resolve(Flat, Group, Clipped);
    if (Resolved) {
      Contours = std::move(*Resolved);
    } else {
      Artwork.FUnresolved = Artwork.FUnresolved || Group.size() > 1 || Crossings.SelfCrossing[Lead];
      for (int i : Group) {
        for (TContour& C : Boundaries(Flat[static_cast<std::size_t>(i)]))
          Contours.push_back(std::move(C));
      }
    }
    for (const TContour& C : Contours)
      Artwork.FOutlines.Add(ToPolygon(C));
  }
  if (Artwork.FOutlines.Count() == 0)
    throw ArtworkError(QStringLiteral("图形文件“%1”中没有带填充的封闭图形，无法导入").arg(Source));

  for (const TSkippedShape& Skipped : Engine.FSkipped)
    Artwork.FSkipped.push_back({Skipped.Kind, true, Skipped.TopLeft, Final.map(Skipped.TopLeft)});
  for (const QString& LeftOut : Safe.FLeftOut)
    Artwork.FSkipped.push_back({LeftOut, false, {}, {}});
  return Artwork;
}

}  // namespace lumidot
