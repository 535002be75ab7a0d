// Start-up shared by the desktop window and the headless runner: folders, resources,
// preferences, the scene catalogue and the first scene.
#pragma once

#include <string>

#include "App/Runner/LaunchOptions.h"

namespace App {

// The preference that turns the simulated ad networks on in a window (as --simulated-ads does):
// "simulated_ads" = 1.
inline constexpr const char* SimulatedAdsPreference = "simulated_ads";

// Sets everything up and loads the first scene. On failure (an unknown scene, or another copy
// of the game running on the same data folder) returns false with a message in `error`;
// missing resources are logged and the game goes on.
bool Boot(const LaunchOptions& options, bool virtualClock, std::string& error);
// Whether Boot failed because another copy of the game holds the data folder.
bool DataFolderInUse();
// Tears the world down after the last frame.
void Shutdown();

} // namespace App
