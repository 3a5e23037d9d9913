// The settings file named on the command line: the window's own arguments,
// read the way every subcommand reads its --settings.
#pragma once

#include <QString>
#include <QStringList>

namespace lumidot {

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
