// The video ad network as the game's platform sees it: placements, each either ready to show
// a video or not, a default placement, and a result for the placements shown with a callback.
// The toolkit's adapter (Vorl::ReelAds) only asks whether a placement is ready and shows it;
// the network starts itself. Results are delivered on the main thread from the ad services'
// frame step, never inside Show.
#pragma once

#include <functional>
#include <string>

namespace Engine::Ads {

enum class ShowResult { Failed, Skipped, Finished };

// "Failed" / "Skipped" / "Finished".
const char* ToString(ShowResult result);

class IVideoNetwork {
public:
    virtual ~IVideoNetwork() = default;

    virtual bool IsReady(const std::string& placementId) const = 0;
    // Shows the default placement, without a result.
    virtual void Show() = 0;
    // Shows a placement; `onResult` (may be empty) hears how it ended. A placement that is not
    // ready ends at once with Failed.
    virtual void Show(const std::string& placementId, std::function<void(ShowResult)> onResult) = 0;
};

} // namespace Engine::Ads
