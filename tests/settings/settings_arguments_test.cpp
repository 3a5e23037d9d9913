// The window's arguments: the settings file in both spellings, the quiet
// switch every subcommand takes, and the usage errors.
#include "settings/settings_arguments.h"

#include <gtest/gtest.h>

namespace lumidot {
namespace {

// Runs each argument list through ParseSettingsArguments and checks either the file name it yields
// or part of the refusal's text.
TEST(SettingsArguments, NameTheFileOrRefuseWithTheReason) {
  struct TCase {
    QStringList Arguments;
    QString SettingsFile;
    QString ErrorPart;  // empty: no error
  };
  // A repeated --settings takes the last name, and an empty name after = is refused. After -- even
  // --quiet counts as a plain argument, hence the refusal in the last row.
  const TCase Cases[] = {
      {{}, QString(), QString()},
      {{"--settings", "shop.ini"}, "shop.ini", QString()},
      {{"--settings=/signs/a b.ini", "--quiet"}, "/signs/a b.ini", QString()},
      {{"--settings", "first.ini", "--settings", "last.ini"}, "last.ini", QString()},
      {{"--settings"}, QString(), "settings"},
      {{"--settings="}, QString(), "--settings 缺少文件名"},
      {{"--bogus"}, QString(), "未知选项 --bogus"},
      {{"-x"}, QString(), "未知选项 -x"},
      {{"shop.lmd"}, QString(), "多余的参数 shop.lmd"},
      {{"--settings", "shop.ini", "--", "--quiet"}, "shop.ini", "多余的参数 --quiet"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Arguments.join(QLatin1Char(' ')).toStdString());
    const TSettingsArguments Parsed = ParseSettingsArguments(Case.Arguments);
    if (Case.ErrorPart.isEmpty()) {
      EXPECT_EQ(Parsed.Error, QString());
      EXPECT_EQ(Parsed.SettingsFile, Case.SettingsFile);
    } else {
      // Only a fragment of the message is compared, so its other wording may change. SettingsFile
      // is not compared for a refusal, even where the row gives one.
      EXPECT_TRUE(Parsed.Error.contains(Case.ErrorPart)) << Parsed.Error.toStdString();
    }
  }
}

}  // namespace
}  // namespace lumidot
