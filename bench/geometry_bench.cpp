// Point-in-polygon speed on a glyph-sized outline: a 1,000-vertex star shape,
// tested against a lattice of points across its box, as the layout does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "geometry/polygon.h"

namespace lumidot {
namespace {

void BM_IsPointInside1000(benchmark::State& State) {
  constexpr int kVertices = 1000;
  TPolygon Outline;
  for (int I = 0; I < kVertices; ++I) {
    const double A = 2 * std::numbers::pi * I / kVertices;
    const double R = I % 2 == 0 ? 400 : 360;
    Outline.AddXY(500 + R * std::cos(A), 500 + R * std::sin(A));
  }
  Outline.AddXY(Outline.FPoints[0].X, Outline.FPoints[0].Y);

  int Inside = 0;
  int Tested = 0;
  for (auto _ : State) {
    for (int Y = 100; Y <= 900; Y += 40) {
      for (int X = 100; X <= 900; X += 40) {
        Inside += Outline.IsPointInside(X + 0.5, Y + 0.5) ? 1 : 0;
        ++Tested;
      }
    }
  }
  benchmark::DoNotOptimize(Inside);
  State.SetItemsProcessed(Tested);
}
BENCHMARK(BM_IsPointInside1000);

}  // namespace
}  // namespace lumidot
