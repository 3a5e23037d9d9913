#include "app/cli.h"

#include <cstdio>

namespace lumidot {

int RunCli(int /*argc*/, char** /*argv*/) {
  std::fputs("lumidot: the command line is not built yet\n", stderr);
  return 2;
}

}  // namespace lumidot
