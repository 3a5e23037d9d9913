// The bill of materials' settings in the settings file: first use without
// prices, what is written, and hand-written values that are no use.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/settings_store.h"
#include "settings/shop_settings.h"

namespace lumidot {
namespace {

TEST(BomSettings, FirstUseHasNoPricesAndBadValuesFallBack) {
  QTemporaryDir Dir;
  TSettingsStore Ini(Dir.filePath(QStringLiteral("System.ini")));
  const TBomSettings First = ReadBomSettings(Ini);
  EXPECT_EQ(First.ControllerPorts, 8);
  EXPECT_FALSE(First.LampPrice || First.SupplyPrice || First.ControllerPrice || First.WirePrice);

  TBomSettings Priced;
  Priced.ControllerPorts = 16;
  Priced.LampPrice = 0.35;
  Priced.WirePrice = 2;
  WriteBomSettings(Ini, Priced);
  const TBomSettings Read = ReadBomSettings(Ini);
  EXPECT_EQ(Read.ControllerPorts, 16);
  EXPECT_EQ(Read.LampPrice, 0.35);
  EXPECT_EQ(Read.WirePrice, 2);
  EXPECT_FALSE(Read.SupplyPrice);  // written empty
  EXPECT_FALSE(Read.ControllerPrice);

  const struct {
    const char* Ports;
    const char* Price;
  } Bad[] = {{"0", "-1"}, {"-3", "x"}, {"x", ""}, {"1e12", "nan"}, {"", "1,2,3"}};
  for (const auto& Case : Bad) {
    SCOPED_TRACE(Case.Ports);
    Ini.WriteString(kSystemSection, kKeyControllerPorts, Case.Ports);
    Ini.WriteString(kSystemSection, kKeyPriceLamp, Case.Price);
    const TBomSettings Fallen = ReadBomSettings(Ini);
    EXPECT_EQ(Fallen.ControllerPorts, 8);
    EXPECT_FALSE(Fallen.LampPrice);
  }
}

}  // namespace
}  // namespace lumidot
