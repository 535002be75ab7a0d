// The page functions the browser layer calls; their JavaScript is WebLibrary.js, linked in
// with --js-library.
#pragma once

extern "C" {
// Buzzes for the given milliseconds where the browser can; nothing otherwise.
void slidepaint_vibrate(int milliseconds);
// Opens the address in a new tab; 0 when the browser blocked it.
int slidepaint_open_address(const char* address);
// Offers the file (in the page's file system) to the share sheet, or downloads it, removes it,
// and reports what happened through slidepaint_screenshot_handed_over (WebMain.cpp).
void slidepaint_share_file(const char* path);
// Hands the page address of a board's link ("...#level=" + text) to the share sheet (returns 1)
// or the clipboard (2); 0 when the browser has neither (the page shows the address instead).
int slidepaint_share_link(const char* title, const char* text);
// Shows a line to the player over the game (bad news only: no WebGL 2, storage refused).
void slidepaint_show_message(const char* text);
// Asks the player for a text with the browser's prompt, `text` filled in; a new string to free,
// or null when cancelled.
char* slidepaint_prompt_text(const char* title, const char* text);
// Tells the page that the first frame has run, and whether it was drawn (its load figure and
// its tests; without WebGL 2 the game runs undrawn).
void slidepaint_first_frame(int drawn);
}
