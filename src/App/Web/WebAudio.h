// The browser's sound: an Engine::AudioBackend on Emscripten's OpenAL, which plays through
// the page's Web Audio context. Browsers keep that context silent until the player first
// touches the page; OpenAL resumes it on that touch, and the page says so in the console
// when the browser still refuses (WebLibrary.js).
#pragma once

namespace App {

// Installs the backend; with no audio device (no Web Audio) one line says so and the game
// stays silent with the null mixer.
void InstallWebAudio();
void RemoveWebAudio();

} // namespace App
