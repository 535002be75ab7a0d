// The headless runner: the game without a window, on the virtual clock, driven by commands.
#pragma once

#include "App/Runner/LaunchOptions.h"

namespace App {

// Runs the script (or standard input) and returns the process exit status.
int RunHeadless(const LaunchOptions& options);

} // namespace App
