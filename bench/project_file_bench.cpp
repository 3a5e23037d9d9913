// The project file of a large sign: 200 characters, each with 5 strokes of
// 1,000 vertices with fractional coordinates and 60 lamps (1.1 million
// lines, about 30 MB), written, encoded and read back; and the number
// format alone.
#include <memory>

#include <benchmark/benchmark.h>

#include "files/number_format.h"
#include "files/project_file.h"
#include "files/text_file.h"

namespace lumidot {
namespace {

// Together these give 200 * 5 = 1,000 strokes, hence 1,000,000 vertices and 60,000 lamps.
constexpr int kCharacters = 200;
constexpr int kStrokes = 5;
constexpr int kVertices = 1000;
constexpr int kLamps = 60;

// Built on the first call and shared afterwards; both callers ask for it before their timed loop,
// so building is never measured.
const TDocument& LargeSign() {
  static TDocument Words = [] {
    TDocument Result;
    for (int C = 0; C < kCharacters; ++C) {
      auto Word = std::make_unique<TCharacter>(QStringLiteral("您"));
      Word->FRealBound = {C * 1000.0 + 20, 0, 1000, 1000};
      for (int S = 0; S < kStrokes; ++S) {
        auto Stroke = std::make_unique<TStroke>();
        for (int V = 0; V < kVertices; ++V) {
          // Dividing by 7.0 rather than 7 keeps the fraction. V = 999 gives offsets of about
          // 986.67 and 142.71, so strokes starting 200 apart do not overlap in height.
          Stroke->FMainOutline.AddXY(C * 1000 + V * 0.987654321, S * 200 + V / 7.0);
        }
        for (int L = 0; L < kLamps; ++L) {
          Stroke->AddLamp({C * 1000.0 + L * 38 + 6, S * 200.0 + 6});
        }
        Word->FStrokes.Add(std::move(Stroke));
      }
      Result.Add(std::move(Word));
    }
    return Result;
  }();
  return Words;
}

void BM_SaveLargeProject(benchmark::State& State) {
  const TDocument& Words = LargeSign();
  for (auto _ : State) {
    // Lines and Bytes live for one round only, so allocating and freeing them counts towards the
    // time.
    QStringList Lines;
    SaveToStrings(Words, TLayoutParameters(), QStringLiteral("sign"), Lines);
    const QByteArray Bytes = EncodeLines(Lines);
    benchmark::DoNotOptimize(Bytes.size());
  }
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

void BM_ReadLargeProject(benchmark::State& State) {
  // Encoded once ahead of the loop; the rounds parse the same bytes from memory, and splitting
  // them into lines is part of what is timed.
  QStringList Lines;
  SaveToStrings(LargeSign(), TLayoutParameters(), QStringLiteral("sign"), Lines);
  const QByteArray Bytes = EncodeLines(Lines);
  State.counters["MB"] = static_cast<double>(Bytes.size()) / 1e6;
  for (auto _ : State) {
    const TProjectFile File =
        ParseProjectFile(TTextLines(Bytes, QStringLiteral("sign.lmd")), TLayoutParameters());
    benchmark::DoNotOptimize(File.Words.Count());
  }
}
BENCHMARK(BM_ReadLargeProject)->Unit(benchmark::kMillisecond);

void BM_FormatReal(benchmark::State& State) {
  double Value = 1234.56789;
  for (auto _ : State) {
    benchmark::DoNotOptimize(FormatReal(Value));
    // A changing value makes each round format a different number: 1234.56789, then 1234.56889,
    // and so on.
    Value += 0.001;
  }
}
BENCHMARK(BM_FormatReal);

void BM_ParseReal(benchmark::State& State) {
  const QString Text = QStringLiteral("1234.56789012345");
  for (auto _ : State) {
    benchmark::DoNotOptimize(ParseReal(Text));
  }
}
BENCHMARK(BM_ParseReal);

}  // namespace
}  // namespace lumidot
