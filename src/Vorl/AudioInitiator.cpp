/*
 * Runs the singleton step, then the audio set-up, at creation rather than at start.
 */
#include "Vorl/AudioInitiator.h"

#include "Vorl/Audio.h"

namespace Vorl {

void AudioInitiator::OnCreate() {
    ManagerSingleton::OnCreate();
    Audio::Init();
}

} // namespace Vorl
