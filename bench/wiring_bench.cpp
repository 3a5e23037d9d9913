// The wiring order of the 80-character sign (the 20-character shop sign four
// times; diameter 5, gaps 5: about 130,000 lamps) as New lays it out, and of
// its first 20 and 40 characters, to show the time grows with the sign.
// The layout is not timed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sign.h"
#include "document/layout_parameters.h"
#include "layout/document_wiring.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "surface/drawing_view.h"

namespace lumidot {
namespace {

struct TSign80 {
  std::vector<TWiringCharacter> Characters;
  TLattice Lattice;
};

const TSign80& Sign80() {
  static const TSign80 Sign = [] {
    InstallFontSubstitutions();
    TDrawingView Control;
    TNullProgress Progress;
    TDocumentSession Session(Control, Progress);
    Session.NewText(Params(kSign + kSign + kSign + kSign, 5, 5));
    TSign80 Made{WiringCharacters(Session.Words, Session.Parameters.FRealDiameter),
                 TLattice::Of(Session.Parameters)};
    return Made;
  }();
  return Sign;
}

void BM_WiringOrder(benchmark::State& State) {
  const TSign80& Sign = Sign80();
  const std::vector<TWiringCharacter> Characters(
      Sign.Characters.begin(),
      Sign.Characters.begin() + static_cast<std::ptrdiff_t>(State.range(0)));
  std::size_t Lamps = 0;
  double Wire = 0;
  for (auto _ : State) {
    const TRoute Route = RouteWiring(Characters, Sign.Lattice, TWiringSettings(), {});
    Lamps = Route.Lamps.size();
    Wire = Route.WireMm;
  }
  State.counters["lamps"] = static_cast<double>(Lamps);
  State.counters["wire_m"] = Wire / 1000;
}
BENCHMARK(BM_WiringOrder)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

// Lamps stacked on one spot, as a file can hold them: the order must cost
// no more than for as many lamps apart.
void BM_WiringStackedLamps(benchmark::State& State) {
  TWiringCharacter Character;
  Character.Box = {0, 0, 1000, 1000};
  Character.Strokes.assign(
      1, std::vector<TFloatPoint>(static_cast<std::size_t>(State.range(0)), TFloatPoint{500, 500}));
  TLattice Lattice;
  Lattice.W = Lattice.H = 38;
  Lattice.D = 26;
  Lattice.GapH = Lattice.GapV = 12;
  for (auto _ : State) {
    const TRoute Route = RouteWiring({Character}, Lattice, TWiringSettings(), {});
    benchmark::DoNotOptimize(Route.WireMm);
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_WiringStackedLamps)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace lumidot
