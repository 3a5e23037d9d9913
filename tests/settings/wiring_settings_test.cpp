// The wiring settings in the settings file: first-use values, what is
// written, and hand-written values that are no use falling back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/settings_store.h"
#include "settings/shop_settings.h"

namespace lumidot {
namespace {

// Takes one settings file through first use, a round trip with a look at the raw text, and then
// bad values written by hand.
TEST(WiringSettings, FirstUseWrittenAndReadBackAndBadValuesFallBack) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("System.ini"));
  TSettingsStore Ini(Path);
  const TWiringSettings First = ReadWiringSettings(Ini);
  EXPECT_EQ(First.Start, TWireStart::TopLeft);
  EXPECT_EQ(First.PortLamps, 1024);
  EXPECT_EQ(First.InjectEvery, 100);

  // 0 is a proper value for InjectEvery and must come back as 0, not as the first-use 100.
  WriteWiringSettings(Ini, {TWireStart::BottomLeft, 170, 0});
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QByteArray Text = File.readAll();
  EXPECT_TRUE(Text.contains("WireStart=bl")) << Text.toStdString();
  EXPECT_TRUE(Text.contains("PortLamps=170")) << Text.toStdString();
  EXPECT_TRUE(Text.contains("InjectEvery=0")) << Text.toStdString();
  const TWiringSettings Read = ReadWiringSettings(Ini);
  EXPECT_EQ(Read.Start, TWireStart::BottomLeft);
  EXPECT_EQ(Read.PortLamps, 170);
  EXPECT_EQ(Read.InjectEvery, 0);

  // PortLamps refuses 0, unlike InjectEvery, which refuses -1 and the fraction. 99999999999 is
  // beyond an int.
  const struct {
    const char* Start;
    const char* Port;
    const char* Inject;
  } Bad[] = {{"middle", "0", "-1"}, {"left", "x", "1.5"}, {"", "99999999999", ""}};
  // Each row overwrites all three keys, and the values written before differ from the first-use
  // ones, so a stale 170 or 0 would show up.
  for (const auto& Case : Bad) {
    SCOPED_TRACE(Case.Port);
    Ini.WriteString(kSystemSection, kKeyWireStart, Case.Start);
    Ini.WriteString(kSystemSection, kKeyPortLamps, Case.Port);
    Ini.WriteString(kSystemSection, kKeyInjectEvery, Case.Inject);
    const TWiringSettings Fallen = ReadWiringSettings(Ini);
    EXPECT_EQ(Fallen.Start, TWireStart::TopLeft);
    EXPECT_EQ(Fallen.PortLamps, 1024);
    EXPECT_EQ(Fallen.InjectEvery, 100);
  }
}

}  // namespace
}  // namespace lumidot
