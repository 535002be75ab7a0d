// Screen capture to an image file. The next drawn frame is written to the file (PNG, or JPEG
// when the name ends in .jpg/.jpeg); a relative name is placed in the persistent data folder.
// The capture itself belongs to the backend that draws: the desktop backend installs one; the
// headless default draws no frame, says so in the log and writes nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class ScreenCaptureBackend {
public:
    virtual ~ScreenCaptureBackend() = default;
    // Queues a capture of the next drawn frame into `file`; false when no frame will be drawn.
    virtual bool RequestCapture(const std::filesystem::path& file) = 0;
};

class ScreenCapture {
public:
    // Asks for a capture of the next frame; true when a backend accepted it (the file exists
    // once that frame has been drawn), false when nothing will be written.
    static bool CaptureScreenshot(const std::string& fileName);
    // Where a file name given to CaptureScreenshot ends up.
    static std::filesystem::path ResolvePath(const std::string& fileName);

    // Installs the drawing backend's capture; nullptr restores the headless one.
    static void SetBackend(std::shared_ptr<ScreenCaptureBackend> backend);
};

} // namespace Engine
