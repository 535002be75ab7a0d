// What the player sees when a screenshot is saved: a brief white flash over the screen and, for
// a few seconds, one line of text naming the file. Both start the frame after the capture was
// asked for, so the picture itself never shows them. Other short news of the panel's buttons
// (the SHARE button's "Link copied") takes the same line, without the flash, and so does the
// news that a saved record could not be read (Vorl::File::TakeNotice). One per game scene, on
// the panels' canvas.
#pragma once

#include <filesystem>
#include <string>

#include "Engine/Component.h"
#include "Engine/Ref.h"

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

    // Shows the flash and the line for a capture into `file`; `saved` false says that no
    // picture will be written (nothing is drawn).
    void Announce(const std::filesystem::path& file, bool saved);
    // Shows `text` on the line for a few seconds, without the flash.
    void ShowLine(const std::string& text);
    // The text on the line while it shows; empty otherwise.
    std::string ShownLine() const;
    // The line shown for a capture.
    static std::string LineFor(const std::filesystem::path& file, bool saved);

    void OnCreate() override;
    void OnUpdate() override;

private:
    void ShowParts(bool flashShown, bool lineShown);

    bool _pending = false; // asked for this frame; shown from the next
    bool _flashOn = false;
    float _age = -1.0f; // real seconds since shown; negative: nothing shown
};
