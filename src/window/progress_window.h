// TProgressWindow, the progress window of a generation: the overall bar (one
// step per character), the inner bar (one step per unit of work inside a
// stroke), the status line and a 取消 button. It lives for the whole run,
// hidden between generations. A generation keeps the event loop busy, so the
// window paints itself and lets events through; it does so at most every
// kRepaintInterval, since doing it on every step would make the window, not
// the layout, the slow part. While it is shown only its button takes input
// (Escape anywhere counts as 取消); after 取消 the next report of progress
// throws TOperationCancelled. It blocks the other windows' input itself
// rather than being modal, and never takes the keyboard focus: a window
// manager may hand the focus to a window shown for a moment after it is
// gone, and every key of the main window would then be lost.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "document/progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumidot {

class TProgressWindow : public QWidget, public TProgressState {
  Q_OBJECT

 public:
  static constexpr int kRepaintInterval = 30;  // milliseconds

  explicit TProgressWindow(QWidget* Parent = nullptr);

  // Shows the window in front of its owner and paints it at once; Finish
  // hides it again. A generation does both through Show and Hide, also when
  // it fails.
  void Begin();
  void Finish();
  void Show() override { Begin(); }
  void Hide() override { Finish(); }

  // The bars and the status line take the state now, whatever the interval.
  void Refresh();

  // How often the window painted, for tests.
  int PaintCount() const { return FPaintCount; }

  // What 取消 does: the generation stops at its next report of progress.
  void RequestCancel() { FCancelRequested = true; }
  bool CancelRequested() const { return FCancelRequested; }

  QProgressBar* OverallBar = nullptr;
  QProgressBar* InnerBar = nullptr;
  QLabel* StatusLabel = nullptr;
  QPushButton* CancelButton = nullptr;

 protected:
  void Changed() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QElapsedTimer FSinceRepaint;
  int FPaintCount = 0;
  bool FCancelRequested = false;
};

}  // namespace lumidot
