// Reading the --settings option and the window's arguments.
#include "settings/settings_arguments.h"

namespace lumidot {

QCommandLineOption SettingsOption() {
  return QCommandLineOption({QStringLiteral("settings")}, QString(), QStringLiteral("FILE"));
}

QString SettingsOptionError(const QCommandLineParser& Parser) {
  // An option with no value at all already fails in parse(); this catches an empty one, as in
  // "--settings=".
  if (Parser.isSet(QStringLiteral("settings")) &&
      Parser.value(QStringLiteral("settings")).isEmpty())
    return QStringLiteral("选项 --settings 缺少文件名");
  return QString();
}

TSettingsArguments ParseSettingsArguments(const QStringList& Arguments) {
  QCommandLineParser Parser;
  Parser.addOption(SettingsOption());
  Parser.addOption(QCommandLineOption({QStringLiteral("quiet")}));
  TSettingsArguments Result;
  // parse() skips the first entry as the program name, so one is put in front to keep the first
  // real argument.
  if (!Parser.parse(QStringList{QStringLiteral("lumidot")} + Arguments)) {
    const QStringList Unknown = Parser.unknownOptionNames();
    // Unknown names come without dashes, so the length picks the prefix: "x" is shown as "-x",
    // "colour" as "--colour". Without one, the failure is of another kind, such as a missing
    // value.
    if (Unknown.isEmpty())
      Result.Error = Parser.errorText();
    else
      Result.Error = (Unknown.first().size() == 1 ? QStringLiteral("未知选项 -")
                                                  : QStringLiteral("未知选项 --")) +
                     Unknown.first();
    return Result;
  }
  Result.SettingsFile = Parser.value(QStringLiteral("settings"));
  Result.Error = SettingsOptionError(Parser);
  // An error of --settings takes precedence over a stray argument.
  if (Result.Error.isEmpty() && !Parser.positionalArguments().isEmpty())
    Result.Error = QStringLiteral("多余的参数 ") + Parser.positionalArguments().first();
  return Result;
}

}  // namespace lumidot
