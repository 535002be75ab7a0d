// The desktop window: SDL2 with an OpenGL context, running the frame loop on the real clock.
#pragma once

#include "App/Runner/LaunchOptions.h"

namespace App {

// Opens the window and runs until it is closed; returns the process exit status. With no
// display it prints one line saying so and returns 1.
int RunDesktop(const LaunchOptions& options);

} // namespace App
