// The progress window.
#include "window/progress_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumidot {

namespace {

constexpr int kClientWidth = 358;
constexpr int kClientHeight = 70;
constexpr int kButtonBandHeight = 32;
constexpr int kOverallBandHeight = 24;
constexpr int kStatusBandHeight = 19;

// The bars count in thousandths, so any maximum fits an int bar.
constexpr int kBarSteps = 1000;

// Adding 0.5 before the truncating cast rounds to the nearest step: 0.3337 gives 334.2 and so 334.
// This holds for fractions from 0 up; the bars ignore a result outside 0 to 1000.
int BarValue(double Fraction) {
  return static_cast<int>(Fraction * kBarSteps + 0.5);
}

}  // namespace

TProgressWindow::TProgressWindow(QWidget* Parent)
    : QWidget(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QString());
  setFixedSize(kClientWidth, kClientHeight + kButtonBandHeight);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);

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

  CancelButton = new QPushButton(QStringLiteral("取消"), this);
  CancelButton->setFocusPolicy(Qt::NoFocus);
  // The click only sets a flag. It is delivered while Changed pumps events, and Changed does the
  // throwing, so no exception leaves a Qt slot.
  connect(CancelButton, &QPushButton::clicked, this, [this] { RequestCancel(); });

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(OverallBar);
  Layout->addWidget(InnerBar, 1);
  Layout->addWidget(StatusLabel);
  auto* ButtonRow = new QHBoxLayout;
  ButtonRow->setContentsMargins(4, 2, 4, 4);
  ButtonRow->addStretch(1);
  ButtonRow->addWidget(CancelButton);
  Layout->addLayout(ButtonRow);
  setFixedHeight(kClientHeight + kButtonBandHeight);

  Refresh();
  // Started here so that elapsed() has a valid starting point before the first Begin.
  FSinceRepaint.start();
}

// Clears the flag first, or a cancel left from the last generation would stop the new one at once.
void TProgressWindow::Begin() {
  FCancelRequested = false;
  Refresh();
  // Installed on the application object, the filter sees the events of the other windows' widgets
  // too. It goes in before show(), so they are already blocked when the window appears.
  if (!isVisible())
    QCoreApplication::instance()->installEventFilter(this);
  show();
  raise();
  // The window must reach the screen before the generation blocks the loop;
  // user input waits until the generation is over.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
  ++FPaintCount;
  FSinceRepaint.restart();
}

// The bars take the final state even if the last report fell inside the repaint interval. Removing
// the filter gives the other windows their input back, so each Begin needs its Finish, also after
// a cancel.
void TProgressWindow::Finish() {
  Refresh();
  hide();
  QCoreApplication::instance()->removeEventFilter(this);
}

// Returning true swallows an event. Objects that are no widgets and this window's own widgets are
// let through, and so are painting, timers and other event types not listed.
bool TProgressWindow::eventFilter(QObject* Watched, QEvent* Event) {
  auto* Widget = qobject_cast<QWidget*>(Watched);
  if (Widget == nullptr || Widget->window() == this)
    return false;
  switch (Event->type()) {
    // Accepting the override makes Qt send the key as a plain KeyPress instead of firing a
    // shortcut, so Escape still reaches the case below where a shortcut uses it.
    case QEvent::ShortcutOverride:
      // Taken by nobody's shortcut: the key press that follows is dropped.
      Event->accept();
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
        RequestCancel();
      return true;
    // A close event starts out accepted, so swallowing it without ignore() would still let Qt
    // close the window.
    case QEvent::Close:
      // The window stays open; the generation goes on or is cancelled.
      Event->ignore();
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

void TProgressWindow::Refresh() {
  OverallBar->setValue(BarValue(OverallFraction()));
  InnerBar->setValue(BarValue(InnerFraction()));
  StatusLabel->setText(Status());
}

// Reports while hidden or within 30 ms of the last update return before the cancel check, so a
// cancel takes effect only in a call that also repaints.
void TProgressWindow::Changed() {
  if (!isVisible() || FSinceRepaint.elapsed() < kRepaintInterval)
    return;
  Refresh();
  repaint();
  ++FPaintCount;
  // The button's click arrives here; the filter keeps every other window's
  // input away meanwhile.
  QCoreApplication::processEvents();
  // Restarted after the events are handled, so time spent on them does not shorten the next
  // interval.
  FSinceRepaint.restart();
  if (FCancelRequested)
    throw TOperationCancelled();
}

}  // namespace lumidot
