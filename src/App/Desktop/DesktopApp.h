// The desktop game: SDL2 window with an OpenGL context, running the frame loop on the real
// clock (DesktopApp.cpp); the window itself is DesktopWindow, its events DesktopInput.
#pragma once

#include "App/Runner/LaunchOptions.h"

namespace App {

// Opens the window and runs until it is closed, or runs --script in it; returns the process
// exit status (0, or the runner's status for a script). With no display it prints one line
// saying so and returns 1.
int RunDesktop(const LaunchOptions& options);

} // namespace App
