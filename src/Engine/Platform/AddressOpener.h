// Opening a web address in the device's browser: the policy page of the start scene. The
// installed service does the opening; Engine::OpenAddress checks the address first, so only a
// plain http or https address ever reaches a service, and no service hands it to a shell.
// Headless runs and tests use a recording service; the desktop window installs one that asks
// the system to open its browser. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class IAddressOpener {
public:
    virtual ~IAddressOpener() = default;
    // Asks the system to show the page; true when the request was handed over (the page may
    // still fail to load). Receives only addresses that passed IsOpenableAddress.
    virtual bool Open(const std::string& address) = 0;
};

// The service of headless runs and tests: opens nothing, remembers every address and says so
// in the log.
class RecordingAddressOpener final : public IAddressOpener {
public:
    bool Open(const std::string& address) override;
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

// An address worth handing to a browser: "http://" or "https://" (any letter case) followed by
// a host, made only of the characters an address may hold (no spaces, quotes, backslashes,
// backticks or control characters; others %-escaped), at most 2048 characters.
bool IsOpenableAddress(const std::string& address);

// Checks the address and hands it to the installed service. A refused address is logged with
// the reason and nothing is opened. True when the service took it.
bool OpenAddress(const std::string& address);

namespace AddressOpener {

// The installed service; a RecordingAddressOpener until something else is installed.
IAddressOpener& Current();
// Replaces the service (nullptr: back to a fresh RecordingAddressOpener).
void Install(std::unique_ptr<IAddressOpener> service);

} // namespace AddressOpener
} // namespace Engine
