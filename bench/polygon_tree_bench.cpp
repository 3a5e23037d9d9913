// Nesting speed of the containment tree: a dense glyph of many small rings
// side by side, artwork of many small shapes in rows on a plate drawn last,
// and a deep stack of nested squares arriving inside out (every arrival
// adopts the whole tree so far).
#include <benchmark/benchmark.h>

#include "document/stroke.h"
#include "outline/polygon_tree.h"

namespace lumidot {
namespace {

void AddSquare(TPolygon& P, double CX, double CY, double Half) {
  P.Clear();
  P.AddXY(CX - Half, CY - Half);
  P.AddXY(CX + Half, CY - Half);
  P.AddXY(CX + Half, CY + Half);
  P.AddXY(CX - Half, CY + Half);
  P.AddXY(CX - Half, CY - Half);
}

void BM_TreeOfRings(benchmark::State& State) {
  const int Rings = static_cast<int>(State.range(0));
  TPolygon P;
  for (auto _ : State) {
    TPolygonTree Tree;
    for (int i = 0; i < Rings; ++i) {
      // Holes first, so half the arrivals adopt.
      AddSquare(P, 100 + 50.0 * i, 500, 10);
      Tree.Insert(P);
      AddSquare(P, 100 + 50.0 * i, 500, 20);
      Tree.Insert(P);
    }
    TStrokes Strokes;
    Tree.MakeStrokes(Strokes);
    benchmark::DoNotOptimize(Strokes.Count());
  }
  State.SetItemsProcessed(State.iterations() * Rings * 2);
}
BENCHMARK(BM_TreeOfRings)->Arg(16)->Arg(128);

// Shapes row by row, 320 to a row, then the plate under them all: grows
// as n log n with the shape count.
void BM_TreeOfManyShapes(benchmark::State& State) {
  const int Shapes = static_cast<int>(State.range(0));
  TPolygon P;
  for (auto _ : State) {
    TPolygonTree Tree;
    for (int i = 0; i < Shapes; ++i) {
      AddSquare(P, 100 + 6.0 * (i % 320), 100 + 6.0 * (i / 320), 2);
      Tree.Insert(P);
    }
    AddSquare(P, 5000, 5000, 4990);
    Tree.Insert(P);
    TStrokes Strokes;
    Tree.MakeStrokes(Strokes);
    benchmark::DoNotOptimize(Strokes.Count());
  }
  State.SetItemsProcessed(State.iterations() * Shapes);
}
BENCHMARK(BM_TreeOfManyShapes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_TreeDeepInsideOut(benchmark::State& State) {
  const int Depth = static_cast<int>(State.range(0));
  TPolygon P;
  for (auto _ : State) {
    TPolygonTree Tree;
    for (int i = 1; i <= Depth; ++i) {
      AddSquare(P, 5000, 5000, 3.0 * i);
      Tree.Insert(P);
    }
    TStrokes Strokes;
    Tree.MakeStrokes(Strokes);
    benchmark::DoNotOptimize(Strokes.Count());
  }
  State.SetItemsProcessed(State.iterations() * Depth);
}
BENCHMARK(BM_TreeDeepInsideOut)->Arg(64)->Arg(1024);

}  // namespace
}  // namespace lumidot
