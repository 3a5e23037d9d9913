// Whole generations as New runs them: glyph extraction, the lattice layout,
// the outline push-out, drawing into the surface and the tree, for one
// character, a 20-character sign, and that sign with small lamps. Parts of
// the work are measured alone too, to show where the time goes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "bench_sign.h"
#include "document/character.h"
#include "document/layout_parameters.h"
#include "layout/grid_layout.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "surface/drawing_view.h"

namespace lumidot {
namespace {

// A fresh window-less document per run; creating and freeing it is not
// timed.
struct TBenchDocument {
  TBenchDocument() : Session(Control, Progress) {}
  TDrawingView Control;
  TNullProgress Progress;
  TDocumentSession Session;
};

void Generate(benchmark::State& State, const QString& Text, double Diameter, double Gap) {
  InstallFontSubstitutions();
  const TNewTextParams params = Params(Text, Diameter, Gap);
  std::int64_t lamps = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto document = std::make_unique<TBenchDocument>();
    State.ResumeTiming();
    document->Session.NewText(params);
    State.PauseTiming();
    lamps = document->Session.Words.LampCount();
    document.reset();
    State.ResumeTiming();
  }
  State.counters["lamps"] = static_cast<double>(lamps);
}

void BM_GenerateOneCharacter(benchmark::State& State) {
  Generate(State, QStringLiteral("您"), 26, 12);
}
BENCHMARK(BM_GenerateOneCharacter)->Unit(benchmark::kMillisecond);

void BM_GenerateSign(benchmark::State& State) {
  Generate(State, kSign, 26, 12);
}
BENCHMARK(BM_GenerateSign)->Unit(benchmark::kMillisecond);

void BM_GenerateSignSmallLamps(benchmark::State& State) {
  Generate(State, kSign, 5, 5);
}
BENCHMARK(BM_GenerateSignSmallLamps)->Unit(benchmark::kMillisecond);

// The glyph path and its strokes alone.
void BM_ExtractSign(benchmark::State& State) {
  InstallFontSubstitutions();
  TLayoutParameters parameters;
  parameters.SetFont(Params(kSign, 26, 12).Font);
  parameters.FWordHeight = 1000;
  for (auto _ : State) {
    for (const QChar c : kSign) {
      TCharacter word{QString(c)};
      ExtractGlyphOutlines(word, parameters);
      benchmark::DoNotOptimize(word.FStrokes.Count());
    }
  }
}
BENCHMARK(BM_ExtractSign)->Unit(benchmark::kMillisecond);

// The lattice layout alone (no push-out, nothing drawn) of the sign's
// strokes with small lamps.
void BM_LayoutSignSmallLamps(benchmark::State& State) {
  InstallFontSubstitutions();
  TLayoutParameters parameters;
  parameters.SetFont(Params(kSign, 5, 5).Font);
  parameters.FWordHeight = 1000;
  parameters.SetRealInterH(5);
  parameters.SetRealInterV(5);
  parameters.SetRealDiameter(5);
  parameters.SetEnableCoverLine(true);
  parameters.FAutoExpand = false;
  std::vector<std::unique_ptr<TCharacter>> words;
  for (const QChar c : kSign) {
    words.push_back(std::make_unique<TCharacter>(QString(c)));
    ExtractGlyphOutlines(*words.back(), parameters);
  }
  QImage raster;
  TNullProgress progress;
  for (auto _ : State) {
    for (const auto& word : words)
      for (const auto& stroke : word->FStrokes) {
        stroke->FLamps.Clear();
        LayoutGrid(*stroke, parameters, TEdgePen::Inside, raster, progress);
      }
  }
}
BENCHMARK(BM_LayoutSignSmallLamps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumidot
