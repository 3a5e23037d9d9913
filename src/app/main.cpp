// Lumidot's entry point: the window without a subcommand, the command line
// with one.
#include <cstring>

#include "app/cli.h"
#include "app/gui.h"

int main(int argc, char** argv) {
  const bool subcommand = argc > 1 && argv[1][0] != '-';
  const bool version = argc > 1 && std::strcmp(argv[1], "--version") == 0;
  if (subcommand || version) return lumidot::RunCli(argc, argv);
  return lumidot::RunGui(argc, argv);
}
