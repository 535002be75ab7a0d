// The scene "GameConfig" between the menu and the game: a loading screen whose SceneDecider
// goes on to "Game" in its first frame.
#pragma once

namespace Scenes {

void BuildGameConfigScene();

} // namespace Scenes
