/*
 * Forwards to the settings singleton's Init, whose flag makes repeated calls do nothing.
 */
#include "Vorl/ReelAdsInitiator.h"

#include "Vorl/ReelAds.h"

namespace Vorl {

void ReelAdsInitiator::Init() { ScriptableSingleton<ReelAds>::Init(); }

} // namespace Vorl
