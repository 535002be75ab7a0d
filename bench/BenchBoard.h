// Shared by the board benchmarks: a throwaway copy of the shipped resources whose every level
// is one board made for the measurement, and the Game scene started on it on the virtual clock.
// The copy lives in the system's temporary folder and is removed by the caller.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
#include "Levels/Generator.h"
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

// The played board: 20 x 30 with 16 walls (blocks of one to nine cells) and 6 enemies, drawn by
// the level generator from a fixed seed (the same board on every machine), and winnable: the
// solver proves it in 30 swipes, so a benchmark can play it to the win again and again.
inline LevelModel WallsAndEnemies() {
    Levels::LevelPlan plan;
    plan.id = 1;
    plan.width = 20;
    plan.height = 30;
    plan.layout = Levels::Layout::Blocks;
    plan.wallPieces = 16;
    plan.enemies = 6;
    Levels::Random random(2);
    std::optional<LevelModel> level = Levels::DrawCandidate(plan, random, {});
    return level ? *level : OpenLevel(20, 30);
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
