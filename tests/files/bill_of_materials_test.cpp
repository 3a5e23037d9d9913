// The bill of materials: its figures are the statistics' own, and the
// prices multiply out.
#include "files/bill_of_materials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "files_fixture.h"
#include "layout/document_wiring.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::DefaultHole;

// Two characters of 12 and 3 lamps, 5 lamps a port, an injection every 2
// lamps, supplies of 5 lamps: several chains, supplies and injections.
TLampStats SignStats(TPowerSettings* Power) {
  // Power is filled in here and handed back, so that the caller can price the bill with the same
  // wattages the statistics were computed from.
  TDocument Words;
  TStroke& Row = AddStroke(AddWord(Words, "一", 20), {{20, 100}}, {}, {});
  for (int I = 0; I < 12; ++I)
    Row.AddLamp({20 + 38.0 * I, 100});
  AddStroke(AddWord(Words, "丨", 1020), {{1020, 100}}, {}, {{1020, 100}, {1020, 138}, {1020, 176}});
  // One watt a lamp against 5 W a supply gives the five lamps a supply, so 15 lamps need more than
  // one.
  Power->LampWatts = 1;
  Power->SupplyWatts = 5;
  Power->SupplyLoad = 100;
  TWiringSettings Wiring;
  Wiring.PortLamps = 5;
  Wiring.InjectEvery = 2;
  // The order matters: the router needs the supplies that the lamp statistics have just worked
  // out, and its route then adds the chain, wire and injection figures to the same object.
  TLampStats Stats = ComputeLampStats(Words, *Power);
  AddWiringStats(Stats, RouteDocument(Words, DefaultHole(), Wiring, Stats.Supplies));
  return Stats;
}

TEST(BillOfMaterials, FiguresAreTheStatisticsAndPricesMultiplyOut) {
  TPowerSettings Power;
  const TLampStats Stats = SignStats(&Power);
  // With three ports a controller, four chains are the fewest that need a second one, so the
  // rounding up below is really exercised.
  ASSERT_GE(Stats.Chains.size(), 4u);
  TBomSettings Settings;
  Settings.ControllerPorts = 3;
  // No price is set yet, so the bill must count as unpriced and total exactly zero.
  const TBillOfMaterials Plain = BillOfMaterials(Stats, 26, Power, Settings);
  EXPECT_FALSE(Plain.Priced);
  EXPECT_EQ(Plain.Total, 0);

  Settings.LampPrice = 0.4;
  Settings.SupplyPrice = 35;
  Settings.ControllerPrice = 260;
  Settings.WirePrice = 1.5;
  const TBillOfMaterials Bill = BillOfMaterials(Stats, 26, Power, Settings);
  const double Chains = static_cast<double>(Stats.Chains.size());
  // A partly used controller is still a whole one: 4 chains on 3 ports make 2.
  const double Controllers = std::ceil(Chains / 3);
  // Wire and lead are both turned from millimetres into metres and share the one wire price.
  // Injections are counted but carry no price.
  const struct {
    TBomItem Item;
    double Quantity;
    std::optional<double> Price;
  } Expected[] = {
      {TBomItem::Lamps, 15, 0.4},
      {TBomItem::Supplies, static_cast<double>(Stats.Supplies.size()), 35},
      {TBomItem::Controllers, Controllers, 260},
      {TBomItem::Wire, Stats.WireMm / 1000, 1.5},
      {TBomItem::Lead, Stats.LeadMm / 1000, 1.5},
      {TBomItem::Injections, static_cast<double>(Stats.Injections), std::nullopt},
  };
  // The loop indexes Expected by the bill's own lines, so a different count has to stop the test
  // here.
  ASSERT_EQ(Bill.Lines.size(), std::size(Expected));
  double Total = 0;
  for (std::size_t I = 0; I < Bill.Lines.size(); ++I) {
    const TBomLine& Line = Bill.Lines[I];
    SCOPED_TRACE(Line.Name.toStdString());
    EXPECT_EQ(Line.Item, Expected[I].Item);
    EXPECT_DOUBLE_EQ(Line.Quantity, Expected[I].Quantity);
    EXPECT_EQ(Line.UnitPrice, Expected[I].Price);
    EXPECT_EQ(Line.Amount.has_value(), Expected[I].Price.has_value());
    // A line without a price has no amount and stays out of the total, yet the bill as a whole
    // still counts as priced.
    if (Line.Amount) {
      EXPECT_DOUBLE_EQ(*Line.Amount, Expected[I].Quantity * *Expected[I].Price);
      Total += *Line.Amount;
    }
  }
  EXPECT_TRUE(Bill.Priced);
  EXPECT_DOUBLE_EQ(Bill.Total, Total);
  EXPECT_EQ(Bill.Lines[0].Detail, QStringLiteral("直径26毫米"));
  EXPECT_EQ(Bill.Lines[1].Detail, QStringLiteral("5 W"));
  // With no injections or a single supply, the comparisons above would prove little.
  EXPECT_GT(Stats.Injections, 0);
  EXPECT_GT(Stats.Supplies.size(), 1u);

  // Each chain's wire as the statistics have it, adding up to the total.
  ASSERT_EQ(Bill.Chains.size(), Stats.Chains.size());
  double Wire = 0;
  for (std::size_t K = 0; K < Bill.Chains.size(); ++K) {
    EXPECT_EQ(Bill.Chains[K].Lamps, Stats.Chains[K].Lamps);
    EXPECT_EQ(Bill.Chains[K].WireMm, Stats.Chains[K].WireMm);
    EXPECT_EQ(Bill.Chains[K].LeadMm, Stats.Chains[K].LeadMm);
    Wire += Bill.Chains[K].WireMm;
  }
  // Adding up doubles can leave a rounding remainder, hence a tolerance here where the chain
  // figures must match exactly.
  EXPECT_NEAR(Wire, Bill.WireMm, 1e-6);
}

TEST(BillOfMaterials, BadSettingsAreRefusedByName) {
  TBomSettings Settings;
  Settings.ControllerPorts = 0;
  EXPECT_THROW(CheckBomSettings(Settings), std::runtime_error);
  // The ports are made valid again so that the negative wire price is the only thing left to
  // refuse.
  Settings.ControllerPorts = 8;
  Settings.WirePrice = -1;
  try {
    CheckBomSettings(Settings);
    ADD_FAILURE();
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(QStringLiteral("电线"))) << Error.what();
  }
}

}  // namespace
}  // namespace lumidot
