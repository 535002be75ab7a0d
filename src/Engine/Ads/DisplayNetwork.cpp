/*
 * Turns banner positions and sizes into fixed names; a size outside the listed values reads as
 * "SmartBanner", and a position other than Top reads as "bottom".
 */
#include "Engine/Ads/DisplayNetwork.h"

namespace Engine::Ads {

const char* ToString(BannerPosition position) { return position == BannerPosition::Top ? "top" : "bottom"; }

const char* ToString(BannerSize size) {
    switch (size) {
    case BannerSize::Banner: return "Banner";
    case BannerSize::SmartBanner: return "SmartBanner";
    case BannerSize::IabBanner: return "IabBanner";
    case BannerSize::Leaderboard: return "Leaderboard";
    case BannerSize::MediumRectangle: return "MediumRectangle";
    }
    return "SmartBanner";
}

} // namespace Engine::Ads
