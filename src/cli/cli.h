// The command line: lumidot SUBCOMMAND [OPTIONS].
#pragma once

namespace lumidot {

// Runs a subcommand; returns the process exit code (0 done, 1 failed,
// 2 usage error).
int RunCli(int argc, char** argv);

}  // namespace lumidot
