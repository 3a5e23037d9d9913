// The settings file named on the command line: the --settings option every
// subcommand and the window take, and the window's own arguments.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace lumidot {

// "--settings FILE" (or "--settings=FILE") for a QCommandLineParser.
QCommandLineOption SettingsOption();

// After Parser, given SettingsOption(), parsed the arguments: the usage
// error of --settings (an empty file name), or an empty string. The file is
// Parser.value("settings"), empty without --settings.
QString SettingsOptionError(const QCommandLineParser& Parser);

// What the window's arguments said.
struct TSettingsArguments {
  QString SettingsFile;  // empty without --settings
  QString Error;         // the usage error; empty when the arguments are good
};

// Reads the arguments after the program name, Qt's own options already taken
// out: "--settings FILE" or "--settings=FILE", and "--quiet", which every
// subcommand takes and the window has no use for. An unknown option, a
// missing file name or any other argument is a usage error.
TSettingsArguments ParseSettingsArguments(const QStringList& Arguments);

}  // namespace lumidot
