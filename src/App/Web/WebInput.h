// The page's input as the engine's: fingers on the canvas become touches (the first finger
// down is touch 0, as phones number them), a held mouse button becomes a touch too, as on the
// desktop, keys map as the desktop's do (arrows and WASD steer through GameKeys), and the
// page hidden or shown is the application pausing or resuming. Touches and keys the game takes
// are kept from the browser, so the page never scrolls, zooms or selects text under a swipe.
#pragma once

namespace App {

class WebCanvas;

void InstallWebInput(const WebCanvas& canvas);
// A text field that has just taken the focus gets its text from the browser's prompt (a canvas
// brings up no keyboard on a phone), and its edit ends. Called after each frame.
void AskForFocusedText();
// Whether the page itself is hidden (or going away). Only that stops the frames: a pause the
// game is told of for other reasons (a full-screen advertisement in front) keeps them running,
// as a phone's game keeps drawing under its ad.
bool PageHidden();
void SetPageHidden(bool hidden);

} // namespace App
