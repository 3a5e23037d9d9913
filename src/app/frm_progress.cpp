// The progress window.
#include "app/frm_progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lumidot {

namespace {

// Of the 70 pixels of height the two fixed bands take 24 + 19 = 43, which leaves 27 for the inner
// bar.
constexpr int kClientWidth = 358;
constexpr int kClientHeight = 70;
constexpr int kOverallBandHeight = 24;
constexpr int kStatusBandHeight = 19;

// The bars count in thousandths, so any maximum fits an int bar.
constexpr int kBarSteps = 1000;

// Adding 0.5 before the cast rounds a non-negative fraction to the nearest step: 0.3337 gives
// 334.2 and so 334, while 1.0 gives 1000.5 and stays at 1000.
int BarValue(double Fraction) {
  return static_cast<int>(Fraction * kBarSteps + 0.5);
}

}  // namespace

TFrmProgress::TFrmProgress(QWidget* Parent)
    : QWidget(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QString());
  setFixedSize(kClientWidth, kClientHeight);

  OverallBar = new QProgressBar(this);
  InnerBar = new QProgressBar(this);
  for (QProgressBar* Bar : {OverallBar, InnerBar}) {
    Bar->setRange(0, kBarSteps);
    Bar->setTextVisible(false);
  }
  OverallBar->setFixedHeight(kOverallBandHeight);
  StatusLabel = new QLabel(this);
  StatusLabel->setAlignment(Qt::AlignCenter);
  StatusLabel->setFixedHeight(kStatusBandHeight);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(OverallBar);
  Layout->addWidget(InnerBar, 1);
  Layout->addWidget(StatusLabel);

  Refresh();
  // Changed reads elapsed(), which is undefined until the timer has been started.
  FSinceRepaint.start();
}

void TFrmProgress::Begin() {
  Refresh();
  show();
  raise();
  // The window must reach the screen before the generation blocks the loop;
  // user input waits until the generation is over.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // repaint() paints before it returns; update() would only queue the paint for the blocked loop.
  repaint();
  ++FPaintCount;
  FSinceRepaint.restart();
}

void TFrmProgress::Finish() {
  Refresh();
  hide();
}

void TFrmProgress::Refresh() {
  OverallBar->setValue(BarValue(OverallFraction()));
  InnerBar->setValue(BarValue(InnerFraction()));
  StatusLabel->setText(Status());
}

// A call that comes too early is dropped without loss, because Refresh reads the current state at
// the next one that passes. After a paint, calls at 10 and 29 ms return and one at 30 ms paints.
void TFrmProgress::Changed() {
  if (!isVisible() || FSinceRepaint.elapsed() < kRepaintInterval)
    return;
  Refresh();
  repaint();
  ++FPaintCount;
  FSinceRepaint.restart();
}

}  // namespace lumidot
