// How units look, the same in the window and in saved pictures: thin
// polylines in their line colour, lamps as red circles with a pale fill,
// selected units in blue.
#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>

#include "document/color.h"

namespace lumidot {

// One device pixel wide whatever the zoom; line kinds 1, 2 and 3 are dashed,
// dotted and dash-dotted, every other kind is solid.
inline QPen LinePen(TColor Color, int LineKind) {
  QPen Pen(ToQColor(Color), 0);
  Pen.setCosmetic(true);
  switch (LineKind) {
    case 1:
      Pen.setStyle(Qt::DashLine);
      break;
    case 2:
      Pen.setStyle(Qt::DotLine);
      break;
    case 3:
      Pen.setStyle(Qt::DashDotLine);
      break;
    default:
      break;
  }
  return Pen;
}

inline QPen LampPen() {
  QPen Pen(QColor(210, 0, 0), 0);
  Pen.setCosmetic(true);
  return Pen;
}

inline QBrush LampBrush() {
  return QBrush(QColor(255, 214, 214));
}

inline QPen SelectedPen() {
  QPen Pen(QColor(0, 102, 230), 2);
  Pen.setCosmetic(true);
  return Pen;
}

inline QBrush SelectedLampBrush() {
  return QBrush(QColor(200, 222, 255));
}

}  // namespace lumidot
