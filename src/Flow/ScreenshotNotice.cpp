#include "Flow/ScreenshotNotice.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Vorl/File.h"

namespace {

// The folder as the player finds it: absolute, links resolved, the home folder as "~".
std::string FolderName(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
    folder = (error ? std::filesystem::absolute(file, error) : folder).parent_path();
    std::string text = folder.string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        const std::string prefix = std::filesystem::path(home).lexically_normal().string();
        if (text == prefix) return "~";
        if (text.starts_with(prefix) && text[prefix.size()] == '/') return "~" + text.substr(prefix.size());
    }
    return text;
}

} // namespace

std::string ScreenshotNotice::LineFor(const Engine::CaptureReport& report) {
    switch (report.outcome) {
    case Engine::CaptureOutcome::Saved: return "Screenshot saved in " + FolderName(report.file);
    case Engine::CaptureOutcome::Shared: return "Screenshot shared";
    case Engine::CaptureOutcome::NotShared: return "Screenshot not shared";
    case Engine::CaptureOutcome::Downloaded: return "Screenshot downloaded";
    case Engine::CaptureOutcome::Failed: break;
    }
    return "The screenshot could not be saved";
}

void ScreenshotNotice::Announce(bool accepted) {
    // The log has its own line from the capture (written, or nothing drawn).
    _flashOn = accepted;
    if (!accepted && line) line->text = "No screenshot: nothing is drawn in this run";
    // Without a line yet, the flash shows alone.
    else if (line)
        line->text.clear();
    _pending = true;
}

void ScreenshotNotice::OnEnable() {
    Engine::Ref<ScreenshotNotice> self(this);
    _listening = Engine::ScreenCapture::Reported().Subscribe([self](const Engine::CaptureReport& report) {
        if (self) self->ShowReport(LineFor(report));
    });
}

void ScreenshotNotice::OnDisable() {
    Engine::ScreenCapture::Reported().Unsubscribe(_listening);
    _listening = 0;
}

void ScreenshotNotice::ShowLine(const std::string& text) {
    if (line) line->text = text;
    _flashOn = false;
    _pending = true;
}

void ScreenshotNotice::ShowReport(const std::string& text) {
    if (line) line->text = text;
    // A flash still to come or under way goes on, and the line shows beside it; otherwise the
    // line shows alone from the next frame.
    const bool flashing = _flashOn && (_pending || (_age >= 0.0f && _age < flashSeconds));
    if (flashing) return;
    _flashOn = false;
    _pending = true;
}

void ScreenshotNotice::OnCreate() { ShowParts(false, false); }

void ScreenshotNotice::OnUpdate() {
    // News that a saved record could not be read (and was kept aside) takes the line once,
    // when nothing else is on it.
    if (!_pending && _age < 0.0f && Vorl::File::HasNotice())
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
    const bool lineShown = _age < lineSeconds && line && !line->text.empty();
    if (flash && flashShown) flash->color.a = 0.85f * (1.0f - _age / flashSeconds);
    ShowParts(flashShown, lineShown);
    if (!lineShown && !flashShown) _age = -1.0f;
}

void ScreenshotNotice::ShowParts(bool flashShown, bool lineShown) {
    if (flash) {
        flash->SetEnabled(flashShown);
        flash->raycastTarget = false; // the notice never takes a tap
    }
    if (lineBacking && lineBacking->ActiveSelf() != lineShown) lineBacking->SetActive(lineShown);
}
