/*
 * Reloads the sound state, then the music state, on component start.
 */
#include "Shell/SavedSoundStates.h"

#include "Vorl/Audio.h"

void SavedSoundStates::OnStart() {
    Vorl::Audio::LoadSoundState();
    Vorl::Audio::LoadMusicState();
}
