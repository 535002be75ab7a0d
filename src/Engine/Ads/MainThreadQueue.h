// The hand-over of ad network callbacks to the main thread. A network (or its own worker
// thread) posts a call; the ad services' frame step (AdServices.h) runs the posted calls on
// the main thread, after the updates of the frame. The game's handlers therefore never run on
// another thread, and never inside a call the game made into a network.
#pragma once

#include <cstddef>
#include <functional>

namespace Engine::Ads::MainThreadQueue {

// Queues a call; safe from any thread.
void Post(std::function<void()> call);
// Runs, in posting order, the calls posted before this delivery began; calls posted while it
// runs wait for the next one. Main thread only. Returns how many ran.
int Deliver();
std::size_t Pending();
// Drops every queued call (tests, and a change of the installed networks).
void Clear();

} // namespace Engine::Ads::MainThreadQueue
