// The menu scene "MHome": the game's title and its buttons, bound to MHome's handlers (play
// goes through "GameConfig" to "Game"). AddWayBackToMenu gives the game scene its menu button.
#pragma once

namespace Scenes {

void BuildMenuScene();
// A small canvas over the game's interface with a MENU button bound to MHome::LoadHome.
void AddWayBackToMenu();

} // namespace Scenes
