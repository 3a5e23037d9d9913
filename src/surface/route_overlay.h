// TRouteOverlay, the route as the window shows it over the lamps: a thin
// line from lamp to lamp in a colour of each chain's own, a start marker and
// the chain's number at each chain's first lamp, and a mark at every power
// injection. Painted in sheet millimetres with sizes fixed in pixels, so it
// reads the same at every zoom.
#pragma once

#include <QColor>
#include <QPolygonF>
#include <QRectF>

#include <vector>

#include "layout/wiring.h"

class QPainter;

namespace lumidot {

class TRouteOverlay {
 public:
  // Takes the chains, starts and injections of Route.
  void SetRoute(const TRoute& Route);
  void Clear();
  bool Empty() const { return FChains.empty(); }
  std::size_t ChainCount() const { return FChains.size(); }
  // The points of chain Index, from its first lamp.
  const QPolygonF& Chain(std::size_t Index) const { return FChains[Index].Points; }
  std::size_t InjectionCount() const { return FInjections.size(); }

  // The colour of chain Index (from 0): hues a golden angle apart, so
  // neighbouring chains differ.
  static QColor ChainColor(int Index);

  // Paints what meets Exposed (sheet millimetres) with Painter in sheet
  // millimetres at PixelsPerMm.
  void Paint(QPainter& Painter, const QRectF& Exposed, double PixelsPerMm) const;

 private:
  struct TChainLine {
    QPolygonF Points;
    QRectF Bounds;
  };
  std::vector<TChainLine> FChains;
  std::vector<QPointF> FInjections;
};

}  // namespace lumidot
