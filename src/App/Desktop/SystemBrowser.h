// The desktop's way of opening a web address: SDL asks the system to open its browser on the
// page (on Linux by starting xdg-open directly, with the address as its one argument; no
// shell sees it). Engine::OpenAddress has already checked that the address is a plain http or
// https one. Install before the first scene loads.
#pragma once

namespace App {

void InstallSystemBrowser();

} // namespace App
