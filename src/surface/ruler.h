// TRuler, a millimetre ruler along the top or the left edge of the drawing
// control, following its zoom and scrolling.
#pragma once

#include <QWidget>

class QGraphicsView;

namespace lumidot {

class TRuler final : public QWidget {
 public:
  // Thickness of a ruler in pixels.
  static constexpr int kSize = 20;

  TRuler(const QGraphicsView& View, Qt::Orientation Orientation, QWidget* Parent);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  const QGraphicsView& FView;
  Qt::Orientation FOrientation;
};

}  // namespace lumidot
