// The wiring order of the 80-character sign (the 20-character shop sign four
// times; diameter 5, gaps 5: about 130,000 lamps), and of its first 20 and
// 40 characters, to show the time grows with the sign. The lamps are the
// lattice cells the glyphs cover, as the layout places them; making them is
// not timed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sign.h"
#include "layout/lattice_shapes.h"
#include "layout/wiring.h"
#include "outline/glyph_outlines.h"

namespace lumidot {
namespace {

const TWiringLattice kLattice{10, 10};

const std::vector<TWiringCharacter>& Sign80() {
  static const std::vector<TWiringCharacter> Characters = [] {
    InstallFontSubstitutions();
    const QString Text = kSign + kSign + kSign + kSign;
    std::vector<TWiringCharacter> Out;
    for (int I = 0; I < Text.size(); ++I)
      Out.push_back(testing::GlyphCharacter(Text.mid(I, 1), QStringLiteral("宋体"),
                                            testing::CharacterBox(I, 1000), kLattice));
    return Out;
  }();
  return Characters;
}

void BM_WiringOrder(benchmark::State& State) {
  const std::vector<TWiringCharacter> Characters(
      Sign80().begin(), Sign80().begin() + static_cast<std::ptrdiff_t>(State.range(0)));
  std::size_t Lamps = 0;
  double Wire = 0;
  for (auto _ : State) {
    const TRoute Route = RouteWiring(Characters, kLattice, TWiringSettings(), {});
    Lamps = Route.Lamps.size();
    Wire = Route.WireMm;
  }
  State.counters["lamps"] = static_cast<double>(Lamps);
  State.counters["wire_m"] = Wire / 1000;
}
BENCHMARK(BM_WiringOrder)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumidot
