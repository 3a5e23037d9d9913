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
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "document/limits.h"
#include "outline/artwork_curves.h"
#include "outline/polygon_tree.h"

namespace lumidot {

namespace {

// A CSS pixel, the user unit of a drawing without a view box.
constexpr double kMillimetresPerPixel = 25.4 / 96;

// Path elements recorded, and vertices flattened, at most: a drawing beyond
// this could not be laid out within a document's budget anyway.
constexpr qsizetype kMaxElements = kMaxDocumentItems;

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

// Of one shape's closed contours, those that bound its fill under the
// non-zero rule: nested by containment, a contour's inside has the winding
// of the contours around it plus its own turn, and the contour is kept when
// exactly one of its inside and its outside is filled.
std::vector<bool> NonZeroBoundaries(const std::vector<std::unique_ptr<TPolygon>>& Contours) {
  std::vector<bool> Keep(Contours.size(), false);
  TPolygonTree Tree;
  std::unordered_map<const TPolygonNode*, std::size_t> Index;
  for (std::size_t i = 0; i < Contours.size(); ++i)
    Index[Tree.Insert(*Contours[i])] = i;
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

QString Millimetres(double Value) {
  return QString::number(Value, 'f', 0);
}

}  // namespace

QString TArtwork::SkippedWarning() const {
  if (FSkipped.isEmpty())
    return {};
  QStringList Named = FSkipped.mid(0, kMaxNamedSkipped);
  QString Text =
      (FSkippedHeading.isEmpty() ? QStringLiteral("以下图形没有填充，未导入：") : FSkippedHeading) +
      Named.join(QStringLiteral("、"));
  if (FSkipped.size() > kMaxNamedSkipped)
    Text += QStringLiteral("等，共 %1 个").arg(FSkipped.size());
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

  QSvgRenderer Renderer;
  if (!Renderer.load(Bytes) || !Renderer.isValid())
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

  double Scale = OwnMillimetresPerUnit(Bytes);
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
  // Scaled first, so the chords are measured in millimetres of the result.
  const QTransform Final(Scale, 0, 0, Scale, -Box.left() * Scale, -Box.top() * Scale);

  qsizetype Vertices = 0;
  for (const TShape& Shape : Shapes) {
    std::vector<std::unique_ptr<TPolygon>> Contours;
    for (const QPainterPath& Figure : Shape.Figures) {
      const std::vector<QPointF> Points = FlattenFigure(Figure, Final, Vertices, Source);
      if (Points.empty())
        continue;
      auto Contour = std::make_unique<TPolygon>();
      Contour->FPoints.reserve(Points.size());
      // Rounding may leave a vertex on the box's edge a hair outside it.
      for (const QPointF& P : Points)
        Contour->AddXY(std::max(P.x(), 0.0), std::max(P.y(), 0.0));
      Contours.push_back(std::move(Contour));
    }
    std::vector<bool> Keep(Contours.size(), true);
    if (Shape.Rule == Qt::WindingFill && Contours.size() > 1)
      Keep = NonZeroBoundaries(Contours);
    for (std::size_t i = 0; i < Contours.size(); ++i) {
      if (Keep[i])
        Artwork.FOutlines.Add(std::move(Contours[i]));
    }
  }
  if (Artwork.FOutlines.Count() == 0)
    throw ArtworkError(QStringLiteral("图形文件“%1”中没有带填充的封闭图形，无法导入").arg(Source));

  for (const TSkippedShape& Skipped : Engine.FSkipped) {
    const QPointF At = Final.map(Skipped.TopLeft);
    Artwork.FSkipped.append(QStringLiteral("%1（左上角 %2, %3 毫米）")
                                .arg(Skipped.Kind, Millimetres(At.x()), Millimetres(At.y())));
  }
  return Artwork;
}

}  // namespace lumidot
