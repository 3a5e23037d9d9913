// The lamp statistics as the command line prints them: a table for people,
// or JSON for programs.
#pragma once

#include <QByteArray>
#include <QString>

#include "files/bill_of_materials.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"

namespace lumidot {

// The settings line, a row per character and the total, then a row per
// supply, then the wiring's line and a row per chain with the total;
// columns padded with blanks (a Chinese character counts two). Every line
// ends with a line feed.
QString StatsTable(const TLampStats& Stats, const TPowerSettings& Power,
                   const TWiringSettings& Wiring);

// {"characters": [{"text", "lamps", "watts", "area_m2", "lamps_per_m2",
// "supplies": [numbers]}], "total": {"lamps", "watts", "supplies",
// "area_m2", "chains", "wire_mm", "lead_mm", "injections"}, "supplies":
// [{"number", "watts", "load"}], "chains": [{"number", "first", "last",
// "lamps", "wire_mm", "lead_mm"}]}, first and last each {"character",
// "stroke", "lamp"} (numbers from 1); watts rounded to 0.000001 W, areas to
// 1 mm², lamps per m² to 0.01, the load (percent of the rating) to 0.01 and
// lengths to 0.1 mm.
QByteArray StatsJson(const TLampStats& Stats);

// The bill of materials as a table: a line per item (material, detail,
// quantity, unit, and unit price and amount when any price is set), the
// total when priced, then each chain's lamps, wire and lead in metres.
QString BomTable(const TBillOfMaterials& Bill);

// {"items": [{"item", "name", "detail", "quantity", "unit", "unit_price",
// "amount"}], "total_price", "lamps": [{"diameter_mm", "count"}],
// "supplies": [{"watts", "count"}], "controllers": {"ports", "chains",
// "count"}, "wire": {"chains": [{"number", "lamps", "wire_mm",
// "lead_mm"}], "wire_mm", "lead_mm"}, "injections"}; item one of "lamps",
// "supplies", "controllers", "wire", "lead", "injections"; a price or
// amount without a unit price, and the total when nothing is priced, is
// null; quantities of wire in metres to 0.01, lengths to 0.1 mm, money to
// 0.01.
QByteArray BomJson(const TBillOfMaterials& Bill);

}  // namespace lumidot
