// Fixture for tests that play the real "Game" scene on the virtual clock: an empty data
// folder, a resources folder with the shipped GameConfig and levels drawn as text, and
// helpers that swipe, press handlers and wait for a slide to end.
//
// A level is drawn top row first: '.' a cell, 'X' a one-cell wall, 'E' a cell with an enemy
// standing on it, 'P' the piece's start cell.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Board/BoardView.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Ads/AdServices.h"
#include "Engine/Input.h"
#include "Engine/Paths.h"
#include "Engine/PreferenceStore.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/UI/Button.h"
#include "EngineFixture.h"
#include "Flow/AdAssignment.h"
#include "Flow/BoardSession.h"
#include "Flow/EyeOfFate.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"
#include "Flow/SwipeHint.h"
#include "Scenes/SceneCatalog.h"
#include "Vorl/Audio.h"
#include "Vorl/Device.h"
#include "Vorl/Monetization.h"
#include "Vorl/Quill.h"
#include "Vorl/ReelAds.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("slidepaint-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "resources" / "Levels");
        std::ofstream(folder / "resources" / "Device.json") << R"({"encrypt":false})";
        std::filesystem::copy_file(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/GameConfig.json",
                                   folder / "resources" / "GameConfig.json");
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(folder / "resources");
        Engine::Paths::SetPersistentDataPath(folder / "data");
        Engine::PreferenceStore::DeleteAll();
        Engine::PreferenceStore::ClearOverrides();
        Unload();
    }
    void TearDown() override {
        if (_watch) Engine::Log::RemoveSink(_watch);
        EngineTest::TearDown();
        Unload();
        Engine::PreferenceStore::ClearOverrides();
        Engine::Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(folder);
    }

    // Every record, settings asset and run-wide value the game scene touches, back to a fresh
    // start: saved records, the ad networks and adapters, and both kinds of ad pacing.
    static void Unload() {
        GameData::Unload();
        EyeOfFate::Unload();
        GameConfig::Unload();
        Vorl::Device::Unload();
        LevelManager::model.reset();
        BoardSession::PlayCampaign();
        BoardSession::TakeNotice();
        Engine::Ads::Reset();
        Vorl::Quill::Unload();
        Vorl::ReelAds::Unload();
        Vorl::Monetization::Unload();
        Vorl::Audio::Unload();
        Vorl::Audio::Data::Unload();
        SwipeHint::ResetForTests();
        AdAssignment::lastAdsTime = 0.0f;
        AdAssignment::Data::Unload();
        GameManager::lastShowAdsTime = 0.0;
        GameManager::adsCount = 0;
    }

    // Writes Levels/<id>.txt from a drawing (see the top of this file).
    LevelModel Draw(const std::vector<std::string>& rows) {
        LevelModel level;
        const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows.front().size());
        level.Dimensions = {width, height};
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                const int y = height - 1 - row;
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                switch (rows[row][x]) {
                case 'X': level.WallModels.push_back({{fx, fy, 0}, {0, 0, 0}, {1, 1, 1}}); break;
                case 'E': {
                    EnemyModel enemy;
                    enemy.StartPosition = {fx, fy, -1};
                    enemy.Scale = {1, 1, 1};
                    level.EnemyModels.push_back(enemy);
                    break;
                }
                case 'P': level.PlayerModel.Position = {fx, fy, -1}; break;
                default: break;
                }
            }
        }
        return level;
    }
    void WriteLevel(int id, const LevelModel& level) { WriteLevelText(id, LevelFile::Write(level)); }
    void WriteLevel(int id, const std::vector<std::string>& rows) { WriteLevel(id, Draw(rows)); }
    void WriteLevelText(int id, const std::string& text) {
        std::ofstream(folder / "resources" / "Levels" / (std::to_string(id) + ".txt")) << text;
    }

    // Loads the game scene on level `id` and runs its first frame (the board is built).
    void Play(int id) {
        GameData::instance()->targetLevel = id;
        Scenes::RegisterAll();
        Engine::SceneManager::LoadSceneNow("Game");
        RunFrames(1);
    }
    // Loads the game scene on `level` as it stands, also where it breaks the board rules the
    // level reader applies (the level editor's test play meets such boards): as a board under
    // test in the designer, which is built without a proof.
    void PlayAsItStands(const LevelModel& level) {
        BoardSession::PlayBoard(BoardSource::Designer, level);
        Play(0);
    }
    // Waits for the start prompt and presses it.
    void Start() {
        RunFrames(30);
        ASSERT_TRUE(Engine::Button::PressBound("StartGame"));
        RunFrames(1);
    }
    // One finger stroke: down, `delta` pixels in the next frame, up.
    void Stroke(Engine::Vector2 delta) {
        const Engine::Vector2 centre(540.0f, 960.0f);
        Engine::Input::QueueTouchDown(0, centre);
        RunFrames(1);
        Engine::Input::QueueTouchMove(0, centre + delta);
        RunFrames(1);
        Engine::Input::QueueTouchUp(0, centre + delta);
        RunFrames(1);
    }
    // A swipe, then frames until the slide has ended and swipes are read again.
    void Swipe(Direction direction) {
        const Engine::Vector2 way = Extentions::GetNormal(direction) * 40.0f;
        Stroke(way);
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 600 && (Controller()->isMoving || Piece()->IsMoving); ++i) RunFrames(1);
        RunFrames(2);
    }

    // Runs `look` at the moment the game logs `line` (inside the call that logs it).
    void OnLog(const std::string& line, std::function<void()> look) {
        _watch = Engine::Log::AddSink([line, look = std::move(look)](Engine::LogLevel, const std::string& logged) {
            if (logged == line) look();
        });
    }

    static LevelManager* Board() { return LevelManager::instance.Get(); }
    static PlayerActor* Piece() { return PlayerActor::instance.Get(); }
    static PlayerController* Controller() { return PlayerController::instance.Get(); }
    static GameManager* Manager() { return GameManager::Instance(); }
    // The board picture without its share line.
    static std::string Picture() {
        const std::string picture = BoardView::Picture();
        return picture.substr(0, picture.rfind("share="));
    }
    static std::string Rows(const std::vector<std::string>& rows) {
        std::string joined;
        for (const std::string& row : rows) joined += row + '\n';
        return joined;
    }
    Engine::Vector2 PieceAt() const {
        const Engine::Vector3 at = Piece()->Transform().Position();
        return {at.x, at.y};
    }

    std::filesystem::path folder;

private:
    std::filesystem::path _previousRoot;
    int _watch = 0;
};
