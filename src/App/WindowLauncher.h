// The window's program, started by the headless one: `slidepaint` without --headless becomes
// `slidepaint-window` (same process, arguments, descriptors and environment), so the window,
// GL and audio libraries are loaded only by a run that opens a window.
#pragma once

namespace App {

// Replaces this process with the program `name` from this executable's folder, given this
// process's arguments. Returns (status 1, with one line saying why) only when that fails.
int OpenWindowProgram(const char* name, char** argv);

} // namespace App
