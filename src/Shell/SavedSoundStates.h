// Applies the saved sound and music switches (Vorl::Audio::Data) to the toolkit's shared
// sources when its scene starts: until then the effects source keeps the mute flag of the
// audio settings, so a player who turned the sound off would hear the first taps. Put it in
// each scene the game can start in, after the AudioInitiator.
#pragma once

#include "Engine/Component.h"

class SavedSoundStates : public Engine::Component {
public:
    void OnStart() override;
};
