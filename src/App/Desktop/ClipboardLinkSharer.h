// The window's way of sharing a board's link: the link goes on the system clipboard (SDL), and
// the note says so; the player pastes it where they like. Install before the first scene loads.
#pragma once

namespace App {

void InstallClipboardLinkSharer();

} // namespace App
