// Turns SDL events into the engine's input queue and application state: fingers (a held left
// mouse button arrives as a finger too) become touches, game keys become key events (which
// GameKeys turns into steering), focus and minimising pause the application, the close
// button quits it. F11 switches between the window and the whole screen; F12 saves a JPEG of
// the next frame in Screenshots/ of the persistent data folder. Mouse events are left to the
// debug panel. Call ConfigureDesktopInput before SDL_Init.
#pragma once

#include <string>

union SDL_Event;

namespace App {

class DesktopWindow;

// Sets the SDL hints that make a held mouse button a touch and keep real touches from also
// moving the mouse.
void ConfigureDesktopInput();

// Handles one event; returns true when it was consumed.
bool HandleDesktopEvent(const SDL_Event& event, DesktopWindow& window);

// The file name F12 saves to, from the local time ("Screenshots/slidepaint-20240611-142501.jpg").
std::string ScreenshotFileName();

// Forgets which SDL fingers are down (between runs of the loop).
void ResetDesktopTouches();

} // namespace App
