// Boots the real game once for a fuzz target, headless on the virtual clock, with a private
// data folder, and puts it on a fresh Game scene for each input.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "App/Runner/Boot.h"
#include "Board/GameConfig.h"
#include "Engine/Application.h"
#include "Engine/Scene.h"
#include "Flow/GameData.h"
#include "FuzzSupport.h"

namespace Fuzz {

inline void BootGame(const std::filesystem::path& resources) {
    QuietLog();
    std::filesystem::create_directories(ScratchFolder() / "data");
    App::LaunchOptions options;
    options.headless = true;
    options.scene = "Game";
    options.dataDir = (ScratchFolder() / "data").string();
    options.resources = resources.string();
    Engine::Application::isHeadless = true;
    std::string error;
    if (!App::Boot(options, true, error)) Broken("the game boots: " + error);
    // libFuzzer ends the process with exit(): the world goes first, as at the end of a run,
    // before the static lists its objects are registered in.
    std::atexit(App::Shutdown);
}

// Fresh progress on level `id` and a newly built Game scene after its first frame, so that an
// input plays the same way whatever the inputs before it did.
inline void FreshGame(int id) {
    GameData& progress = *GameData::instance();
    progress = GameData();
    progress.targetLevel = id;
    Engine::SceneManager::LoadSceneNow("Game");
    Engine::Application::Frame();
}

} // namespace Fuzz
