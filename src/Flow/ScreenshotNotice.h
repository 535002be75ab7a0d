// What the player sees when a screenshot is taken: a brief white flash over the screen, from
// the frame after the capture was asked for (so the picture itself never shows it), and, for a
// few seconds, one line saying what became of the picture once the capture reports it: the
// folder it was saved in (the desktop), or that it was shared or downloaded (a browser, whose
// files the player never sees). Other short news of the panel's buttons (the SHARE button's
// "Link copied") takes the same line, without the flash, and so does the news that a saved
// record could not be read (Vorl::File::TakeNotice). One per game scene, on the panels' canvas.
#pragma once

#include <filesystem>
#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/ScreenCapture.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
} // namespace Engine

class ScreenshotNotice : public Engine::Component {
public:
    Engine::Ref<Engine::Image> flash;
    Engine::Ref<Engine::SceneObject> lineBacking;
    Engine::Ref<Engine::Text> line;
    float flashSeconds = 0.35f; // real seconds
    float lineSeconds = 3.5f;

    // A capture was asked for: the flash when `accepted` (its line follows the capture's
    // report), else at once the line that no picture will be written (nothing is drawn).
    void Announce(bool accepted);
    // Shows `text` on the line for a few seconds, without the flash.
    void ShowLine(const std::string& text);
    // The line for what became of a picture.
    static std::string LineFor(const Engine::CaptureReport& report);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void ShowParts(bool flashShown, bool lineShown);
    // The line for a capture's report.
    void ShowReport(const std::string& text);

    int _listening = 0;    // the subscription to the captures' reports
    bool _pending = false; // asked for this frame; shown from the next
    bool _flashOn = false;
    float _age = -1.0f; // real seconds since shown; negative: nothing shown
};
