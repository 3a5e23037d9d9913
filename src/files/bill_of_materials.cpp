// Counting the bill of materials.
#include "files/bill_of_materials.h"

#include <cmath>
#include <stdexcept>

#include "files/number_format.h"

namespace lumidot {

namespace {

// Turns lamp statistics into a bill of materials, with a price for each line that has one, and
// formats its numbers as text. CheckBomSettings has to pass before BillOfMaterials is called,
// because the latter divides by ControllerPorts without checking it. Amounts stay unrounded in the
// bill and are rounded only when made into text.
void CheckPrice(const std::optional<double>& Price, const char* Name) {
  // A missing price is allowed and differs from a price of 0. Written as a negated condition, the
  // test refuses NaN as well.
  if (Price && !(std::isfinite(*Price) && *Price >= 0)) {
    throw std::runtime_error(
        QStringLiteral("%1的单价必须是不小于0的数").arg(QString::fromUtf8(Name)).toStdString());
  }
}

TBomLine Line(TBomItem Item, const QString& Name, const QString& Detail, double Quantity,
              const QString& Unit, const std::optional<double>& Price) {
  TBomLine Result{Item, Name, Detail, Quantity, Unit, Price, std::nullopt};
  // Without a price Amount stays empty, which keeps the line out of the total; a price of 0 gives
  // an Amount of 0.
  if (Price) {
    Result.Amount = Quantity * *Price;
  }
  return Result;
}

}  // namespace

void CheckBomSettings(const TBomSettings& Settings) {
  if (Settings.ControllerPorts < 1 || Settings.ControllerPorts > kMaxControllerPorts) {
    throw std::runtime_error(QStringLiteral("每台控制器的端口数必须是1到%1之间的整数")
                                 .arg(kMaxControllerPorts)
                                 .toStdString());
  }
  CheckPrice(Settings.LampPrice, "灯管");
  CheckPrice(Settings.SupplyPrice, "电源");
  CheckPrice(Settings.ControllerPrice, "控制器");
  CheckPrice(Settings.WirePrice, "电线");
}

TBillOfMaterials BillOfMaterials(const TLampStats& Stats, double Diameter,
                                 const TPowerSettings& Power, const TBomSettings& Settings) {
  TBillOfMaterials Bill;
  Bill.LampDiameter = Diameter;
  Bill.SupplyWatts = Power.SupplyWatts;
  Bill.Lamps = Stats.Lamps;
  Bill.Supplies = static_cast<std::int64_t>(Stats.Supplies.size());
  Bill.ChainCount = static_cast<std::int64_t>(Stats.Chains.size());
  Bill.ControllerPorts = Settings.ControllerPorts;
  // Divides rounding up, since a partly used controller is still a whole one. With 8 ports, 17
  // chains give (17 + 7) / 8 = 3, 16 give 2, and no chains give 0.
  Bill.Controllers = (Bill.ChainCount + Settings.ControllerPorts - 1) / Settings.ControllerPorts;
  Bill.WireMm = Stats.WireMm;
  Bill.LeadMm = Stats.LeadMm;
  Bill.Injections = Stats.Injections;
  for (const TChainStats& Chain : Stats.Chains) {
    Bill.Chains.push_back({Chain.Number, Chain.Lamps, Chain.WireMm, Chain.LeadMm});
  }

  // Every lamp of a document has the one diameter and every supply the one
  // rating, so each takes one line.
  Bill.Lines.push_back(Line(TBomItem::Lamps, QStringLiteral("灯管"),
                            QStringLiteral("直径%1毫米").arg(FormatReal(Diameter)),
                            static_cast<double>(Bill.Lamps), QStringLiteral("个"),
                            Settings.LampPrice));
  Bill.Lines.push_back(Line(TBomItem::Supplies, QStringLiteral("电源"),
                            QStringLiteral("%1 W").arg(FormatReal(Power.SupplyWatts)),
                            static_cast<double>(Bill.Supplies), QStringLiteral("个"),
                            Settings.SupplyPrice));
  Bill.Lines.push_back(Line(TBomItem::Controllers, QStringLiteral("控制器"),
                            QStringLiteral("%1个端口").arg(Settings.ControllerPorts),
                            static_cast<double>(Bill.Controllers), QStringLiteral("台"),
                            Settings.ControllerPrice));
  // The statistics are in millimetres and the bill in metres, so 2500 becomes 2.5 and WirePrice is
  // a price per metre. The lead line below uses the same price.
  Bill.Lines.push_back(Line(TBomItem::Wire, QStringLiteral("走线"),
                            QStringLiteral("%1路").arg(Bill.ChainCount), Bill.WireMm / 1000,
                            QStringLiteral("米"), Settings.WirePrice));
  Bill.Lines.push_back(Line(TBomItem::Lead, QStringLiteral("引线"), QString(), Bill.LeadMm / 1000,
                            QStringLiteral("米"), Settings.WirePrice));
  // Injection points are listed for their count only; with no price they never add to the total.
  Bill.Lines.push_back(Line(TBomItem::Injections, QStringLiteral("电源注入点"), QString(),
                            static_cast<double>(Bill.Injections), QStringLiteral("处"),
                            std::nullopt));
  for (const TBomLine& Each : Bill.Lines) {
    if (Each.Amount) {
      // Priced is set by any line with an amount, even 0, so a total of 0 from free items can be
      // told from a bill without prices. Lines without a price are skipped, so Total may cover
      // only part of the bill.
      Bill.Priced = true;
      Bill.Total += *Each.Amount;
    }
  }
  return Bill;
}

QString BomQuantityText(const TBomLine& Line) {
  // Wire and lead are lengths in metres and need decimals; the other lines are whole counts that
  // are merely held as doubles.
  if (Line.Item == TBomItem::Wire || Line.Item == TBomItem::Lead) {
    return QString::number(Line.Quantity, 'f', 2);
  }
  return QString::number(Line.Quantity, 'f', 0);
}

QString BomMoneyText(double Amount) {
  return QString::number(Amount, 'f', 2);
}

}  // namespace lumidot
