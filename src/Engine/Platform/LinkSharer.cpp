// Handing links to the device. See LinkSharer.h.
#include "Engine/Platform/LinkSharer.h"

#include "Engine/Log.h"

namespace Engine {
namespace {

// The local static is built at first use, so no start-up order matters.
std::unique_ptr<ILinkSharer>& Slot() {
    static std::unique_ptr<ILinkSharer> service;
    return service;
}

} // namespace

std::string RecordingLinkSharer::Share(const std::string& title, const std::string& link) {
    _shared.push_back(link);
    Log::Info("The link would be shared (" + title + "): " + link);
    return "Link ready: this run has no clipboard";
}

namespace LinkSharer {

ILinkSharer& Current() {
    std::unique_ptr<ILinkSharer>& service = Slot();
    // Filling the slot here lets Install(nullptr) work: the next call makes a new recorder with an
    // empty list.
    if (!service) service = std::make_unique<RecordingLinkSharer>();
    return *service;
}

// Destroys the previous service, so references from Current() end here.
void Install(std::unique_ptr<ILinkSharer> service) { Slot() = std::move(service); }

} // namespace LinkSharer
} // namespace Engine
