// The placeholder networks of a build without an ad network: objects can be made and called,
// but nothing ever loads, no placement is ever ready and nothing shows. With placeholder
// logging on (AdServices.h) the display client writes "Dummy " and the operation's name for
// each operation called on it ("Dummy CreateBanner", "Dummy LoadInterstitial", ...).
#pragma once

#include <memory>

#include "Engine/Ads/AdServices.h"

namespace Engine::Ads {

class PlaceholderAds final : public AdNetworks {
public:
    PlaceholderAds();
    ~PlaceholderAds() override;
    IDisplayNetwork& Display() override;
    IVideoNetwork& Video() override;

private:
    std::unique_ptr<IDisplayNetwork> _display;
    std::unique_ptr<IVideoNetwork> _video;
};

} // namespace Engine::Ads
