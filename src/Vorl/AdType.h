// The kinds of advertisement the game asks the facade (Vorl::Monetization) for. The values are
// part of the settings and of the game's calls; keep them.
#pragma once

namespace Vorl {

enum class AdType { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2 };

// "BANNER_TOP", "BANNER_BOTTOM", "INTERSTITIAL" (log lines); other values give "AdType(?)".
inline const char* ToString(AdType type) {
    switch (type) {
    case AdType::BANNER_TOP: return "BANNER_TOP";
    case AdType::BANNER_BOTTOM: return "BANNER_BOTTOM";
    case AdType::INTERSTITIAL: return "INTERSTITIAL";
    }
    return "AdType(?)";
}

} // namespace Vorl
