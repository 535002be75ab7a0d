// Fixture for tests of the level editor scene: the game fixture's resources (GameConfig with six
// levels, levels drawn as text) seen from the working directory as Assets/Resources, as the
// editor saves there and the game reads from there. The working directory is the test folder
// for the test's length.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "Board/LevelModel.h"
#include "Engine/Json.h"
#include "Flow/GameData.h"
#include "Flow/LevelEditor.h"
#include "Scenes/GameFixture.h"

class EditorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::create_directories(folder / "Assets");
        std::filesystem::create_directory_symlink(folder / "resources", folder / "Assets" / "Resources");
        _previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(_previousDirectory);
        GameTest::TearDown();
    }

    // Opens the editor scene on level `id` and runs its first frame (the board is built).
    void Edit(int id) {
        GameData::instance()->currentLevel = id;
        GameData::instance()->targetLevel = id;
        Scenes::RegisterAll();
        Engine::SceneManager::LoadSceneNow(LevelEditor::SceneName);
        RunFrames(1);
        ASSERT_NE(Editor(), nullptr);
    }
    static LevelEditor* Editor() { return LevelEditor::Current(); }

    std::filesystem::path LevelFilePath(int id) const {
        return folder / "resources" / "Levels" / (std::to_string(id) + ".txt");
    }
    std::string LevelText(int id) const {
        std::ifstream file(LevelFilePath(id), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The saved level as the serialiser reads it (no playability checks), or nothing.
    std::optional<LevelModel> Saved(int id) const {
        LevelModel level;
        if (!Engine::Json::Read(LevelText(id), level)) return std::nullopt;
        return level;
    }
    // The I key, as the designer presses it.
    void PressI() {
        Engine::Input::QueueKey(Engine::KeyCode::I, true);
        RunFrames(1);
        Engine::Input::QueueKey(Engine::KeyCode::I, false);
        RunFrames(1);
    }

private:
    std::filesystem::path _previousDirectory;
};
