// See ClipboardLinkSharer.h.
#include "App/Desktop/ClipboardLinkSharer.h"

#include <SDL.h>

#include <memory>

#include "Engine/Log.h"
#include "Engine/Platform/LinkSharer.h"

namespace App {
namespace {

// Success and failure both come back as a sentence to show; the title is ignored.
class ClipboardLinkSharer final : public Engine::ILinkSharer {
public:
    std::string Share(const std::string& /*title*/, const std::string& link) override {
        // SDL returns 0 on success; without an initialised video subsystem this call fails.
        if (SDL_SetClipboardText(link.c_str()) == 0) {
            Engine::Log::Info("Level link copied to the clipboard: " + link);
            return "Link copied to the clipboard";
        }
        // Copied at once, since a later SDL call may overwrite the error buffer.
        const std::string why = SDL_GetError();
        Engine::Log::Error("The level link could not be copied to the clipboard: " + why);
        return "The link could not be copied: " + why;
    }
};

} // namespace

void InstallClipboardLinkSharer() { Engine::LinkSharer::Install(std::make_unique<ClipboardLinkSharer>()); }

} // namespace App
