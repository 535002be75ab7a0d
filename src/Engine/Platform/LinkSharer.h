// Handing a board's link to the player's device, for the SHARE buttons: the share sheet in the
// browser (or the clipboard, with a note, where the browser has no share sheet), the clipboard
// in the window. Headless runs and tests use a recording service that keeps every link and
// says so in the log. The service answers with the note the game shows ("Link copied to the
// clipboard"). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class ILinkSharer {
public:
    virtual ~ILinkSharer() = default;
    // Hands `link` (the board's link text, or a page address ending in "#level=" and the text)
    // over under `title`; returns the note to show the player.
    virtual std::string Share(const std::string& title, const std::string& link) = 0;
};

class RecordingLinkSharer final : public ILinkSharer {
public:
    std::string Share(const std::string& title, const std::string& link) override;
    const std::vector<std::string>& Shared() const { return _shared; }

private:
    std::vector<std::string> _shared;
};

namespace LinkSharer {
// The installed service; a RecordingLinkSharer until something else is installed.
ILinkSharer& Current();
// Replaces the service (nullptr: back to a fresh RecordingLinkSharer).
void Install(std::unique_ptr<ILinkSharer> service);
} // namespace LinkSharer
} // namespace Engine
