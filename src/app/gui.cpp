#include "app/gui.h"

#include <cstdio>

namespace lumidot {

int RunGui(int /*argc*/, char** /*argv*/) {
  std::fputs("lumidot: the window is not built yet\n", stderr);
  return 1;
}

}  // namespace lumidot
