// TRuler: ticks every few millimetres, labelled where there is room.
#include "surface/ruler.h"

#include <cmath>

#include <QGraphicsView>
#include <QPainter>

namespace lumidot {

namespace {

// Labels stand at least this many pixels apart.
constexpr double kLabelSpacing = 60;

// The smallest step of 1, 2 or 5 times a power of ten that spans MinMm.
double NiceStep(double MinMm) {
  // Starts at the power of ten at or below MinMm, which must be positive for the logarithm. For 15
  // the power is 10: 10 is too small, 20 fits.
  double Power = std::pow(10.0, std::floor(std::log10(MinMm)));
  for (;;) {
    for (const double Factor : {1.0, 2.0, 5.0}) {
      if (Factor * Power >= MinMm) {
        return Factor * Power;
      }
    }
    // Reached when even 5 times the power falls short: for 60 the steps 10, 20 and 50 fail, and
    // the next round returns 100.
    Power *= 10;
  }
}

}  // namespace

// Keeps a reference to View, which must therefore outlive the ruler's painting.
TRuler::TRuler(const QGraphicsView& View, Qt::Orientation Orientation, QWidget* Parent)
    : QWidget(Parent), FView(View), FOrientation(Orientation) {
  // Qt then does not clear the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRuler::paintEvent(QPaintEvent* /*Event*/) {
  QPainter Painter(this);
  Painter.fillRect(rect(), QColor(240, 240, 240));
  Painter.setPen(QColor(120, 120, 120));
  const bool Horizontal = FOrientation == Qt::Horizontal;
  Painter.drawLine(Horizontal ? QLine(0, height() - 1, width(), height() - 1)
                              : QLine(width() - 1, 0, width() - 1, height()));

  const QTransform ToPixel = FView.viewportTransform();
  const QTransform ToSheet = ToPixel.inverted();
  // Reads one diagonal term of the transform, which is the scale only while the view is not
  // rotated. The test below also protects the division by Scale.
  const double Scale = Horizontal ? ToPixel.m11() : ToPixel.m22();
  if (!(Scale > 0)) {
    return;
  }
  const double Length = Horizontal ? width() : height();
  const double From = Horizontal ? ToSheet.map(QPointF(0, 0)).x() : ToSheet.map(QPointF(0, 0)).y();
  const double To =
      Horizontal ? ToSheet.map(QPointF(Length, 0)).x() : ToSheet.map(QPointF(0, Length)).y();
  // At 4 pixels per millimetre labels need 15 mm, so the step is 20 mm (80 pixels) and minor ticks
  // stand 4 mm (16 pixels) apart.
  const double Step = NiceStep(kLabelSpacing / Scale);
  const double Minor = Step / 5;
  QFont Font = Painter.font();
  Font.setPixelSize(9);
  Painter.setFont(Font);
  // At most Length / 12 minor ticks: the step keeps 12 pixels between them.
  for (double I = std::floor(From / Minor); I * Minor <= To; ++I) {
    const double Mm = I * Minor;
    const double Pixel =
        Horizontal ? ToPixel.map(QPointF(Mm, 0)).x() : ToPixel.map(QPointF(0, Mm)).y();
    const bool Major = std::fmod(std::fabs(I), 5.0) == 0;
    const int Tick = Major ? kSize / 2 : kSize / 5;
    const int P = static_cast<int>(std::lround(Pixel));
    if (Horizontal) {
      Painter.drawLine(P, kSize - Tick, P, kSize);
      if (Major) {
        Painter.drawText(P + 2, 9, QString::number(Mm, 'g', 10));
      }
    } else {
      Painter.drawLine(kSize - Tick, P, kSize, P);
      if (Major) {
        Painter.save();
        Painter.translate(9, P + 2);
        Painter.rotate(-90);
        // After the turn, text runs upwards. Starting one text width back makes the label end just
        // below its tick.
        Painter.drawText(-QFontMetrics(Font).horizontalAdvance(QString::number(Mm, 'g', 10)), 0,
                         QString::number(Mm, 'g', 10));
        Painter.restore();
      }
    }
  }
}

}  // namespace lumidot
