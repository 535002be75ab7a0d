// Opening web addresses. See AddressOpener.h.
#include "Engine/Platform/AddressOpener.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Engine/Log.h"

namespace Engine {
namespace {

constexpr size_t LongestAddress = 2048;

std::unique_ptr<IAddressOpener>& Slot() {
    static std::unique_ptr<IAddressOpener> service;
    return service;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool RecordingAddressOpener::Open(const std::string& address) {
    _opened.push_back(address);
    Log::Info("The system browser would open " + address);
    return true;
}

bool IsOpenableAddress(const std::string& address) {
    if (address.empty() || address.size() > LongestAddress) return false;
    // Only the characters an address may hold (RFC 3986: letters, digits, -._~ and
    // :/?#[]@!$&'()*+,;= with %-escapes for the rest): no spaces, quotes, backslashes,
    // backticks, angle brackets or control characters.
    static constexpr std::string_view Allowed = "-._~:/?#[]@!$&'()*+,;=%";
    const bool foreign = std::any_of(address.begin(), address.end(), [](char c) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return !alphanumeric && Allowed.find(c) == std::string_view::npos;
    });
    if (foreign) return false;
    size_t hostStart = 0;
    if (StartsWithNoCase(address, "https://")) hostStart = 8;
    else if (StartsWithNoCase(address, "http://"))
        hostStart = 7;
    else
        return false;
    // A host must follow: not empty and not starting with a path, query or fragment.
    return hostStart < address.size() && address[hostStart] != '/' && address[hostStart] != '?' &&
           address[hostStart] != '#';
}

bool OpenAddress(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        Log::Error("Not opening \"" + address.substr(0, 200) +
                   "\": only an http or https address without spaces is handed to the browser.");
        return false;
    }
    if (!AddressOpener::Current().Open(address)) {
        Log::Error("The system could not open " + address);
        return false;
    }
    return true;
}

namespace AddressOpener {

IAddressOpener& Current() {
    std::unique_ptr<IAddressOpener>& service = Slot();
    if (!service) service = std::make_unique<RecordingAddressOpener>();
    return *service;
}

void Install(std::unique_ptr<IAddressOpener> service) { Slot() = std::move(service); }

} // namespace AddressOpener
} // namespace Engine
