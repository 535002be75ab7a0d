// Building a board from a fuzzed level file: the Game scene reads the file as level 0, builds
// the board (or, for a file it refuses, the board of a level it can read) and runs its first
// second. A level that reads is built with exactly its sides.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Engine/Application.h"
#include "FuzzGame.h"

#ifndef SLIDEPAINT_SOURCE_DIR
#define SLIDEPAINT_SOURCE_DIR "."
#endif

namespace {

std::filesystem::path Resources() { return Fuzz::ScratchFolder() / "resources"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(Resources() / "Levels");
    std::filesystem::copy_file(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/GameConfig.json",
                               Resources() / "GameConfig.json");
    Fuzz::WriteWhole(Resources() / "Device.json", R"({"encrypt":false})");
    Fuzz::BootGame(Resources());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Fuzz::WriteWhole(Resources() / "Levels/0.txt", text);
    Fuzz::FreshGame(0);
    for (int frame = 0; frame < 60; ++frame) Engine::Application::Frame();
    const LevelManager* manager = LevelManager::instance.Get();
    Fuzz::Expect(manager != nullptr, "the Game scene has its level manager");
    if (const LevelFile::ReadResult read = LevelFile::Parse(std::string(text)); read.level)
        Fuzz::Expect(manager->Width() == read.level->Dimensions.x && manager->Height() == read.level->Dimensions.y,
                     "a level that reads is built with its sides");
    return 0;
}
