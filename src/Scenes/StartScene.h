// The start scene "Start", first in the build: the Loader (with the policy popup and its two
// buttons) that moves on to the menu after two seconds, a splash, and the toolkit's managers
// that live for the whole run (ad adapters' initiators, audio, haptics).
#pragma once

namespace Scenes {

// The scene the loader moves on to.
inline constexpr const char* MenuSceneName = "MHome";

void BuildStartScene();

} // namespace Scenes
