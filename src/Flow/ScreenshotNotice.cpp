#include "Flow/ScreenshotNotice.h"

#include <algorithm>

#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Vorl/File.h"

std::string ScreenshotNotice::LineFor(const std::filesystem::path& file, bool saved) {
    return saved ? "Screenshot saved to " + file.string() : "No screenshot: nothing is drawn in this run";
}

void ScreenshotNotice::Announce(const std::filesystem::path& file, bool saved) {
    // The log has its own line from the capture (written, or nothing drawn).
    if (line) line->text = LineFor(file, saved);
    _flashOn = saved;
    _pending = true;
}

void ScreenshotNotice::ShowLine(const std::string& text) {
    if (line) line->text = text;
    _flashOn = false;
    _pending = true;
}

std::string ScreenshotNotice::ShownLine() const {
    return line && lineBacking && lineBacking->ActiveSelf() ? line->text : std::string();
}

void ScreenshotNotice::OnCreate() { ShowParts(false, false); }

void ScreenshotNotice::OnUpdate() {
    // News that a saved record could not be read (and was kept aside) takes the line once,
    // when nothing else is on it.
    if (!_pending && _age < 0.0f)
        if (const std::string news = Vorl::File::TakeNotice(); !news.empty()) ShowLine(news);
    if (_pending) {
        // The capture is written from the frame in which it was asked for: show from this one.
        _pending = false;
        _age = 0.0f;
    } else if (_age >= 0.0f) {
        _age += Engine::Time::unscaledDeltaTime;
    }
    if (_age < 0.0f) return;
    const bool flashShown = _flashOn && _age < flashSeconds;
    const bool lineShown = _age < lineSeconds;
    if (flash && flashShown) flash->color.a = 0.85f * (1.0f - _age / flashSeconds);
    ShowParts(flashShown, lineShown);
    if (!lineShown) _age = -1.0f;
}

void ScreenshotNotice::ShowParts(bool flashShown, bool lineShown) {
    if (flash) {
        flash->SetEnabled(flashShown);
        flash->raycastTarget = false; // the notice never takes a tap
    }
    if (lineBacking && lineBacking->ActiveSelf() != lineShown) lineBacking->SetActive(lineShown);
}
