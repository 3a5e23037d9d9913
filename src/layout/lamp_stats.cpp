// Lamp power, supplies and stroke areas.
#include "layout/lamp_stats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lumidot {

namespace {

// Watts are sums of products of the lamp watts; a supply filled exactly to
// its limit must not fail the comparison by a rounding error.
constexpr double kWattsTolerance = 1e-9;

bool Fits(double Watts, double Limit) {
  return Watts <= Limit * (1 + kWattsTolerance);
}

// The most lamps one supply carries within Limit; at least one, since a
// lamp alone fits (CheckPowerSettings).
std::int64_t MostLampsPerSupply(double LampWatts, double Limit) {
  const double Most = std::floor(Limit * (1 + kWattsTolerance) / LampWatts);
  return static_cast<std::int64_t>(std::clamp(Most, 1.0, 1e15));
}

}  // namespace

void CheckPowerSettings(const TPowerSettings& Power) {
  if (!(std::isfinite(Power.LampWatts) && Power.LampWatts > 0)) {
    throw std::runtime_error("每个灯管的功率必须是正数");
  }
  if (!(std::isfinite(Power.SupplyWatts) && Power.SupplyWatts > 0)) {
    throw std::runtime_error("电源功率必须是正数");
  }
  if (!(Power.SupplyLoad > 0 && Power.SupplyLoad <= 100)) {
    throw std::runtime_error("电源负载率必须大于0%且不超过100%");
  }
  if (!Fits(Power.LampWatts, Power.SupplyWatts * Power.SupplyLoad / 100)) {
    throw std::runtime_error("一个灯管的功率超过了电源允许的负载");
  }
}

double OutlineArea(const TPolygon& Outline) {
  const std::vector<TFloatPoint>& P = Outline.FPoints;
  if (P.size() < 3) {
    return 0;
  }
  // Relative to the first vertex: far from the origin the cross products of
  // absolute coordinates would cancel away the digits that matter.
  const TFloatPoint O = P.front();
  double Twice = 0;
  for (std::size_t i = 1; i + 1 < P.size(); ++i) {
    const double X1 = P[i].X - O.X, Y1 = P[i].Y - O.Y;
    const double X2 = P[i + 1].X - O.X, Y2 = P[i + 1].Y - O.Y;
    Twice += X1 * Y2 - X2 * Y1;
  }
  return std::fabs(Twice) / 2;
}

double StrokeArea(const TStroke& Stroke) {
  double Area = OutlineArea(Stroke.FMainOutline);
  for (const auto& Hole : Stroke.FHoles) {
    Area -= OutlineArea(*Hole);
  }
  return Area > 0 ? Area : 0;
}

std::vector<TSupply> AssignSupplies(const std::vector<std::int64_t>& LampCounts,
                                    const TPowerSettings& Power, std::vector<TSupplyRun>& Runs) {
  const double Limit = Power.SupplyWatts * Power.SupplyLoad / 100;
  std::vector<TSupply> Supplies;
  Runs.assign(LampCounts.size(), TSupplyRun());
  bool Open = false;  // the last supply may still take a character
  auto Add = [&](std::int64_t Lamps) {
    TSupply Supply;
    Supply.Number = static_cast<int>(Supplies.size()) + 1;
    Supply.Lamps = Lamps;
    Supplies.push_back(Supply);
  };
  for (std::size_t i = 0; i < LampCounts.size(); ++i) {
    const std::int64_t Lamps = LampCounts[i];
    if (Lamps <= 0) {
      continue;
    }
    const double Watts = static_cast<double>(Lamps) * Power.LampWatts;
    if (!Fits(Watts, Limit)) {
      // Over the limit alone: supplies of its own, lamps shared evenly, and
      // as many as keep every share within the limit. (Counting supplies
      // by watts alone, 133 lamps of 0.72 W on 48 W would share two
      // supplies as 67 + 66, and 67 lamps draw 48.24 W.)
      const std::int64_t PerSupply = MostLampsPerSupply(Power.LampWatts, Limit);
      const std::int64_t Count = (Lamps + PerSupply - 1) / PerSupply;
      Runs[i] = {static_cast<int>(Supplies.size()) + 1, static_cast<int>(Count)};
      for (std::int64_t k = 0; k < Count; ++k) {
        Add(Lamps / Count + (k < Lamps % Count ? 1 : 0));
      }
      Open = false;
      continue;
    }
    if (Open && Fits(static_cast<double>(Supplies.back().Lamps + Lamps) * Power.LampWatts, Limit)) {
      Supplies.back().Lamps += Lamps;
    } else {
      Add(Lamps);
      Open = true;
    }
    Runs[i] = {Supplies.back().Number, 1};
  }
  for (TSupply& Supply : Supplies) {
    Supply.Watts = static_cast<double>(Supply.Lamps) * Power.LampWatts;
    Supply.Load = Supply.Watts / Power.SupplyWatts * 100;
  }
  return Supplies;
}

TLampStats ComputeLampStats(const TDocument& Words, const TPowerSettings& Power) {
  CheckPowerSettings(Power);
  TLampStats Stats;
  std::vector<std::int64_t> Counts;
  for (const auto& Word : Words) {
    TCharacterStats Row;
    Row.Text = Word->FText;
    Row.Lamps = Word->LampCount();
    Row.Watts = static_cast<double>(Row.Lamps) * Power.LampWatts;
    double AreaMm2 = 0;
    for (const auto& Stroke : Word->FStrokes) {
      AreaMm2 += StrokeArea(*Stroke);
    }
    Row.AreaM2 = AreaMm2 / 1e6;
    Row.LampsPerM2 = Row.AreaM2 > 0 ? static_cast<double>(Row.Lamps) / Row.AreaM2 : 0;
    Stats.Lamps += Row.Lamps;
    Stats.AreaM2 += Row.AreaM2;
    Counts.push_back(Row.Lamps);
    Stats.Characters.push_back(Row);
  }
  std::vector<TSupplyRun> Runs;
  Stats.Supplies = AssignSupplies(Counts, Power, Runs);
  for (std::size_t i = 0; i < Runs.size(); ++i) {
    Stats.Characters[i].Supplies = Runs[i];
  }
  Stats.Watts = static_cast<double>(Stats.Lamps) * Power.LampWatts;
  Stats.LampsPerM2 = Stats.AreaM2 > 0 ? static_cast<double>(Stats.Lamps) / Stats.AreaM2 : 0;
  return Stats;
}

QString SupplyNumbersText(const TSupplyRun& Run) {
  if (Run.Count <= 0) {
    return {};
  }
  if (Run.Count == 1) {
    return QString::number(Run.First);
  }
  return QStringLiteral("%1-%2").arg(Run.First).arg(Run.First + Run.Count - 1);
}

}  // namespace lumidot
