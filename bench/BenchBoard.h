// Shared by the board benchmarks: a throwaway copy of the shipped resources whose every level
// is one board made for the measurement, and the Game scene started on it on the virtual clock.
// The copy lives in the system's temporary folder and is removed by the caller.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Board/LevelModel.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Scenes/SceneCatalog.h"

namespace BenchBoard {

namespace fs = std::filesystem;

// A width x height board framed by the default camera record for 20 x 30, the piece at (0, 0).
inline LevelModel OpenLevel(int width, int height) {
    LevelModel level;
    level.Dimensions = {width, height};
    level.CameraModel = ::CameraModel({9.5f, -31.60645f, -136.2925f}, 20.6f);
    level.PlayerModel = ::PlayerModel({0.0f, 0.0f, -1.0f});
    return level;
}

// The played board: 20 x 30 with 16 one- and two-cell walls and 6 enemies spread over it.
inline LevelModel WallsAndEnemies() {
    LevelModel level = OpenLevel(20, 30);
    for (int i = 0; i < 16; ++i) {
        const float x = static_cast<float>(2 + (i * 7) % 16), y = static_cast<float>(3 + (i * 11) % 25);
        const bool tall = i % 3 == 0;
        level.WallModels.push_back({{x, tall ? y + 0.5f : y, 0.0f}, {0, 0, 0}, {1.0f, tall ? 2.0f : 1.0f, 1.0f}});
    }
    for (int i = 0; i < 6; ++i) {
        EnemyModel enemy;
        enemy.StartPosition = {static_cast<float>(4 + (i * 5) % 14), static_cast<float>(6 + (i * 9) % 22), -1.0f};
        enemy.Scale = {1, 1, 1};
        level.EnemyModels.push_back(enemy);
    }
    return level;
}

// Copies the shipped resources and writes `level` over every shipped level, so that the next
// level after a win is the same board again. Returns the folder (resources/ and data/ inside).
inline fs::path MakeResources(const std::string& name, const LevelModel& level) {
    const fs::path folder = fs::temp_directory_path() / ("slidepaint-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources", folder / "resources", fs::copy_options::recursive);
    const std::string text = LevelFile::Write(level);
    for (const auto& entry : fs::directory_iterator(folder / "resources/Levels"))
        if (entry.path().extension() == ".txt") std::ofstream(entry.path(), std::ios::trunc) << text;
    fs::create_directories(folder / "data");
    return folder;
}

// Loads the Game scene from that folder and runs `frames` frames (the board is built and its
// appearing animations have run). Returns the board, or nullptr when it was not built.
inline LevelManager* StartGame(const fs::path& folder, int frames = 60) {
    Engine::Log::SetEcho(false);
    Engine::Application::ResetForTests();
    Engine::Resources::SetRoot(folder / "resources");
    Engine::Paths::SetPersistentDataPath(folder / "data");
    Engine::PreferenceStore::DeleteAll();
    Scenes::RegisterAll();
    Engine::SceneManager::LoadSceneNow("Game");
    for (int i = 0; i < frames; ++i) Engine::Application::Frame();
    return LevelManager::instance.Get();
}

inline void Finish(const fs::path& folder) {
    Engine::Application::SetStageHook(Engine::FrameStage::Render, nullptr);
    Engine::Application::ResetForTests();
    fs::remove_all(folder);
}

} // namespace BenchBoard
