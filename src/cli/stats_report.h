// The lamp statistics as the command line prints them: a table for people,
// or JSON for programs.
#pragma once

#include <QByteArray>
#include <QString>

#include "layout/lamp_stats.h"

namespace lumidot {

// The settings line, a row per character and the total, then a row per
// supply; columns padded with blanks (a Chinese character counts two).
// Every line ends with a line feed.
QString StatsTable(const TLampStats& Stats, const TPowerSettings& Power);

// {"characters": [{"text", "lamps", "watts", "area_m2", "lamps_per_m2",
// "supplies": [numbers]}], "total": {"lamps", "watts", "supplies",
// "area_m2"}, "supplies": [{"number", "watts", "load"}]}; watts rounded to
// 0.000001 W, areas to 1 mm², lamps per m² to 0.01 and the load (percent of
// the rating) to 0.01.
QByteArray StatsJson(const TLampStats& Stats);

}  // namespace lumidot
