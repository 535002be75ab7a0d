#include "App/Web/WebServices.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "App/Web/WebCanvas.h"
#include "App/Web/WebLibrary.h"
#include "Engine/Log.h"
#include "Engine/Platform/AddressOpener.h"
#include "Engine/Platform/Haptics.h"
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
            Engine::Log::Info("screenshot saved to " + file.string());
            slidepaint_share_file(file.string().c_str());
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
}

void RemoveWebServices() {
    Engine::Haptics::Install(nullptr);
    Engine::AddressOpener::Install(nullptr);
    Engine::ScreenCapture::SetBackend(nullptr);
}

std::shared_ptr<WebScreenshots> InstallWebScreenshots(const WebCanvas& canvas) {
    auto backend = std::make_shared<Screenshots>(canvas);
    Engine::ScreenCapture::SetBackend(backend);
    return backend;
}

} // namespace App
