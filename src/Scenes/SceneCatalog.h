// Every scene and object template of the game, registered in build order. "Start" is first,
// so it is the scene a fresh launch opens.
#pragma once

namespace Scenes {

// Registers the scenes and templates; safe to call more than once.
void RegisterAll();

} // namespace Scenes
