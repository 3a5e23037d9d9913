// The sign as the customer sees it at night: a dark facade, every lamp a
// glowing dot of its diameter, the letter faces and their outlines faint.
// A stroke left dark or a crowded corner shows at a glance.
#pragma once

#include <QImage>

#include "document/character.h"

namespace lumidot {

// The night picture of the document's strokes and lamps (lamps of diameter
// Diameter), PixelsPerMm pixels a millimetre, or 0 to fit 2000 pixels on
// the longer side. Throws "夜景图片太大，请选择较小的比例" when it would pass
// 20000 pixels a side or 200 million pixels.
QImage PaintNightView(const TDocument& Words, double Diameter, double PixelsPerMm = 0);

}  // namespace lumidot
