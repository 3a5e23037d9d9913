// TFrmProgress, the progress window of a generation: the overall bar (one
// step per character), the inner bar (one step per unit of work inside a
// stroke) and the status line. It lives for the whole run, hidden between
// generations. A generation keeps the event loop busy, so the window paints
// itself; it does so at most every kRepaintInterval, since painting on every
// step would make the window, not the layout, the slow part.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "document/progress.h"

class QLabel;
class QProgressBar;

namespace lumidot {

class TFrmProgress : public QWidget, public TProgressState {
  Q_OBJECT

 public:
  static constexpr int kRepaintInterval = 30;  // milliseconds

  explicit TFrmProgress(QWidget* Parent = nullptr);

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

  QProgressBar* OverallBar = nullptr;
  QProgressBar* InnerBar = nullptr;
  QLabel* StatusLabel = nullptr;

 protected:
  void Changed() override;

 private:
  QElapsedTimer FSinceRepaint;
  int FPaintCount = 0;
};

}  // namespace lumidot
