/*
 * Keeps a chain of single delayed calls going: after the opening wait, ScheduleNext books one
 * call, and TryPlaySound plays a clip and books the next.
 */
#include "Vorl/RandomAudio.h"

#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/SceneObject.h"
#include "Vorl/Delegate.h"

namespace Vorl {

void RandomAudio::OnStart() { StartRoutine(Begin(Engine::Ref<RandomAudio>(this))); }

Engine::Routine RandomAudio::Begin(Engine::Ref<RandomAudio> self) {
    co_await Engine::WaitSeconds(1.0f);
    // The component may be gone after the wait, so the reference is asked again.
    if (RandomAudio* audio = self.Get()) audio->ScheduleNext();
}

void RandomAudio::ScheduleNext() {
    Engine::Ref<RandomAudio> self(this);
    Delegate::Schedule(this, Engine::Random::Range(minTime, maxTime), [self] {
        if (RandomAudio* audio = self.Get()) audio->TryPlaySound();
    });
}

void RandomAudio::TryPlaySound() {
    if (soundsFx.empty() || !sfxSource) {
        Engine::Log::Error("RandomAudio on \"" + Object().Name() + "\" has no clips or no source; it stops.");
        // Returning without ScheduleNext is what breaks the chain.
        return;
    }
    // Needs an exclusive upper bound: three clips give 0 to 2.
    const int index = Engine::Random::Range(0, static_cast<int>(soundsFx.size()));
    sfxSource->clip = soundsFx[static_cast<std::size_t>(index)];
    sfxSource->Play();
    ScheduleNext();
}

} // namespace Vorl
