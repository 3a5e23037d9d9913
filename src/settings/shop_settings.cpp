// Reading and writing the power settings and the export choices.
#include "settings/shop_settings.h"

#include <optional>

#include "files/number_format.h"

namespace lumidot {

namespace {

QString Section() {
  return QString::fromLatin1(kSystemSection);
}

// The stored number, or Default when it is missing or does not pass Valid.
template <typename TValid>
double ReadNumber(const TSettingsStore& Ini, const char* Key, double Default, TValid Valid) {
  // An absent key and an unreadable file both arrive here as an empty string.
  const std::optional<double> Value =
      ParseReal(Ini.ReadString(Section(), QString::fromLatin1(Key), QString()));
  return Value && Valid(*Value) ? *Value : Default;
}

}  // namespace

// Each number falls back on its own, so one bad entry does not reset the other two. A load of 100
// is kept, while 0 or 100.5 gives the default.
TPowerSettings ReadPowerSettings(const TSettingsStore& Ini) {
  const TPowerSettings Default;
  const auto Positive = [](double V) { return V > 0; };
  TPowerSettings Power;
  Power.LampWatts = ReadNumber(Ini, kKeyLampWatts, Default.LampWatts, Positive);
  Power.SupplyWatts = ReadNumber(Ini, kKeySupplyWatts, Default.SupplyWatts, Positive);
  Power.SupplyLoad = ReadNumber(Ini, kKeySupplyLoad, Default.SupplyLoad,
                                [](double V) { return V > 0 && V <= 100; });
  return Power;
}

// Values are stored unchecked; one that ReadPowerSettings rejects, such as a load of 0, comes back
// as the default. Each WriteString saves the whole file, so a throw part way leaves the earlier
// keys already written.
void WritePowerSettings(TSettingsStore& Ini, const TPowerSettings& Power) {
  Ini.WriteString(Section(), QString::fromLatin1(kKeyLampWatts), FormatReal(Power.LampWatts));
  Ini.WriteString(Section(), QString::fromLatin1(kKeySupplyWatts), FormatReal(Power.SupplyWatts));
  Ini.WriteString(Section(), QString::fromLatin1(kKeySupplyLoad), FormatReal(Power.SupplyLoad));
}

TWiringSettings ReadWiringSettings(const TSettingsStore& Ini) {
  TWiringSettings Wiring;
  // The first-use start is needed twice: its key stands in for an absent entry, and value_or
  // covers stored text that names no start.
  Wiring.Start = ParseWireStart(Ini.ReadString(Section(), QString::fromLatin1(kKeyWireStart),
                                               WireStartKey(kFirstUseWireStart)))
                     .value_or(kFirstUseWireStart);
  // This ParseInteger takes a lower and an upper bound; the one in settings_store.cpp is local to
  // that file. Both counts share the upper bound kMaxPortLamps.
  const auto Count = [&Ini](const char* Key, std::int64_t Default, std::int64_t Min) {
    return ParseInteger(Ini.ReadString(Section(), QString::fromLatin1(Key), QString()), Min,
                        kMaxPortLamps)
        .value_or(Default);
  };
  Wiring.PortLamps = Count(kKeyPortLamps, kFirstUsePortLamps, 1);
  // The minimum is 0 here, not 1, because 0 is a real choice: no power injection.
  Wiring.InjectEvery = Count(kKeyInjectEvery, kFirstUseInjectEvery, 0);
  return Wiring;
}

void WriteWiringSettings(TSettingsStore& Ini, const TWiringSettings& Wiring) {
  Ini.WriteString(Section(), QString::fromLatin1(kKeyWireStart), WireStartKey(Wiring.Start));
  Ini.WriteString(Section(), QString::fromLatin1(kKeyPortLamps), QString::number(Wiring.PortLamps));
  Ini.WriteString(Section(), QString::fromLatin1(kKeyInjectEvery),
                  QString::number(Wiring.InjectEvery));
}

TPaper ReadPdfPaper(const TSettingsStore& Ini) {
  return PaperFromName(Ini.ReadString(Section(), QString::fromLatin1(kKeyPdfPaper),
                                      QString::fromLatin1(kDefaultPdfPaper)))
      .value_or(TPaper::Plot);
}

void WritePdfPaper(TSettingsStore& Ini, TPaper Paper) {
  Ini.WriteString(Section(), QString::fromLatin1(kKeyPdfPaper), PaperName(Paper));
}

// WritePdfPaper stores these names and ReadPdfPaper hands them to PaperFromName, so a changed name
// must be changed there too, or stored choices fall back to Plot.
QString PaperName(TPaper Paper) {
  switch (Paper) {
    case TPaper::A4:
      return QStringLiteral("a4");
    case TPaper::A3:
      return QStringLiteral("a3");
    // Plot leaves the switch for the return below, which also gives any value outside the
    // enumeration a name.
    case TPaper::Plot:
      break;
  }
  return QStringLiteral("plot");
}

// ReadBool goes through an integer, so a stored "2" counts as true, while the word "true" is not a
// number and gives false.
bool ReadPdfWiring(const TSettingsStore& Ini) {
  return Ini.ReadBool(Section(), QString::fromLatin1(kKeyPdfWiring), false);
}

void WritePdfWiring(TSettingsStore& Ini, bool Wiring) {
  Ini.WriteBool(Section(), QString::fromLatin1(kKeyPdfWiring), Wiring);
}

TBomSettings ReadBomSettings(const TSettingsStore& Ini) {
  TBomSettings Bom;
  Bom.ControllerPorts =
      ParseInteger(Ini.ReadString(Section(), QString::fromLatin1(kKeyControllerPorts), QString()),
                   1, kMaxControllerPorts)
          .value_or(kFirstUseControllerPorts);
  // A price has no default: nullopt means none is set, which differs from a price of 0. A stored
  // "0" is kept, "-1" becomes nullopt.
  const auto Price = [&Ini](const char* Key) -> std::optional<double> {
    const std::optional<double> Value =
        ParseReal(Ini.ReadString(Section(), QString::fromLatin1(Key), QString()));
    if (Value && *Value >= 0) {
      return Value;
    }
    return std::nullopt;
  };
  Bom.LampPrice = Price(kKeyPriceLamp);
  Bom.SupplyPrice = Price(kKeyPriceSupply);
  Bom.ControllerPrice = Price(kKeyPriceController);
  Bom.WirePrice = Price(kKeyPriceWire);
  return Bom;
}

void WriteBomSettings(TSettingsStore& Ini, const TBomSettings& Bom) {
  Ini.WriteString(Section(), QString::fromLatin1(kKeyControllerPorts),
                  QString::number(Bom.ControllerPorts));
  // An unset price is written as an empty value rather than skipped, so it replaces a price stored
  // earlier; ReadBomSettings then gets the same empty string as for an absent key.
  const auto Price = [&Ini](const char* Key, const std::optional<double>& Value) {
    Ini.WriteString(Section(), QString::fromLatin1(Key), Value ? FormatReal(*Value) : QString());
  };
  Price(kKeyPriceLamp, Bom.LampPrice);
  Price(kKeyPriceSupply, Bom.SupplyPrice);
  Price(kKeyPriceController, Bom.ControllerPrice);
  Price(kKeyPriceWire, Bom.WirePrice);
}

}  // namespace lumidot
