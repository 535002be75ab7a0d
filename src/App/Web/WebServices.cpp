/*
 * Connects the engine's vibration, address, link-sharing and screenshot interfaces to the page's
 * JavaScript functions. The first three forward each call at once. Screenshots take two steps: a
 * request is only queued, and the frame loop later writes the queue out from the picture just
 * drawn and passes each file to the page.
 */
#include "App/Web/WebServices.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "App/Web/WebCanvas.h"
#include "App/Web/WebLibrary.h"
#include "Engine/Log.h"
#include "Engine/Platform/AddressOpener.h"
#include "Engine/Platform/Haptics.h"
#include "Engine/Platform/LinkSharer.h"
#include "Engine/Rendering/ScreenCapture.h"

namespace App {
namespace {

// How long each pattern buzzes, in milliseconds: a short tap, and a phone's plain default.
constexpr int LightImpactMilliseconds = 15;
constexpr int DefaultVibrationMilliseconds = 400;

class WebHaptics final : public Engine::IHaptics {
public:
    void Initialize() override { _ready = true; }
    void Release() override { _ready = false; }
    void Play(Engine::HapticPattern pattern) override {
        // Patterns are ignored outside the span between Initialize and Release.
        if (!_ready) return;
        slidepaint_vibrate(pattern == Engine::HapticPattern::LightImpact ? LightImpactMilliseconds
                                                                         : DefaultVibrationMilliseconds);
    }

private:
    bool _ready = false;
};

class NewTab final : public Engine::IAddressOpener {
public:
    bool Open(const std::string& address) override { return slidepaint_open_address(address.c_str()) != 0; }
};

class PageLinkSharer final : public Engine::ILinkSharer {
public:
    std::string Share(const std::string& title, const std::string& link) override {
        // The page's result code picks the text returned: 1 for the share sheet, 2 for the
        // clipboard, anything else for neither.
        switch (slidepaint_share_link(title.c_str(), link.c_str())) {
        case 1: return "Choose where to send the link";
        case 2: return "Link copied";
        default: return "This browser cannot share or copy: the link is shown above the game";
        }
    }
};

// The player never sees the page's files: a picture is written to a scratch folder (never to
// the saved data, which the page keeps in IndexedDB), handed to the share sheet or downloaded,
// and removed; the page then reports what became of it (slidepaint_screenshot_handed_over).
constexpr const char* ScratchFolder = "/tmp/screenshots";

class Screenshots final : public Engine::ScreenCaptureBackend, public WebScreenshots {
public:
    explicit Screenshots(const WebCanvas& canvas) : _canvas(canvas) {}

    // Refuses when there is no WebGL context to read from. Only the file name of the request is
    // kept: "/data/shots/a.png" is queued as "/tmp/screenshots/a.png".
    bool RequestCapture(const std::filesystem::path& file) override {
        if (!_canvas.IsOpen()) return false;
        _pending.push_back(std::filesystem::path(ScratchFolder) / file.filename());
        return true;
    }

    // Must run after the frame is drawn and before control returns to the browser, because the
    // context does not preserve its drawing buffer. Requests queued together all get the same
    // picture.
    void WritePending() override {
        for (const std::filesystem::path& file : _pending) {
            // The error code overload keeps a folder failure from throwing; an existing folder is
            // not an error.
            std::error_code ignored;
            std::filesystem::create_directories(file.parent_path(), ignored);
            if (!_canvas.Capture(file.string())) {
                Engine::Log::Error("screenshot: could not draw " + file.filename().string());
                // Failure is reported here because the page never receives this file and so cannot
                // report on it.
                Engine::ScreenCapture::Report({file, Engine::CaptureOutcome::Failed});
                continue;
            }
            Engine::Log::Info("screenshot " + file.filename().string() + " taken; the page hands it over");
            slidepaint_share_file(file.string().c_str());
        }
        // Each request is tried once; a failed one is not kept for the next frame.
        _pending.clear();
    }

private:
    // Held by reference, so the canvas must outlive this object.
    const WebCanvas& _canvas;
    std::vector<std::filesystem::path> _pending;
};

} // namespace

void InstallWebServices() {
    Engine::Haptics::Install(std::make_unique<WebHaptics>());
    Engine::AddressOpener::Install(std::make_unique<NewTab>());
    Engine::LinkSharer::Install(std::make_unique<PageLinkSharer>());
}

// Also clears the screenshot backend, which InstallWebScreenshots sets separately.
void RemoveWebServices() {
    Engine::Haptics::Install(nullptr);
    Engine::AddressOpener::Install(nullptr);
    Engine::LinkSharer::Install(nullptr);
    Engine::ScreenCapture::SetBackend(nullptr);
}

// One object serves both sides: the engine sends it requests, and the caller keeps the returned
// pointer to call WritePending after each frame.
std::shared_ptr<WebScreenshots> InstallWebScreenshots(const WebCanvas& canvas) {
    auto backend = std::make_shared<Screenshots>(canvas);
    Engine::ScreenCapture::SetBackend(backend);
    return backend;
}

} // namespace App
