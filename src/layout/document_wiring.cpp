// The wiring of a document.
#include "layout/document_wiring.h"

#include <algorithm>
#include <cmath>

namespace lumidot {

// Nothing is skipped, not even a stroke without lamps, so an index into the result is also the
// index of the same character, stroke or lamp in the document.
std::vector<TWiringCharacter> WiringCharacters(const TDocument& Document, double Diameter) {
  std::vector<TWiringCharacter> Characters;
  Characters.reserve(static_cast<std::size_t>(Document.Count()));
  for (const auto& Character : Document) {
    TWiringCharacter C;
    const TRealBound& B = Character->FRealBound;
    // The values go in as left, top, bottom, right. A bound with Left 10, Top 20, Width 30 and
    // Height 40 gives {10, 20, 60, 40}.
    C.Box = {B.Left, B.Top, B.Top + B.Height, B.Left + B.Width};
    for (const auto& Stroke : Character->FStrokes) {
      std::vector<TFloatPoint>& Centres = C.Strokes.emplace_back();
      Centres.reserve(static_cast<std::size_t>(Stroke->LampCount()));
      for (const auto& Lamp : Stroke->FLamps) {
        Centres.push_back(Lamp->Centre(Diameter));
      }
    }
    Characters.push_back(std::move(C));
  }
  return Characters;
}

std::vector<std::int64_t> SupplyShares(const std::vector<TSupply>& Supplies) {
  std::vector<std::int64_t> Shares;
  Shares.reserve(Supplies.size());
  for (const TSupply& Supply : Supplies) {
    Shares.push_back(Supply.Lamps);
  }
  return Shares;
}

TRoute RouteDocument(const TDocument& Document, const TLayoutParameters& Parameters,
                     const TWiringSettings& Settings, const std::vector<TSupply>& Supplies) {
  return RouteWiring(WiringCharacters(Document, Parameters.FRealDiameter), TLattice::Of(Parameters),
                     Settings, SupplyShares(Supplies));
}

void AddWiringStats(TLampStats& Stats, const TRoute& Route) {
  // Cleared first, so that a second call replaces the rows of an earlier route instead of adding
  // to them.
  Stats.Chains.clear();
  for (std::size_t K = 0; K < Route.Chains.size(); ++K) {
    const TChain& Chain = Route.Chains[K];
    TChainStats Row;
    Row.Number = static_cast<int>(K) + 1;
    // First and Last() are positions in Route.Lamps, and the row takes the lamps found there.
    Row.First = Route.Lamps[static_cast<std::size_t>(Chain.First)];
    Row.Last = Route.Lamps[static_cast<std::size_t>(Chain.Last())];
    Row.Lamps = Chain.Count;
    Row.WireMm = Chain.WireMm;
    Row.LeadMm = Chain.LeadMm;
    Stats.Chains.push_back(Row);
  }
  Stats.WireMm = Route.WireMm;
  Stats.LeadMm = Route.LeadMm;
  Stats.Injections = static_cast<std::int64_t>(Route.Injections.size());
  Stats.HasWiring = true;
}

QString RouteLampText(const TLampStats& Stats, const TRouteLamp& Lamp) {
  const std::size_t C = static_cast<std::size_t>(Lamp.Character);
  // The cast turns a negative index into a huge one, so this single test covers both ends; a
  // character outside the statistics gets an empty text but keeps its number.
  const QString Text = C < Stats.Characters.size() ? Stats.Characters[C].Text.trimmed() : QString();
  // The indexes count from 0 and the text from 1: character 2, stroke 1, lamp 14 reads "3欢 2画15号".
  return QStringLiteral("%1%2 %3画%4号")
      .arg(Lamp.Character + 1)
      .arg(Text)
      .arg(Lamp.Stroke + 1)
      .arg(Lamp.Lamp + 1);
}

}  // namespace lumidot
