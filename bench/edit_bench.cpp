// Editing a large sign in the window: redrawing one stroke, deleting one lamp
// and deleting one character of the 80-character sign (diameter 5, gaps 5),
// expanding the lamps of a large stroke in the tree, and how long the window
// takes to repaint after a New of about 800,000 lamps. Each figure includes
// the events the command leaves for the event loop (tree and sheet repaints).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "bench_sign.h"
#include "document/character.h"
#include "document/layout_parameters.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "surface/drawing_view.h"
#include "window/main_window.h"
#include "window/progress_window.h"
#include "window/tree_model.h"

namespace lumidot {
namespace {

TPrompts Agreeing() {
  TPrompts Prompts;
  Prompts.Inform = [](QWidget*, const QString&) {};
  Prompts.Error = [](QWidget*, const QString&) {};
  Prompts.Confirm = [](QWidget*, const QString&) { return true; };
  return Prompts;
}

// A shown main window holding a generated text; the generation is not timed.
std::unique_ptr<TMainWindow> WindowWith(const QString& Text, double Diameter, double Gap) {
  InstallFontSubstitutions();
  auto Window = std::make_unique<TMainWindow>(QString(), Agreeing());
  Window->show();
  QApplication::processEvents();
  Window->Session().NewText(Params(Text, Diameter, Gap));
  QApplication::processEvents();
  return Window;
}

// The stroke with the most lamps and its node in the tree.
struct TLargest {
  TStroke* Stroke = nullptr;
  QModelIndex Node;
};

TLargest LargestStroke(TMainWindow& Window) {
  TDocumentSession& Session = Window.Session();
  TLargest Best;
  int Word = 0, Index = 0;
  for (int I = 0; I < Session.Words.Count(); ++I)
    for (int J = 0; J < Session.Words.Items(I)->FStrokes.Count(); ++J) {
      TStroke* S = Session.Words.Items(I)->GetStroke(J);
      if (Best.Stroke == nullptr || S->LampCount() > Best.Stroke->LampCount()) {
        Best.Stroke = S;
        Word = I;
        Index = J;
      }
    }
  Best.Node = Window.Tree().index(Index, 0, Window.Tree().index(Word, 0));
  return Best;
}

TMainWindow& Sign80() {
  static const std::unique_ptr<TMainWindow> Window =
      WindowWith(kSign + kSign + kSign + kSign, 5, 5);
  return *Window;
}

// 重绘笔画 on the stroke with the most lamps, through the pop-up menu; the
// tree shows that stroke's lamps.
void BM_RedrawStrokeOf80Characters(benchmark::State& State) {
  TMainWindow& Window = Sign80();
  TDocumentSession& Session = Window.Session();
  const TLargest Largest = LargestStroke(Window);
  TStroke* Stroke = Largest.Stroke;
  Window.TreeView->expand(Largest.Node.parent());
  Window.TreeView->expand(Largest.Node);
  Window.TreeView->expand(Window.Tree().index(1, 0, Largest.Node));
  for (auto _ : State) {
    Session.PopupUnit = Session.Drawing().UnitOf(Stroke->FMainOutline);
    Window.PopRedrawStroke->trigger();
    QApplication::processEvents();
  }
  State.counters["lamps"] = static_cast<double>(Session.Words.LampCount());
  State.counters["stroke_lamps"] = Stroke->LampCount();
}
BENCHMARK(BM_RedrawStrokeOf80Characters)->Unit(benchmark::kMillisecond)->Iterations(20);

// 删除 of one selected lamp of the middle character (the selection is not
// timed); each round deletes the next lamp. The step the undo history keeps
// is included.
void BM_DeleteOneLampOf80Characters(benchmark::State& State) {
  TMainWindow& Window = Sign80();
  TDocumentSession& Session = Window.Session();
  TCharacter& Middle = *Session.Words.Items(Session.Words.Count() / 2);
  for (auto _ : State) {
    State.PauseTiming();
    Session.Sheet().Selection().Clear();
    for (const auto& Stroke : Middle.FStrokes)
      if (Stroke->LampCount() > 0) {
        Session.Sheet().Selection().Add(Session.Drawing().UnitOf(*Stroke->FLamps.Items(0)));
        break;
      }
    State.ResumeTiming();
    Window.DeleteSelection();
    QApplication::processEvents();
  }
  State.counters["lamps_left"] = static_cast<double>(Session.Words.LampCount());
}
BENCHMARK(BM_DeleteOneLampOf80Characters)->Unit(benchmark::kMillisecond)->Iterations(20);

// 删除文字 of one character after choosing its node in the tree (the choice
// is not timed); each round deletes the next character.
void BM_DeleteTextOf80Characters(benchmark::State& State) {
  TMainWindow& Window = Sign80();
  TDocumentSession& Session = Window.Session();
  for (auto _ : State) {
    State.PauseTiming();
    Window.TreeView->setCurrentIndex(Window.Tree().index(Session.Words.Count() / 2, 0));
    QApplication::processEvents();
    State.ResumeTiming();
    Window.DeleteText();
    QApplication::processEvents();
  }
  State.counters["characters_left"] = Session.Words.Count();
  State.counters["lamps_left"] = static_cast<double>(Session.Words.LampCount());
}
BENCHMARK(BM_DeleteTextOf80Characters)->Unit(benchmark::kMillisecond)->Iterations(10);

// Undo, then redo, of one step on the 20-character sign with small lamps
// (diameter 5, gaps 5): the step deletes the stroke with the most lamps
// through Delete selection; each round times the undo and the redo, with
// the repaint they leave.
void BM_UndoRedoOf20Characters(benchmark::State& State) {
  static const std::unique_ptr<TMainWindow> Window = WindowWith(kSign, 5, 5);
  TDocumentSession& Session = Window->Session();
  TStroke* Stroke = LargestStroke(*Window).Stroke;
  Session.Sheet().Selection().Clear();
  Session.Drawing().Select(*Stroke);
  const std::int64_t StrokeLamps = Stroke->LampCount();
  Window->DeleteSelection();
  QApplication::processEvents();
  for (auto _ : State) {
    Session.Undo();
    QApplication::processEvents();
    Session.Redo();
    QApplication::processEvents();
  }
  State.counters["lamps"] = static_cast<double>(Session.Words.LampCount());
  State.counters["step_lamps"] = static_cast<double>(StrokeLamps);
}
BENCHMARK(BM_UndoRedoOf20Characters)->Unit(benchmark::kMillisecond)->Iterations(10);

// New with about 800,000 lamps (the 20-character sign, diameter 1, gaps 1)
// in a shown window: from the end of the generation (the progress window
// has closed) until the window has painted. The generation itself takes
// long and is not timed.
void BM_RepaintAfterLargeNew(benchmark::State& State) {
  InstallFontSubstitutions();
  TMainWindow Window(QString(), Agreeing());
  Window.resize(1200, 800);
  Window.show();
  QApplication::processEvents();
  double Seconds = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Window.Session().NewText(Params(kSign, 1, 1));
    State.ResumeTiming();
    QElapsedTimer Timer;
    Timer.start();
    QApplication::processEvents();
    Window.repaint();
    Seconds = static_cast<double>(Timer.nsecsElapsed()) / 1e9;
  }
  State.counters["lamps"] = static_cast<double>(Window.Session().Words.LampCount());
  State.counters["repaint_s"] = Seconds;
  // Expanding the largest stroke's lamps in the same window, and showing the
  // last of them.
  const TLargest Largest = LargestStroke(Window);
  TTreeModel& Tree = Window.Tree();
  Window.TreeView->expand(Largest.Node.parent());
  Window.TreeView->expand(Largest.Node);
  QApplication::processEvents();
  QElapsedTimer Timer;
  Timer.start();
  const QModelIndex Lamps = Tree.index(1, 0, Largest.Node);
  Window.TreeView->expand(Lamps);
  Window.TreeView->scrollTo(Tree.index(Tree.rowCount(Lamps) - 1, 0, Lamps));
  QApplication::processEvents();
  Window.TreeView->repaint();
  State.counters["expand_s"] = static_cast<double>(Timer.nsecsElapsed()) / 1e9;
  State.counters["expanded_lamps"] = Largest.Stroke->LampCount();
}
BENCHMARK(BM_RepaintAfterLargeNew)->Unit(benchmark::kMillisecond)->Iterations(1);

// 取消 pressed 0.3 s into a New of about 800,000 lamps over the
// 80-character sign (diameter 5, gaps 5): from the click until NewText has
// given up and put the 80 characters back, drawing and tree included.
void BM_CancelLargeNew(benchmark::State& State) {
  const auto Window = WindowWith(kSign + kSign + kSign + kSign, 5, 5);
  TProgressWindow Progress(Window.get());
  Window->SetProgressWindow(&Progress);
  const std::int64_t Before = Window->Session().Words.LampCount();
  double Seconds = 0;
  for (auto _ : State) {
    QElapsedTimer Clicked;
    QTimer::singleShot(300, [&] {
      Clicked.start();
      Progress.CancelButton->click();
    });
    try {
      Window->Session().NewText(Params(kSign, 1, 1));
      State.SkipWithError("the New was not cancelled");
      break;
    } catch (const TOperationCancelled&) {
    }
    Seconds = Clicked.isValid() ? static_cast<double>(Clicked.nsecsElapsed()) / 1e9 : -1;
    State.SetIterationTime(Seconds);
  }
  if (Window->Session().Words.LampCount() != Before)
    State.SkipWithError("the cancelled New did not put the document back");
  State.counters["cancel_s"] = Seconds;
  State.counters["lamps_kept"] = static_cast<double>(Before);
  Window->SetProgressWindow(nullptr);
}
BENCHMARK(BM_CancelLargeNew)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace lumidot
