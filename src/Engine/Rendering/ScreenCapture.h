// Screen capture to an image file. The next drawn frame is written to the file (PNG, or JPEG
// when the name ends in .jpg/.jpeg); a relative name is placed in the persistent data folder.
// The capture itself belongs to the backend that draws: the desktop backend installs one; the
// headless default draws no frame, says so in the log and writes nothing. Once a backend knows
// what became of a picture (written to its file; in a browser, shared or downloaded) it reports
// it, on the main thread, to whoever listens (the screenshot notice tells the player).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Event.h"

namespace Engine {

enum class CaptureOutcome {
    Saved,      // written to its file, which stays there
    Shared,     // handed to the system's share sheet, and sent
    NotShared,  // handed to the share sheet, which was closed without sending
    Downloaded, // handed to the browser as a download
    Failed,     // not written
};

struct CaptureReport {
    std::filesystem::path file; // where it was written, or was to be
    CaptureOutcome outcome = CaptureOutcome::Saved;
};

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

    // Called by a backend when it knows what became of a picture; raises Reported().
    static void Report(const CaptureReport& report);
    static Event<const CaptureReport&>& Reported();
};

} // namespace Engine
