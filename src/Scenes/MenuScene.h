// The menu scene "MHome": the game's title and its buttons, bound to MHome's handlers (play
// goes through "GameConfig" to "Game"), and a notice when a level link was refused.
// AddWayBackToMenu gives the game scene its menu button.
#pragma once

namespace Scenes {

// Canvas orders of the game scene: its own interface, the menu button above it, and the
// panels above both (what a panel covers takes no taps).
inline constexpr int GameInterfaceSortingOrder = 0;
inline constexpr int MenuButtonSortingOrder = 5;
inline constexpr int GamePanelsSortingOrder = 10;

// The menu's notice label (a refused level link); the runner's `dump state` reads it.
inline constexpr const char* MenuNoticeName = "MenuNotice";
// The menu's lines on where the player stands: the level PLAY leads to and the wins so far.
inline constexpr const char* MenuLevelName = "MenuLevel";
inline constexpr const char* MenuWinsName = "MenuWins";

void BuildMenuScene();
// A small canvas over the game's interface with a MENU button bound to MHome::LoadHome.
void AddWayBackToMenu();

} // namespace Scenes
