// The command line: lumidot SUBCOMMAND [OPTIONS].
#pragma once

#include <QString>
#include <QStringList>

namespace lumidot {

// The window's arguments after the program name, Qt's own options already
// taken out: the options every subcommand takes, read the way the
// subcommands read them. Sets SettingsFile (empty without --settings) and
// returns true; on a usage error prints it and the usage on stderr and
// returns false (the program then exits with 2).
bool ParseWindowArguments(const QStringList& Arguments, QString& SettingsFile);

// Runs a subcommand; returns the process exit code (0 done, 1 failed,
// 2 usage error).
int RunCli(int argc, char** argv);

}  // namespace lumidot
