// See SystemBrowser.h.
#include "App/Desktop/SystemBrowser.h"

#include <SDL.h>

#include <memory>

#include "Engine/Log.h"
#include "Engine/Platform/AddressOpener.h"

namespace App {
namespace {

class SystemBrowser final : public Engine::IAddressOpener {
public:
    bool Open(const std::string& address) override {
        // SDL_OpenURL returns 0 on success and a negative value on failure. Success means only
        // that the request was handed over; the page itself may still fail to load.
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        Engine::Log::Error(std::string("The browser could not be started: ") + SDL_GetError());
        return false;
    }
};

} // namespace

void InstallSystemBrowser() { Engine::AddressOpener::Install(std::make_unique<SystemBrowser>()); }

} // namespace App
