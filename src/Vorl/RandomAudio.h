// Plays a random effect from its own list at random pauses: one second of game time after its
// start, then again and again after a pause drawn between minTime and maxTime seconds of real
// time (both included). Each play sets the chosen clip on sfxSource and restarts it. The loop
// ends only when the component's object is deactivated or destroyed, since its delayed calls
// belong to it. Needs at least one clip and a source.
#pragma once

#include <memory>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Vorl {

class RandomAudio : public Engine::Component {
public:
    float minTime = 30.0f;  // seconds
    float maxTime = 120.0f; // seconds
    std::vector<std::shared_ptr<Engine::AudioClip>> soundsFx;
    Engine::Ref<Engine::AudioSource> sfxSource;

    void OnStart() override;

private:
    static Engine::Routine Begin(Engine::Ref<RandomAudio> self);
    void ScheduleNext();
    void TryPlaySound();
};

} // namespace Vorl
