// Reading the window's arguments.
#include "settings/settings_arguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace lumidot {

TSettingsArguments ParseSettingsArguments(const QStringList& Arguments) {
  QCommandLineParser Parser;
  Parser.addOption(
      QCommandLineOption({QStringLiteral("settings")}, QString(), QStringLiteral("FILE")));
  Parser.addOption(QCommandLineOption({QStringLiteral("quiet")}));
  TSettingsArguments Result;
  if (!Parser.parse(QStringList{QStringLiteral("lumidot")} + Arguments)) {
    const QStringList Unknown = Parser.unknownOptionNames();
    if (Unknown.isEmpty())
      Result.Error = Parser.errorText();
    else
      Result.Error = (Unknown.first().size() == 1 ? QStringLiteral("未知选项 -")
                                                  : QStringLiteral("未知选项 --")) +
                     Unknown.first();
    return Result;
  }
  Result.SettingsFile = Parser.value(QStringLiteral("settings"));
  if (Parser.isSet(QStringLiteral("settings")) && Result.SettingsFile.isEmpty())
    Result.Error = QStringLiteral("选项 --settings 缺少文件名");
  else if (!Parser.positionalArguments().isEmpty())
    Result.Error = QStringLiteral("多余的参数 ") + Parser.positionalArguments().first();
  return Result;
}

}  // namespace lumidot
