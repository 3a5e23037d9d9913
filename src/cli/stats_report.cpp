// Formatting the lamp statistics.
#include "cli/stats_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "layout/document_wiring.h"

namespace lumidot {

namespace {

// To the given number of decimals; dividing by a power of ten gives the
// double nearest to the decimal, which prints without noise digits.
double Rounded(double Value, int Decimals) {
  // Scale lifts the wanted decimals above the point before rounding: Rounded(0.123456, 4) gives
  // 1234.56, then 1235, then 0.1235. std::round takes halves away from zero.
  const double Scale = std::pow(10.0, Decimals);
  return std::round(Value * Scale) / Scale;
}

// Columns as a terminal shows them: wide (East Asian) characters take two.
int DisplayWidth(const QString& Text) {
  int Width = 0;
  // Going by code points rather than QChars counts a character beyond U+FFFF once, not once per
  // surrogate.
  for (const uint Code : Text.toUcs4()) {
    // "灯管" has two code points in the 0x2E80 to 0xA4CF range and so counts four columns, while
    // "m²" lies below 0x1100 and counts two.
    Width += (Code >= 0x1100 &&
              (Code <= 0x115F || (Code >= 0x2E80 && Code <= 0xA4CF) ||
               (Code >= 0xAC00 && Code <= 0xD7A3) || (Code >= 0xF900 && Code <= 0xFAFF) ||
               (Code >= 0xFE30 && Code <= 0xFE4F) || (Code >= 0xFF00 && Code <= 0xFF60) ||
               (Code >= 0xFFE0 && Code <= 0xFFE6) || Code >= 0x20000))
                 ? 2
                 : 1;
  }
  return Width;
}

// Rows of cells printed with each column as wide as its widest cell; the
// first column left-aligned, the others right-aligned.
QString Columns(const std::vector<QStringList>& Rows) {
  // Widths needs a full pass over the rows before any output, since the last row may hold the
  // widest cell.
  std::vector<int> Widths;
  for (const QStringList& Row : Rows) {
    // Rows may differ in length: Widths grows to the longest one, never shrinks, and new entries
    // start at 0.
    Widths.resize(std::max(Widths.size(), static_cast<std::size_t>(Row.size())));
    for (qsizetype i = 0; i < Row.size(); ++i) {
      Widths[static_cast<std::size_t>(i)] =
          std::max(Widths[static_cast<std::size_t>(i)], DisplayWidth(Row[i]));
    }
  }
  QString Out;
  for (const QStringList& Row : Rows) {
    QString Line;
    for (qsizetype i = 0; i < Row.size(); ++i) {
      // The count can't go negative, as Widths holds the maximum over these same cells. In a
      // column 6 wide, "灯管" gets two blanks and "12" gets four.
      const QString Pad(Widths[static_cast<std::size_t>(i)] - DisplayWidth(Row[i]),
                        QLatin1Char(' '));
      if (i > 0) {
        Line += QStringLiteral("  ");
      }
      Line += i == 0 ? Row[i] + Pad : Pad + Row[i];
    }
    // Padding of a left-aligned or empty last cell would otherwise leave blanks at the line's end.
    while (Line.endsWith(QLatin1Char(' '))) {
      Line.chop(1);
    }
    Out += Line + QLatin1Char('\n');
  }
  return Out;
}

// Keeps trailing zeros, unlike the shortest form the JSON uses, so that the decimal points of a
// right-aligned column line up: Fixed(1.5, 2) is "1.50".
QString Fixed(double Value, int Decimals) {
  return QString::number(Value, 'f', Decimals);
}

}  // namespace

// Joins three independently aligned tables (characters, supplies, chains), each passed through
// Columns on its own. Power and Wiring only feed the two settings lines; the figures in the
// tables, totals included, are taken from Stats and not added up again here.
QString StatsTable(const TLampStats& Stats, const TPowerSettings& Power,
                   const TWiringSettings& Wiring) {
  // The last % has no digit after it, so arg leaves it as a plain percent sign.
  QString Out = QStringLiteral("每个灯管%1 W，电源%2 W，负载上限%3%\n\n")
                    .arg(QString::number(Power.LampWatts), QString::number(Power.SupplyWatts),
                         QString::number(Power.SupplyLoad));
  std::vector<QStringList> Rows = {{QStringLiteral("序号"), QStringLiteral("字"),
                                    QStringLiteral("灯管"), QStringLiteral("功率(W)"),
                                    QStringLiteral("面积(m²)"), QStringLiteral("灯/m²"),
                                    QStringLiteral("电源")}};
  // Characters carry no number of their own here; their order in Stats.Characters gives it,
  // counted from 1.
  int Index = 0;
  for (const TCharacterStats& Row : Stats.Characters) {
    Rows.push_back({QString::number(++Index), Row.Text, QString::number(Row.Lamps),
                    Fixed(Row.Watts, 2), Fixed(Row.AreaM2, 4), Fixed(Row.LampsPerM2, 1),
                    SupplyNumbersText(Row.Supplies)});
  }
  // The total needs the same seven cells as the header to stay under its columns, hence the empty
  // text cell. Its last cell is how many supplies there are, whereas the rows above name which
  // supplies they use.
  Rows.push_back({QStringLiteral("合计"), QString(), QString::number(Stats.Lamps),
                  Fixed(Stats.Watts, 2), Fixed(Stats.AreaM2, 4), Fixed(Stats.LampsPerM2, 1),
                  QString::number(Stats.Supplies.size())});
  Out += Columns(Rows);
  Out += QLatin1Char('\n');
  std::vector<QStringList> Supplies = {{QStringLiteral("电源"), QStringLiteral("灯管"),
                                        QStringLiteral("功率(W)"), QStringLiteral("负载")}};
  for (const TSupply& Supply : Stats.Supplies) {
    // Load is already a percentage, so it only gets the sign: 62.5 prints as "62.5%".
    Supplies.push_back({QString::number(Supply.Number), QString::number(Supply.Lamps),
                        Fixed(Supply.Watts, 2), Fixed(Supply.Load, 1) + QLatin1Char('%')});
  }
  Out += Columns(Supplies);
  // The inner text has its own %1 and %2 filled before it becomes the outer %3, so the two sets of
  // markers don't mix. An InjectEvery of 50 with 4 injections gives "每50个灯注入电源，共4处"; zero or less
  // gives the text for no injection.
  Out += QStringLiteral("\n走线：每个字从%1开始，每个端口%2个灯，%3\n\n")
             .arg(WireStartCaption(Wiring.Start))
             .arg(Wiring.PortLamps)
             .arg(Wiring.InjectEvery > 0 ? QStringLiteral("每%1个灯注入电源，共%2处")
                                               .arg(Wiring.InjectEvery)
                                               .arg(Stats.Injections)
                                         : QStringLiteral("不注入电源"));
  std::vector<QStringList> Chains = {{QStringLiteral("走线"), QStringLiteral("起点"),
                                      QStringLiteral("终点"), QStringLiteral("灯管"),
                                      QStringLiteral("线长(m)"), QStringLiteral("引线(m)")}};
  for (const TChainStats& Chain : Stats.Chains) {
    // Lengths are held in millimetres and shown in metres, so 12000 prints as "12.00".
    Chains.push_back({QString::number(Chain.Number), RouteLampText(Stats, Chain.First),
                      RouteLampText(Stats, Chain.Last), QString::number(Chain.Lamps),
                      Fixed(Chain.WireMm / 1000, 2), Fixed(Chain.LeadMm / 1000, 2)});
  }
  Chains.push_back({QStringLiteral("合计"), QString(), QString(), QString::number(Stats.Lamps),
                    Fixed(Stats.WireMm / 1000, 2), Fixed(Stats.LeadMm / 1000, 2)});
  Out += Columns(Chains);
  return Out;
}

// Appends the JSON piece by piece. Real numbers go through Rounded and then Number, strings
// through Text, and each list uses First to place its commas and its closing bracket.
QByteArray StatsJson(const TLampStats& Stats) {
  // Written by hand so the keys keep the documented order.
  const auto Number = [](double Value) {
    // The shortest form that reads back as the same double. It relies on Rounded having run first:
    // 0.1 + 0.2 would print as 0.30000000000000004, but rounded to 2 decimals it prints as 0.3.
    return QByteArray::number(Value, 'g', QLocale::FloatingPointShortest);
  };
  const auto Text = [](const QString& Value) {
    // A JSON string with the escapes JSON needs, taken from Qt's writer.
    const QByteArray Array = QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact);
    // The writer only takes whole documents, so the string is wrapped in an array and the two
    // brackets are cut off again: ["灯"] becomes "灯", with its quotes kept.
    return Array.mid(1, Array.size() - 2);
  };
  QByteArray Out = "{\n  \"characters\": [";
  bool First = true;
  for (const TCharacterStats& Row : Stats.Characters) {
    // The separator goes before an element, not after it, so the last one leaves no trailing
    // comma, which JSON forbids.
    Out += First ? "\n" : ",\n";
    First = false;
    Out += "    {\"text\": " + Text(Row.Text) + ", \"lamps\": " + QByteArray::number(Row.Lamps) +
           ", \"watts\": " + Number(Rounded(Row.Watts, 6)) +
           ", \"area_m2\": " + Number(Rounded(Row.AreaM2, 6)) +
           ", \"lamps_per_m2\": " + Number(Rounded(Row.LampsPerM2, 2)) + ", \"supplies\": [";
    // A character's supplies are a run of consecutive numbers: First 3 and Count 2 write 3, 4. A
    // Count of 0 leaves the list empty.
    for (int k = 0; k < Row.Supplies.Count; ++k) {
      Out += (k > 0 ? ", " : "") + QByteArray::number(Row.Supplies.First + k);
    }
    Out += "]}";
  }
  // First still being true means that nothing was written, and the list closes on the same line as
  // [].
  Out += First ? "],\n" : "\n  ],\n";
  Out += "  \"total\": {\"lamps\": " + QByteArray::number(Stats.Lamps) +
         ", \"watts\": " + Number(Rounded(Stats.Watts, 6)) +
         ", \"supplies\": " + QByteArray::number(static_cast<qint64>(Stats.Supplies.size())) +
         ", \"area_m2\": " + Number(Rounded(Stats.AreaM2, 6)) +
         ", \"chains\": " + QByteArray::number(static_cast<qint64>(Stats.Chains.size())) +
         ", \"wire_mm\": " + Number(Rounded(Stats.WireMm, 1)) +
         ", \"lead_mm\": " + Number(Rounded(Stats.LeadMm, 1)) +
         ", \"injections\": " + QByteArray::number(Stats.Injections) + "},\n  \"supplies\": [";
  // The loop above may have cleared the flag; without the reset the first supply would start with
  // a comma.
  First = true;
  for (const TSupply& Supply : Stats.Supplies) {
    Out += First ? "\n" : ",\n";
    First = false;
    Out += "    {\"number\": " + QByteArray::number(Supply.Number) +
           ", \"watts\": " + Number(Rounded(Supply.Watts, 6)) +
           ", \"load\": " + Number(Rounded(Supply.Load, 2)) + "}";
  }
  Out += First ? "],\n  \"chains\": [" : "\n  ],\n  \"chains\": [";
  const auto Lamp = [](const TRouteLamp& L) {
    // The stored indices count from 0 and the output from 1, so character 0, stroke 2, lamp 9 is
    // written as 1, 3, 10.
    return "{\"character\": " + QByteArray::number(L.Character + 1) +
           ", \"stroke\": " + QByteArray::number(L.Stroke + 1) +
           ", \"lamp\": " + QByteArray::number(L.Lamp + 1) + "}";
  };
  // Set again for the chains, for the same reason as for the supplies.
  First = true;
  for (const TChainStats& Chain : Stats.Chains) {
    Out += First ? "\n" : ",\n";
    First = false;
    Out += "    {\"number\": " + QByteArray::number(Chain.Number) +
           ", \"first\": " + Lamp(Chain.First) + ", \"last\": " + Lamp(Chain.Last) +
           ", \"lamps\": " + QByteArray::number(Chain.Lamps) +
           ", \"wire_mm\": " + Number(Rounded(Chain.WireMm, 1)) +
           ", \"lead_mm\": " + Number(Rounded(Chain.LeadMm, 1)) + "}";
  }
  Out += First ? "]\n}\n" : "\n  ]\n}\n";
  return Out;
}

// Bill.Priced decides on the price columns for the header, the item lines and the total row alike;
// the three tests must stay in step or the amounts leave their column.
QString BomTable(const TBillOfMaterials& Bill) {
  std::vector<QStringList> Rows = {{QStringLiteral("材料"), QStringLiteral("规格"),
                                    QStringLiteral("数量"), QStringLiteral("单位")}};
  if (Bill.Priced) {
    Rows.front() << QStringLiteral("单价") << QStringLiteral("金额");
  }
  for (const TBomLine& Line : Bill.Lines) {
    QStringList Row{Line.Name, Line.Detail, BomQuantityText(Line), Line.Unit};
    if (Bill.Priced) {
      // An item without a price shows blank cells, which keeps it apart from one that costs 0.
      Row << (Line.UnitPrice ? BomMoneyText(*Line.UnitPrice) : QString())
          << (Line.Amount ? BomMoneyText(*Line.Amount) : QString());
    }
    Rows.push_back(Row);
  }
  if (Bill.Priced) {
    // Four empty cells put the sum in the sixth column, under the amounts.
    Rows.push_back({QStringLiteral("合计"), QString(), QString(), QString(), QString(),
                    BomMoneyText(Bill.Total)});
  }
  // The chains form a table of their own, so their column widths don't depend on the item names
  // above.
  QString Out = Columns(Rows);
  Out += QStringLiteral("\n控制器每台%1个端口，%2路走线\n\n")
             .arg(Bill.ControllerPorts)
             .arg(Bill.ChainCount);
  std::vector<QStringList> Chains = {{QStringLiteral("走线"), QStringLiteral("灯管"),
                                      QStringLiteral("线长(m)"), QStringLiteral("引线(m)")}};
  for (const TBomChain& Chain : Bill.Chains) {
    Chains.push_back({QString::number(Chain.Number), QString::number(Chain.Lamps),
                      Fixed(Chain.WireMm / 1000, 2), Fixed(Chain.LeadMm / 1000, 2)});
  }
  Chains.push_back({QStringLiteral("合计"), QString::number(Bill.Lamps),
                    Fixed(Bill.WireMm / 1000, 2), Fixed(Bill.LeadMm / 1000, 2)});
  Out += Columns(Chains);
  return Out;
}

// Works as StatsJson does, with the same comma handling, but adds null for missing prices and
// writes the items by fixed keys.
QByteArray BomJson(const TBillOfMaterials& Bill) {
  const auto Number = [](double Value) {
    return QByteArray::number(Value, 'g', QLocale::FloatingPointShortest);
  };
  const auto Text = [](const QString& Value) {
    const QByteArray Array = QJsonDocument(QJsonArray{Value}).toJson(QJsonDocument::Compact);
    return Array.mid(1, Array.size() - 2);
  };
  const auto Money = [&Number](const std::optional<double>& Value) -> QByteArray {
    // A missing value becomes null, not 0; a present one is rounded to cents, so 12.3456 is
    // written as 12.35.
    return Value ? Number(Rounded(*Value, 2)) : QByteArray("null");
  };
  // These keys are what programs match on, independent of the displayed Line.Name. The switch has
  // no default, so a compiler can warn when an enumerator is added; Injections leaves through the
  // return after it.
  const auto ItemKey = [](TBomItem Item) -> QByteArray {
    switch (Item) {
      case TBomItem::Lamps:
        return "lamps";
      case TBomItem::Supplies:
        return "supplies";
      case TBomItem::Controllers:
        return "controllers";
      case TBomItem::Wire:
        return "wire";
      case TBomItem::Lead:
        return "lead";
      case TBomItem::Injections:
        break;
    }
    return "injections";
  };
  QByteArray Out = "{\n  \"items\": [";
  bool First = true;
  for (const TBomLine& Line : Bill.Lines) {
    Out += First ? "\n" : ",\n";
    First = false;
    // Only wire and lead are measured lengths that need rounding; the other quantities are written
    // as stored.
    const bool Length = Line.Item == TBomItem::Wire || Line.Item == TBomItem::Lead;
    // ItemKey's results hold nothing to escape and are quoted by hand, while name, detail and unit
    // go through Text.
    Out += "    {\"item\": \"" + ItemKey(Line.Item) + "\", \"name\": " + Text(Line.Name) +
           ", \"detail\": " + Text(Line.Detail) +
           ", \"quantity\": " + Number(Length ? Rounded(Line.Quantity, 2) : Line.Quantity) +
           ", \"unit\": " + Text(Line.Unit) + ", \"unit_price\": " + Money(Line.UnitPrice) +
           ", \"amount\": " + Money(Line.Amount) + "}";
  }
  Out += First ? "],\n" : "\n  ],\n";
  Out += "  \"total_price\": " + (Bill.Priced ? Number(Rounded(Bill.Total, 2)) : "null") + ",\n";
  // Lamps and supplies are lists with exactly one entry each, since the bill holds a single lamp
  // diameter and a single supply rating.
  Out += "  \"lamps\": [{\"diameter_mm\": " + Number(Bill.LampDiameter) +
         ", \"count\": " + QByteArray::number(Bill.Lamps) + "}],\n";
  Out += "  \"supplies\": [{\"watts\": " + Number(Bill.SupplyWatts) +
         ", \"count\": " + QByteArray::number(Bill.Supplies) + "}],\n";
  Out += "  \"controllers\": {\"ports\": " + QByteArray::number(Bill.ControllerPorts) +
         ", \"chains\": " + QByteArray::number(Bill.ChainCount) +
         ", \"count\": " + QByteArray::number(Bill.Controllers) + "},\n";
  Out += "  \"wire\": {\"chains\": [";
  First = true;
  for (const TBomChain& Chain : Bill.Chains) {
    Out += First ? "\n" : ",\n";
    First = false;
    Out += "    {\"number\": " + QByteArray::number(Chain.Number) +
           ", \"lamps\": " + QByteArray::number(Chain.Lamps) +
           ", \"wire_mm\": " + Number(Rounded(Chain.WireMm, 1)) +
           ", \"lead_mm\": " + Number(Rounded(Chain.LeadMm, 1)) + "}";
  }
  // The bracket ends only the chain list; the enclosing wire object stays open for the two total
  // lengths.
  Out += First ? "]" : "\n  ]";
  Out += ", \"wire_mm\": " + Number(Rounded(Bill.WireMm, 1)) +
         ", \"lead_mm\": " + Number(Rounded(Bill.LeadMm, 1)) + "},\n";
  Out += "  \"injections\": " + QByteArray::number(Bill.Injections) + "\n}\n";
  return Out;
}

}  // namespace lumidot
