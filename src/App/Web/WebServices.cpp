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
        switch (slidepaint_share_link(title.c_str(), link.c_str())) {
        case 1: return "Choose where to send the link";
        case 2: return "Link copied";
        default: return "This browser cannot share or copy: the link is shown above the game";
        }
    }
};

class Screenshots final : public Engine::ScreenCaptureBackend, public WebScreenshots {
public:
    explicit Screenshots(const WebCanvas& canvas) : _canvas(canvas) {}

    bool RequestCapture(const std::filesystem::path& file) override {
        if (!_canvas.IsOpen()) return false;
        _pending.push_back(file);
        return true;
    }

    void WritePending() override {
        for (const std::filesystem::path& file : _pending) {
            std::error_code ignored;
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
            if (!_canvas.Capture(file.string())) {
                Engine::Log::Error("screenshot: could not write " + file.string());
                continue;
            }
            Engine::Log::Info("screenshot " + file.filename().string() + " handed to the share sheet or the downloads");
            slidepaint_share_file(file.string().c_str());
            // The share sheet or the download has its own copy: the picture is no saved data,
            // and the page's file system (and so its storage) does not keep it.
            std::filesystem::remove(file, ignored);
        }
        _pending.clear();
    }

private:
    const WebCanvas& _canvas;
    std::vector<std::filesystem::path> _pending;
};

} // namespace

void InstallWebServices() {
    Engine::Haptics::Install(std::make_unique<WebHaptics>());
    Engine::AddressOpener::Install(std::make_unique<NewTab>());
    Engine::LinkSharer::Install(std::make_unique<PageLinkSharer>());
}

void RemoveWebServices() {
    Engine::Haptics::Install(nullptr);
    Engine::AddressOpener::Install(nullptr);
    Engine::LinkSharer::Install(nullptr);
    Engine::ScreenCapture::SetBackend(nullptr);
}

std::shared_ptr<WebScreenshots> InstallWebScreenshots(const WebCanvas& canvas) {
    auto backend = std::make_shared<Screenshots>(canvas);
    Engine::ScreenCapture::SetBackend(backend);
    return backend;
}

} // namespace App
