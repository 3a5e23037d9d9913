// Pictures of a document of 1,000,000 lamps (a square of 10 x 10 m, lamps
// 5 mm across on a 10 mm lattice, with its grid): PNG and SVG fitted to
// 2,000 pixels as the command line draws by default, and a PNG at 0.9 px/mm
// (9,000 pixels a side, lamps 4.5 pixels wide).
#include <memory>

#include <benchmark/benchmark.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include "document/character.h"
#include "files/document_picture.h"

namespace lumidot {
namespace {

struct TMillionLamps {
  TDocument Words;
  TLayoutParameters Hole;
};

const TMillionLamps& MillionLamps() {
  static const TMillionLamps Sign = [] {
    TMillionLamps Result;
    Result.Hole.SetRealInterH(5);
    Result.Hole.SetRealInterV(5);
    Result.Hole.SetRealDiameter(5);
    Result.Hole.FWordWidth = 10000;
    Result.Hole.FWordHeight = 10000;
    auto Word = std::make_unique<TCharacter>(QStringLiteral("口"));
    Word->FRealBound = {20, 0, 10000, 10000};
    auto Stroke = std::make_unique<TStroke>();
    for (const auto& [X, Y] :
         {std::pair{0.0, 0.0}, {10000.0, 0.0}, {10000.0, 10000.0}, {0.0, 10000.0}, {0.0, 0.0}})
      Stroke->FMainOutline.AddXY(X, Y);
    for (int I = 0; I < 1'000'000; ++I)
      Stroke->AddLamp({I % 1000 * 10.0 + 2.5, I / 1000 * 10.0 + 2.5});
    Word->FStrokes.Add(std::move(Stroke));
    Result.Words.Add(std::move(Word));
    return Result;
  }();
  return Sign;
}

void BM_PictureOfAMillionLamps(benchmark::State& State, const char* Name, double Scale) {
  const TMillionLamps& Sign = MillionLamps();
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QString::fromUtf8(Name));
  for (auto _ : State) {
    SaveDocumentPicture(Sign.Words, Sign.Hole, Path, Scale);
  }
  State.counters["bytes"] = static_cast<double>(QFileInfo(Path).size());
}
BENCHMARK_CAPTURE(BM_PictureOfAMillionLamps, png, "lamps.png", 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_PictureOfAMillionLamps, svg, "lamps.svg", 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_PictureOfAMillionLamps, png_9000px, "lamps.png", 0.9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace lumidot
