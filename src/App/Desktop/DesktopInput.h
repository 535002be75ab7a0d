// Turns SDL events into the engine's input queue and application state: fingers (a held left
// mouse button arrives as a finger too) become touches, game keys become key events and the
// arrow keys and WASD also swipe, focus and minimising pause the application, the close button
// quits it. Mouse events are left to the debug panel. Call ConfigureDesktopInput before
// SDL_Init, and BeginDesktopInputFrame once per pass of the loop, before the frame.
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

// Plays the next step of a key swipe (a stroke takes three frames).
void BeginDesktopInputFrame(const DesktopWindow& window);

// Forgets which SDL fingers are down and the key swipes still to play.
void ResetDesktopTouches();

} // namespace App
