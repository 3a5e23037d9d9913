// Finding unlit strokes and crowded lamps, and saying so in one line.
#include "layout/layout_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lumidot {

namespace {

// Pairs of the centres closer than Diameter, by a hash of cells Diameter
// wide: each centre meets the centres of its own and the eight cells
// around.
int ClosePairs(const std::vector<TFloatPoint>& Centres, double Diameter) {
  if (!(Diameter > 0) || Centres.size() < 2)
    return 0;
  // Converting to unsigned keeps negative cell numbers well defined. Two cells may share a key;
  // the distance test below turns away far centres met that way.
  const auto Key = [](std::int64_t X, std::int64_t Y) {
    return static_cast<std::uint64_t>(X) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(Y);
  };
  std::unordered_multimap<std::uint64_t, std::size_t> Cells;
  Cells.reserve(Centres.size());
  // The clamp comes before the cast because a double beyond the integer's range has no defined
  // conversion. Floor keeps cells equally wide across zero: with Diameter 12, -3 falls in cell -1
  // and 3 in cell 0.
  const auto CellOf = [Diameter](double V) {
    return static_cast<std::int64_t>(std::floor(std::clamp(V / Diameter, -1e15, 1e15)));
  };
  int Pairs = 0;
  // The margin keeps lamps exactly one diameter apart from counting through rounding.
  const double Limit = Diameter - 1e-6;
  for (std::size_t I = 0; I < Centres.size(); ++I) {
    const TFloatPoint& C = Centres[I];
    // NaN would pass through the clamp and reach the cast.
    if (!std::isfinite(C.X) || !std::isfinite(C.Y))
      continue;
    const std::int64_t CX = CellOf(C.X), CY = CellOf(C.Y);
    // Centres less than a diameter apart differ by at most one cell on each axis, so these nine
    // cells suffice.
    for (std::int64_t DX = -1; DX <= 1; ++DX)
      for (std::int64_t DY = -1; DY <= 1; ++DY) {
        const auto Range = Cells.equal_range(Key(CX + DX, CY + DY));
        for (auto It = Range.first; It != Range.second; ++It) {
          const TFloatPoint& O = Centres[It->second];
          if (std::hypot(O.X - C.X, O.Y - C.Y) < Limit)
            ++Pairs;
        }
      }
    // Entered only after its own search, so a centre never meets itself and each pair is met once,
    // by its later member: three lamps on one spot give 0 + 1 + 2 = 3.
    Cells.emplace(Key(CX, CY), I);
  }
  return Pairs;
}

}  // namespace

TLayoutWarnings FindLayoutWarnings(const TDocument& Words, int First, int Last, double Diameter) {
  TLayoutWarnings Warnings;
  for (int I = std::max(First, 0); I < std::min(Last, Words.Count()); ++I) {
    const TCharacter& Word = *Words.Items(I);
    bool Unlit = false;
    // Gathered over all strokes of one character, so pairs across strokes count but pairs across
    // characters do not.
    std::vector<TFloatPoint> Centres;
    for (const auto& Stroke : Word.FStrokes) {
      if (Stroke->LampCount() == 0) {
        ++Warnings.UnlitStrokes;
        Unlit = true;
      }
      for (const auto& Lamp : Stroke->FLamps)
        Centres.push_back(Lamp->Centre(Diameter));
    }
    if (Unlit && !Warnings.UnlitCharacters.contains(Word.FText))
      Warnings.UnlitCharacters.append(Word.FText);
    Warnings.CloseLampPairs += ClosePairs(Centres, Diameter);
  }
  return Warnings;
}

QString LayoutWarningText(const TLayoutWarnings& Warnings) {
  QStringList Parts;
  if (Warnings.UnlitStrokes > 0)
    Parts.append(QStringLiteral("%1个笔画没有灯管（%2），太细处可手画灯管或加粗笔画")
                     .arg(Warnings.UnlitStrokes)
                     .arg(Warnings.UnlitCharacters.join(QStringLiteral("、"))));
  if (Warnings.CloseLampPairs > 0)
    Parts.append(QStringLiteral("%1对灯管间距小于一个灯管直径：自动布点每格只放一个灯管，"
                                "这些是手画、移动过或项目中原有的灯管，请检查")
                     .arg(Warnings.CloseLampPairs));
  if (Parts.isEmpty())
    return QString();
  return QStringLiteral("注意：") + Parts.join(QStringLiteral("；"));
}

}  // namespace lumidot
