// The drawing surface with a large sheet: 50,000 lamps and 5,000 outlines of
// 200 points each, added, selected, found, deleted and painted; a stroke's
// lamps replaced on sheets up to a million lamps.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

#include "surface/drawing_view.h"

namespace lumidot {
namespace {

constexpr int kLamps = 50'000;
constexpr int kOutlines = 5'000;
constexpr int kOutlinePoints = 200;

const std::vector<std::string>& PointNames(char Axis) {
  static std::vector<std::string> Names[2];
  std::vector<std::string>& Result = Names[Axis == 'x' ? 0 : 1];
  if (Result.empty()) {
    for (int I = 0; I < kOutlinePoints; ++I) {
      Result.push_back("Points[" + std::to_string(I) + "]." + Axis);
    }
  }
  return Result;
}

std::vector<IUnitPtr> AddLamps(ISheet& Sheet) {
  std::vector<IUnitPtr> Units;
  Units.reserve(kLamps);
  for (int I = 0; I < kLamps; ++I) {
    Units.push_back(Sheet.AddUnit(kCircleKind, I % 250 * 38 + 6, I / 250 * 38 + 6, 26, 26));
  }
  return Units;
}

// Outlines drawn as the model draws them: point count, every point as two
// properties, then Update.
std::vector<IUnitPtr> AddOutlines(ISheet& Sheet) {
  const auto& Xs = PointNames('x');
  const auto& Ys = PointNames('Y');
  std::vector<IUnitPtr> Units;
  Units.reserve(kOutlines);
  for (int I = 0; I < kOutlines; ++I) {
    const double CX = I % 100 * 95 + 40, CY = I / 100 * 150 + 40;
    auto Line = std::dynamic_pointer_cast<ILine>(Sheet.AddUnit(kLineKind, 0, 0, 0, 0));
    Line->SetLineKind(0);
    Line->SetPointCount(kOutlinePoints);
    for (int P = 0; P < kOutlinePoints; ++P) {
      const double A = 2 * std::numbers::pi * P / (kOutlinePoints - 1);
      Line->SetProperty(Xs[P], CX + 40 * std::cos(A));
      Line->SetProperty(Ys[P], CY + 60 * std::sin(A));
    }
    Line->Update();
    Units.push_back(Line);
  }
  return Units;
}

// Filling a fresh sheet with Add's units; making and freeing the control
// are not timed.
template <std::vector<IUnitPtr> (*Add)(ISheet&)>
void BM_AddUnits(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto Control = std::make_unique<TDrawingView>();
    State.ResumeTiming();
    benchmark::DoNotOptimize(Add(Control->ActiveSheet()));
    State.PauseTiming();
    Control.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_AddUnits<AddLamps>)->Name("BM_AddLamps")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddUnits<AddOutlines>)
    ->Name("BM_AddOutlines")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SelectAllDeleteSelected(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto Control = std::make_unique<TDrawingView>();
    ISheet& Sheet = Control->ActiveSheet();
    AddOutlines(Sheet);
    AddLamps(Sheet);
    Sheet.FindUnit("line1");  // lets the scene index settle, as painting would
    State.ResumeTiming();
    Sheet.SelectAll();
    Sheet.DeleteSelected();
    State.PauseTiming();
    Control.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SelectAllDeleteSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

// Deleting the lamps and keeping the outlines: the path without the
// everything-goes shortcut.
void BM_DeleteSelectedLamps(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto Control = std::make_unique<TDrawingView>();
    ISheet& Sheet = Control->ActiveSheet();
    AddOutlines(Sheet);
    const std::vector<IUnitPtr> Lamps = AddLamps(Sheet);
    Sheet.UnitAt(0);
    State.ResumeTiming();
    for (const IUnitPtr& Lamp : Lamps) {
      Sheet.Selection().Add(Lamp);
    }
    Sheet.DeleteSelected();
    State.PauseTiming();
    Control.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteSelectedLamps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A stroke laid out again deletes its lamps one by one: 5,000 of them here.
void BM_DeleteUnitOneByOne(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto Control = std::make_unique<TDrawingView>();
    ISheet& Sheet = Control->ActiveSheet();
    AddOutlines(Sheet);
    const std::vector<IUnitPtr> Lamps = AddLamps(Sheet);
    State.ResumeTiming();
    for (int I = 0; I < kLamps; I += 10) {
      Sheet.DeleteUnit(Lamps[static_cast<std::size_t>(I)]);
    }
    State.PauseTiming();
    Control.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteUnitOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindEveryUnit(benchmark::State& State) {
  TDrawingView Control;
  ISheet& Sheet = Control.ActiveSheet();
  std::vector<std::string> Names;
  for (const IUnitPtr& Unit : AddOutlines(Sheet)) {
    Names.push_back(Unit->Name());
  }
  for (const IUnitPtr& Unit : AddLamps(Sheet)) {
    Names.push_back(Unit->Name());
  }
  for (auto _ : State) {
    for (const std::string& Name : Names) {
      benchmark::DoNotOptimize(Sheet.FindUnit(Name));
    }
  }
}
BENCHMARK(BM_FindEveryUnit)->Unit(benchmark::kMillisecond);

// One paint of the whole sheet zoomed out, and one zoomed in, in an
// 1200 x 800 window: what scrolling and zooming cost.
void BM_PaintSheet(benchmark::State& State) {
  TDrawingView Control;
  Control.resize(1200, 800);
  ISheet& Sheet = Control.ActiveSheet();
  AddOutlines(Sheet);
  AddLamps(Sheet);
  Control.SetZoom(static_cast<int>(State.range(0)));
  Control.ScrollTo(2000, 2000);
  QImage Image(Control.size(), QImage::Format_RGB32);
  for (auto _ : State) {
    QPainter Painter(&Image);
    Control.render(&Painter);
  }
}
BENCHMARK(BM_PaintSheet)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumidot

namespace lumidot {
namespace {

// A sheet of Count lamps, 1000 to a row, 10 mm apart, diameter 5.
void AddLampGrid(ISheet& Sheet, int Count) {
  for (int I = 0; I < Count; ++I) {
    Sheet.AddUnit(kCircleKind, I % 1000 * 10.0 + 2.5, I / 1000 * 10.0 + 2.5, 5, 5);
  }
}

// One stroke's 500 lamps deleted in one call and drawn again, on sheets of
// 10,000 to 1,000,000 lamps: the cost is the stroke's, whatever the sheet.
void BM_ReplaceStrokeLamps(benchmark::State& State) {
  TDrawingView Control;
  ISheet& Sheet = Control.ActiveSheet();
  AddLampGrid(Sheet, static_cast<int>(State.range(0)));
  std::vector<IUnitPtr> Stroke;
  for (int I = 0; I < 500; ++I) {
    Stroke.push_back(Sheet.AddUnit(kCircleKind, I % 25 * 10.0, -300 + I / 25 * 10.0, 5, 5));
  }
  Sheet.UnitAt(0);  // lets the scene index settle, as painting would
  for (auto _ : State) {
    Sheet.DeleteUnits(Stroke);
    for (int I = 0; I < 500; ++I) {
      Stroke[static_cast<std::size_t>(I)] =
          Sheet.AddUnit(kCircleKind, I % 25 * 10.0, -300 + I / 25 * 10.0, 5, 5);
    }
  }
}
BENCHMARK(BM_ReplaceStrokeLamps)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumidot
