// The desktop program: the main window and its message loop.
#pragma once

namespace lumidot {

// Starts the window; returns the process exit code.
int RunGui(int argc, char** argv);

// Loads Qt's Simplified Chinese translations (the qt6-translations-l10n
// package) into the running application; false when they are not
// installed, and Qt's texts stay English.
bool InstallQtTranslations();

}  // namespace lumidot
