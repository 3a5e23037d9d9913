// Lumidot's entry point: the window without a subcommand, the command line
// with one (or with --version or --help).
#include <csignal>
#include <cstring>

#include "cli/cli.h"
#include "window/gui.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with its error, so the save
  // says why and cleans up, instead of the process being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  const char* first = argc > 1 ? argv[1] : "";
  const bool subcommand = argc > 1 && first[0] != '-';
  const bool commandLineOption = std::strcmp(first, "--version") == 0 ||
                                 std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0;
  if (subcommand || commandLineOption)
    return lumidot::RunCli(argc, argv);
  return lumidot::RunGui(argc, argv);
}
