/*
 * Passes screenshot requests to the installed backend and outcome reports to listeners. The result
 * of CaptureScreenshot says only whether the request was accepted; what became of the picture
 * arrives separately through Report, which raises Reported.
 */
#include "Engine/Rendering/ScreenCapture.h"

#include "Engine/Log.h"
#include "Engine/Paths.h"

namespace Engine {
namespace {

// Headless runs draw nothing, so there is no frame to capture.
class HeadlessCapture final : public ScreenCaptureBackend {
public:
    bool RequestCapture(const std::filesystem::path& file) override {
        Log::Info("[ScreenCapture] no frame is drawn in headless mode; " + file.string() + " is not written");
        return false;
    }
};

// Built on first use, so it does not depend on the order in which other statics are initialised.
// It is never null, because SetBackend turns a null into the headless backend; CaptureScreenshot
// relies on that.
std::shared_ptr<ScreenCaptureBackend>& Backend() {
    static std::shared_ptr<ScreenCaptureBackend> backend = std::make_shared<HeadlessCapture>();
    return backend;
}

} // namespace

std::filesystem::path ScreenCapture::ResolvePath(const std::string& fileName) {
    const std::filesystem::path path(fileName);
    return path.is_absolute() ? path : Paths::PersistentDataPath() / path;
}

bool ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    if (fileName.empty()) {
        Log::Error("[ScreenCapture] a screenshot needs a file name");
        return false;
    }
    return Backend()->RequestCapture(ResolvePath(fileName));
}

Event<const CaptureReport&>& ScreenCapture::Reported() {
    static Event<const CaptureReport&> reported;
    return reported;
}

void ScreenCapture::Report(const CaptureReport& report) { Reported().Invoke(report); }

void ScreenCapture::SetBackend(std::shared_ptr<ScreenCaptureBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_shared<HeadlessCapture>();
}

} // namespace Engine
