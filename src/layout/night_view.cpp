// Night view: the faces filled a shade lighter than the wall, the outlines
// a faint line, and each lamp a stamped glow added onto the picture, so
// lamps that crowd each other shine brighter together.
#include "layout/night_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lumidot {

namespace {

constexpr double kFitPixels = 2000;
constexpr double kMaxSide = 20000;
constexpr double kMaxPixels = 2e8;
// Room around the sign, in lamp diameters.
constexpr double kMargin = 2;
// How far a lamp's glow reaches, in lamp diameters.
constexpr double kGlow = 1.6;

const QColor kFacade(14, 16, 22);
const QColor kFace(30, 33, 40);
const QColor kOutline(70, 76, 88);

QPainterPath Outline(const TPolygon& Polygon) {
  QPainterPath Path;
  const std::vector<TFloatPoint>& P = Polygon.FPoints;
  for (std::size_t I = 0; I < P.size(); ++I) {
    if (!std::isfinite(P[I].X) || !std::isfinite(P[I].Y))
      continue;
    if (Path.elementCount() == 0)
      Path.moveTo(P[I].X, P[I].Y);
    else
      Path.lineTo(P[I].X, P[I].Y);
  }
  Path.closeSubpath();
  return Path;
}

// One lamp's light, Side pixels square: a bright core of the lamp's
// diameter, Core pixels, fading out to the glow's edge.
QImage Glow(int Side, double Core) {
  QImage Sprite(Side, Side, QImage::Format_ARGB32_Premultiplied);
  Sprite.fill(Qt::transparent);
  QPainter Painter(&Sprite);
  Painter.setRenderHint(QPainter::Antialiasing);
  const QPointF Centre(Side / 2.0, Side / 2.0);
  QRadialGradient Light(Centre, Side / 2.0);
  const double Edge = std::clamp(Core / Side, 0.05, 0.95);
  Light.setColorAt(0, QColor(255, 250, 230, 255));
  Light.setColorAt(Edge * 0.8, QColor(255, 236, 190, 255));
  Light.setColorAt(Edge, QColor(255, 200, 120, 150));
  Light.setColorAt(std::min(1.0, Edge * 1.35), QColor(255, 170, 80, 45));
  Light.setColorAt(1, QColor(255, 150, 60, 0));
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Light);
  Painter.drawEllipse(Centre, Side / 2.0, Side / 2.0);
  return Sprite;
}

}  // namespace

QImage PaintNightView(const TDocument& Words, double Diameter, double PixelsPerMm) {
  double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;
  const auto Take = [&](double X, double Y) {
    if (!std::isfinite(X) || !std::isfinite(Y))
      return;
    MinX = std::min(MinX, X);
    MaxX = std::max(MaxX, X);
    MinY = std::min(MinY, Y);
    MaxY = std::max(MaxY, Y);
  };
  const double D = std::isfinite(Diameter) && Diameter > 0 ? Diameter : 1;
  for (const auto& Word : Words)
    for (const auto& Stroke : Word->FStrokes) {
      for (const TFloatPoint& P : Stroke->FMainOutline.FPoints)
        Take(P.X, P.Y);
      for (const auto& Lamp : Stroke->FLamps) {
        Take(Lamp->FX, Lamp->FY);
        Take(Lamp->FX + D, Lamp->FY + D);
      }
    }
  if (!(MinX <= MaxX)) {
    MinX = MinY = 0;
    MaxX = MaxY = 100;
  }
  MinX -= kMargin * D;
  MinY -= kMargin * D;
  MaxX += kMargin * D;
  MaxY += kMargin * D;
  const double Longer = std::max(MaxX - MinX, MaxY - MinY);
  const double Scale =
      std::isfinite(PixelsPerMm) && PixelsPerMm > 0 ? PixelsPerMm : kFitPixels / Longer;
  const double W = std::ceil((MaxX - MinX) * Scale);
  const double H = std::ceil((MaxY - MinY) * Scale);
  if (!(W >= 1 && H >= 1 && W <= kMaxSide && H <= kMaxSide && W * H <= kMaxPixels))
    throw std::runtime_error("夜景图片太大，请选择较小的比例");

  QImage Picture(static_cast<int>(W), static_cast<int>(H), QImage::Format_ARGB32_Premultiplied);
  Picture.fill(kFacade);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.scale(Scale, Scale);
  Painter.translate(-MinX, -MinY);
  // The faces, holes cut out by the odd-even rule, and their outlines.
  QPen Line(kOutline, 0);
  Line.setCosmetic(true);
  for (const auto& Word : Words)
    for (const auto& Stroke : Word->FStrokes) {
      QPainterPath Face = Outline(Stroke->FMainOutline);
      for (const auto& Hole : Stroke->FHoles)
        Face.addPath(Outline(*Hole));
      Face.setFillRule(Qt::OddEvenFill);
      Painter.fillPath(Face, kFace);
      Painter.strokePath(Face, Line);
    }
  Painter.resetTransform();

  // Every lamp the same stamp, added onto what is there.
  const double Core = D * Scale;
  const int Side = std::max(3, static_cast<int>(std::ceil(Core * kGlow)) | 1);
  const QImage Sprite = Glow(Side, Core);
  Painter.setCompositionMode(QPainter::CompositionMode_Plus);
  for (const auto& Word : Words)
    for (const auto& Stroke : Word->FStrokes)
      for (const auto& Lamp : Stroke->FLamps) {
        const double X = (Lamp->FX + D / 2 - MinX) * Scale - Side / 2.0;
        const double Y = (Lamp->FY + D / 2 - MinY) * Scale - Side / 2.0;
        if (std::isfinite(X) && std::isfinite(Y) && X > -Side && Y > -Side && X < W && Y < H)
          Painter.drawImage(QPointF(std::round(X), std::round(Y)), Sprite);
      }
  Painter.end();
  return Picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace lumidot
