// Starts the video adapter (Vorl::ReelAds) once per run.
#pragma once

#include "Vorl/AdsInitiator.h"

namespace Vorl {

class ReelAdsInitiator : public AdsInitiator<ReelAdsInitiator> {
public:
    void Init() override;
};

} // namespace Vorl
