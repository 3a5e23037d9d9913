// The desktop program: the main window and its message loop.
#pragma once

namespace lumidot {

// Starts the window; returns the process exit code.
int RunGui(int argc, char** argv);

}  // namespace lumidot
