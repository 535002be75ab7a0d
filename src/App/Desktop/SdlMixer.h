// The desktop's sound: Engine::AudioBackend on SDL2_mixer. Every clip is decoded once into a
// mixer chunk (the game's clips are short effects and one short music loop, so nothing needs
// streaming); each voice plays on a mixer channel of its own, a source's own voice and each
// of its one-shots alike, so volume, pan and mute apply per source. Pitch is not applied
// (SDL2_mixer does not resample). Mute sets the channel's volume to 0 and lets it play on.
// While the application is paused the mixer is paused with it. Main thread only.
#pragma once

#include <memory>

namespace App {

// Installs the mixer as the engine's audio backend with the device not yet open (clips load,
// voices wait), so that nothing before the first frame waits for the sound system.
void InstallSdlMixer();
// Opens the audio device (after the first frame is shown); the voices asked for so far start.
// With no device (or SDL_AUDIODRIVER naming one that is not there) it logs one line and puts
// the silent mixer in its place; the game goes on without sound. Returns whether sound is on.
bool OpenSdlMixer();
// Puts the silent mixer back and closes the device (after the last frame).
void RemoveSdlMixer();

} // namespace App
