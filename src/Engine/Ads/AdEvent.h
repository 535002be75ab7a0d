// The events of an ad network's objects (loaded, closed, failed to load, rewarded). An adapter
// subscribes its handlers when it makes an ad and unsubscribes them by id when it lets the ad
// go. Networks raise events only from the main-thread delivery (MainThreadQueue.h), never from
// inside a call the game made.
#pragma once

#include "Engine/Event.h"

namespace Engine::Ads {

template <class... Args>
using Event = Engine::Event<Args...>;

} // namespace Engine::Ads
