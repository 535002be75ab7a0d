// The page's platform services for the engine: vibration (navigator.vibrate), opening a web
// address (a new tab), sharing a board's link (the share sheet, else the clipboard), and the
// game's screenshots, which are written from the drawn frame and
// then handed to the page's share sheet with the picture, or downloaded where the browser
// has no share call (WebLibrary.js).
#pragma once

#include <memory>

namespace App {

class WebCanvas;

class WebScreenshots;

// Installs haptics, the address opener and the link sharer.
void InstallWebServices();
void RemoveWebServices();

// Installs the capture backend for the game's screenshots; WritePending() after each frame.
std::shared_ptr<WebScreenshots> InstallWebScreenshots(const WebCanvas& canvas);

class WebScreenshots {
public:
    virtual ~WebScreenshots() = default;
    virtual void WritePending() = 0;
};

} // namespace App
