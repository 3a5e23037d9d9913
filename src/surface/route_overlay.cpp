// Painting the route over the lamps.
#include "surface/route_overlay.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace lumidot {

namespace {

// Sizes in pixels.
constexpr double kLinePixels = 1.5;
constexpr double kStartPixels = 5;
constexpr double kInjectionPixels = 5;
constexpr int kNumberPixels = 13;

}  // namespace

// Copies the lamp centres, so the overlay does not refer to Route afterwards. A chain is a run in
// Route.Lamps: First 10 and Count 3 take lamps 10, 11 and 12. Injections are indexes into the same
// list.
void TRouteOverlay::SetRoute(const TRoute& Route) {
  Clear();
  FChains.reserve(Route.Chains.size());
  for (const TChain& Chain : Route.Chains) {
    TChainLine Line;
    Line.Points.reserve(Chain.Count);
    for (int I = 0; I < Chain.Count; ++I) {
      const TFloatPoint& C = Route.Lamps[static_cast<std::size_t>(Chain.First + I)].Centre;
      Line.Points.append(QPointF(C.X, C.Y));
    }
    // Measured once here so that Paint can skip a chain without walking its points.
    Line.Bounds = Line.Points.boundingRect();
    FChains.push_back(std::move(Line));
  }
  FInjections.reserve(Route.Injections.size());
  for (const int Place : Route.Injections) {
    const TFloatPoint& C = Route.Lamps[static_cast<std::size_t>(Place)].Centre;
    FInjections.push_back(QPointF(C.X, C.Y));
  }
}

void TRouteOverlay::Clear() {
  FChains.clear();
  FInjections.clear();
}

QColor TRouteOverlay::ChainColor(int Index) {
  // Hues run 25, 162, 300, then 437 wrapped to 77. Index must not be negative, as fmod keeps the
  // sign and the hue could fall below 0.
  const int Hue = static_cast<int>(std::fmod(25.0 + 137.507764 * Index, 360.0));
  return QColor::fromHsv(Hue, 230, 225);
}

void TRouteOverlay::Paint(QPainter& Painter, const QRectF& Exposed, double PixelsPerMm) const {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (FChains.empty() || !(PixelsPerMm > 0)) {
    return;
  }
  const double Pixel = 1 / PixelsPerMm;  // one pixel in millimetres
  // Markers and numbers reach beyond their anchor point, so anchors a little outside Exposed still
  // count. At 4 pixels per millimetre the margin is 10 mm.
  const QRectF Near = Exposed.adjusted(-40 * Pixel, -40 * Pixel, 40 * Pixel, 40 * Pixel);
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing, true);
  Painter.setBrush(Qt::NoBrush);
  for (std::size_t K = 0; K < FChains.size(); ++K) {
    const TChainLine& Line = FChains[K];
    // A chain running straight across or down has bounds without height or width, which
    // QRectF::intersects never reports as meeting anything; the extra pixel gives them an area.
    if (!Near.intersects(Line.Bounds.adjusted(-Pixel, -Pixel, Pixel, Pixel))) {
      continue;
    }
    QPen Pen(ChainColor(static_cast<int>(K)), kLinePixels);
    Pen.setCosmetic(true);
    Pen.setJoinStyle(Qt::RoundJoin);
    Painter.setPen(Pen);
    Painter.drawPolyline(Line.Points);
  }
  // Injections: a yellow diamond edged black.
  QPen Edge(Qt::black, 1);
  Edge.setCosmetic(true);
  Painter.setPen(Edge);
  Painter.setBrush(QColor(255, 210, 0));
  // A cosmetic pen fixes only the outline's width, so the shape itself is converted: 5 pixels at 4
  // pixels per millimetre are 1.25 mm.
  const double D = kInjectionPixels * Pixel;
  for (const QPointF& P : FInjections) {
    if (Near.contains(P)) {
      Painter.drawPolygon(
          QPolygonF{P + QPointF(0, -D), P + QPointF(D, 0), P + QPointF(0, D), P + QPointF(-D, 0)});
    }
  }
  // Starts: a disc in the chain's colour edged white, and the number.
  QFont Font = Painter.font();
  Font.setPixelSize(kNumberPixels);
  Font.setBold(true);
  QPen White(Qt::white, 1.5);
  White.setCosmetic(true);
  for (std::size_t K = 0; K < FChains.size(); ++K) {
    const QPointF Start = FChains[K].Points.front();
    if (!Near.contains(Start)) {
      continue;
    }
    const QColor Color = ChainColor(static_cast<int>(K));
    Painter.setPen(White);
    Painter.setBrush(Color);
    Painter.drawEllipse(Start, kStartPixels * Pixel, kStartPixels * Pixel);
    // Text at pixel size: drawn in a frame of pixels at the start.
    Painter.save();
    // Moves in millimetres first, then scales, so that one unit is one pixel around the start.
    // Without the scale the font's 13 pixels would be drawn as 13 mm.
    Painter.translate(Start);
    Painter.scale(Pixel, Pixel);
    Painter.setFont(Font);
    const QString Number = QString::number(K + 1);
    const QPointF At(kStartPixels + 2, -kStartPixels - 2);
    Painter.setPen(Qt::white);
    // Four white copies, each a pixel off, form a rim that keeps the number readable over lamps
    // and lines; the coloured number must come last to lie on top.
    for (const QPointF& Halo : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)}) {
      Painter.drawText(At + Halo, Number);
    }
    Painter.setPen(Color.darker(140));
    Painter.drawText(At, Number);
    Painter.restore();
  }
  Painter.restore();
}

}  // namespace lumidot
