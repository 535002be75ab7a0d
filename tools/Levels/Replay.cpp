#include "Levels/Replay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "Board/BoardView.h"
#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Application.h"
#include "Engine/JsonInstances.h"
#include "Engine/Log.h"
#include "Engine/Paths.h"
#include "Engine/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"
#include "Levels/Framing.h"
#include "Vorl/Rounding.h"

namespace Levels {
namespace {

// Frames allowed for things the game does on its own clock before the replay gives up.
constexpr int PromptFrames = 240; // the start prompt shows drawCellDuration (0.4 s) after a build
constexpr int SlideFrames = 900;  // the longest slide is a few dozen cells at 15 cells a second
constexpr int WinFrames = 600;    // the win sequence takes about 1.5 s
// Enemies grow in over 0.5 s after a build; the first swipe waits for them to reach full size.
constexpr int GrowFrames = 34;

int Round(float value) { return Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(value)); }

bool Shown(const Engine::Ref<Engine::SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }

// The board as the game holds it now, in the model's terms.
State GameState(const Board& board, bool& complete) {
    complete = true;
    State state{0, Bits(board.Size())};
    const LevelManager* manager = LevelManager::instance.Get();
    const PlayerActor* piece = PlayerActor::instance.Get();
    if (!manager || !piece || manager->Width() != board.width || manager->Height() != board.height) {
        complete = false;
        return state;
    }
    for (int p = 0; p < board.Size(); ++p) {
        const CellActor* cell = manager->CellAt(board.X(p), board.Y(p));
        if (static_cast<bool>(cell) != static_cast<bool>(board.isCell[static_cast<size_t>(p)])) complete = false;
        if (cell && cell->IsDrawn) state.painted.Set(p);
    }
    const Engine::Vector3 at = piece->Transform().Position();
    const int x = Round(at.x), y = Round(at.y);
    state.piece = x >= 0 && y >= 0 && x < board.width && y < board.height ? board.Position(x, y) : -1;
    return state;
}

// Enemies the game still counts as standing, by position.
std::vector<int> GameEnemies(const Board& board) {
    std::vector<int> standing;
    if (const LevelManager* manager = LevelManager::instance.Get())
        for (const Engine::Ref<EnemyActor>& enemy : manager->EnemyActors)
            if (enemy) {
                const Engine::Vector3 at = enemy->Transform().Position();
                standing.push_back(board.Position(Round(at.x), Round(at.y)));
            }
    std::sort(standing.begin(), standing.end());
    return standing;
}

std::vector<int> ModelEnemies(const Board& board, const State& state) {
    std::vector<int> standing;
    for (int position : board.enemyCells)
        if (!state.painted.Test(position)) standing.push_back(position);
    std::sort(standing.begin(), standing.end());
    return standing;
}

std::string Indent(const std::string& picture) {
    std::string indented;
    std::istringstream lines(picture);
    for (std::string line; std::getline(lines, line);) indented += "      " + line + "\n";
    return indented;
}

// Projects the board's corners through the scene's main camera, on the screen it was built for.
std::string SceneFraming(const Board& board, const char* name) {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return "the Game scene has no main camera";
    const std::vector<Engine::Vector3> corners = BoardCorners(board.width, board.height);
    std::string problem;
    {
        const int width = Engine::Screen::width, height = Engine::Screen::height;
        ScreenExtent extent;
        extent.left = extent.bottom = std::numeric_limits<float>::max();
        extent.right = extent.top = std::numeric_limits<float>::lowest();
        for (const Engine::Vector3& corner : corners) {
            const Engine::Vector3 screen = camera->WorldToScreenPoint(corner);
            if (screen.z <= 0.0f) extent.behind = true;
            const float fx = screen.x / static_cast<float>(width), fy = screen.y / static_cast<float>(height);
            extent.left = std::min(extent.left, fx);
            extent.right = std::max(extent.right, fx);
            extent.bottom = std::min(extent.bottom, fy);
            extent.top = std::max(extent.top, fy);
        }
        if (std::string why = SafeAreaProblem(extent); !why.empty())
            problem = std::string("through the scene's camera on a ") + name + " screen, " + why;
    }
    return problem;
}

} // namespace

GameReplay::GameReplay(const std::filesystem::path& resources) {
    static int made = 0;
    _dataFolder = std::filesystem::temp_directory_path() /
                  ("slidepaint-levels-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(_dataFolder);
    std::filesystem::create_directories(_dataFolder);
    _previousResources = Engine::Resources::Root();
    _previousData = Engine::Paths::PersistentDataPath();
    Engine::Application::isHeadless = true;
    Engine::Log::SetEcho(false);
    _sink = Engine::Log::AddSink([this](Engine::LogLevel level, const std::string& line) {
        // What the game logs once the level is won (the progression's lines, which count the
        // win as soon as it is reached) is not about the level.
        const GameManager* manager = GameManager::Instance();
        if (level == Engine::LogLevel::Error && !(manager && manager->isOver)) _errors.push_back(line);
    });
    App::LaunchOptions options;
    options.headless = true;
    options.scene = "Game";
    options.dataDir = _dataFolder.string();
    options.resources = resources.string();
    std::string error;
    if (!App::Boot(options, true, error)) _errors.push_back("the game did not start: " + error);
}

GameReplay::~GameReplay() {
    App::Shutdown();
    GameData::Unload();
    GameConfig::Unload();
    LevelManager::model.reset();
    Engine::Resources::SetRoot(_previousResources);
    Engine::Paths::SetPersistentDataPath(_previousData);
    Engine::Log::RemoveSink(_sink);
    Engine::Log::SetEcho(true);
    std::error_code ignored;
    std::filesystem::remove_all(_dataFolder, ignored);
}

ReplayResult GameReplay::Play(int id, const Board& board, const std::vector<Direction>& swipes,
                              const std::vector<State>& expected, uint32_t seed) {
    ReplayResult result;
    _errors.clear();
    const int startFrame = Engine::Time::frameCount;
    auto frame = [] { Engine::Application::Frame(); };
    std::ostringstream out, err;
    App::RunnerHost host = App::HeadlessHost();
    host.frame = frame;
    App::ScriptRunner runner(std::move(host), out, err);
    int line = 0;
    auto run = [&](const std::string& command) {
        if (!runner.RunLine(command, ++line)) {
            result.problem = "the runner stopped at \"" + command + "\": " + err.str();
            return false;
        }
        return true;
    };
    auto finish = [&] {
        result.frames = Engine::Time::frameCount - startFrame;
        return result;
    };

    // Level `id`, as fresh saved progress pointing at it would ask for it (so that the wins of
    // the levels replayed before do not change what this one does). The game plays ids below
    // maxLevel only; the check plays every file.
    GameData& progress = *GameData::instance();
    const GameData fresh;
    progress.currentLevel = fresh.currentLevel;
    progress.levelCircle = fresh.levelCircle;
    progress.unlockedLevel = fresh.unlockedLevel;
    progress.repeatAmount = fresh.repeatAmount;
    progress.targetLevel = id;
    GameConfig::Data& config = GameConfig::instance()->data;
    if (config.maxLevel <= id) config.maxLevel = id + 1;
    // The scene fits its camera to the screen once, when it is built: the board is looked at
    // through a scene built on the narrowest screen, 9:21, then played in one built on the usual 9:16.
    const int screenWidth = Engine::Screen::width, screenHeight = Engine::Screen::height;
    Engine::Screen::width = 1080;
    Engine::Screen::height = 2520;
    Engine::SceneManager::LoadSceneNow("Game");
    frame();
    result.framingProblem = SceneFraming(board, "9:21");
    Engine::Screen::width = 1080;
    Engine::Screen::height = 1920;
    Engine::SceneManager::LoadSceneNow("Game");
    frame();
    if (result.framingProblem.empty()) result.framingProblem = SceneFraming(board, "9:16");
    Engine::Screen::width = screenWidth;
    Engine::Screen::height = screenHeight;
    if (const Engine::Camera* camera = Engine::Camera::Main())
        _sceneTilt = Engine::Math::EulerAngles(camera->Transform().LocalRotation()).x;
    if (_sceneTilt > 180.0f) _sceneTilt -= 360.0f;

    GameManager* manager = GameManager::Instance();
    const int built = Engine::Time::frameCount;
    for (int i = 0; i < PromptFrames && !(manager && Shown(manager->touchStartUI)); ++i) frame();
    if (!manager || !Shown(manager->touchStartUI)) {
        result.problem = "the start prompt never showed";
        return finish();
    }
    while (Engine::Time::frameCount - built < GrowFrames) frame();
    // The scene seeds the engine's random numbers when it starts (RandomSeed); the replay's
    // seed comes after that, before the first capture.
    Engine::Random::InitState(seed);
    if (!run("press StartGame")) return finish();

    bool complete = true;
    for (size_t s = 0; s < swipes.size(); ++s) {
        const std::string which = "swipe " + std::to_string(s + 1) + " of " + std::to_string(swipes.size()) + " (" +
                                  SwipeWord(swipes[s]) + ")";
        if (!run(std::string("swipe ") + SwipeWord(swipes[s]))) return finish();
        const PlayerController* controller = PlayerController::instance.Get();
        const PlayerActor* piece = PlayerActor::instance.Get();
        // A slide ends when the controller and the piece are at rest, or when the board filled
        // up: the win holds the piece where it is and the controller never sees it arrive.
        int waited = 0;
        for (; waited < SlideFrames && controller && piece && (controller->isMoving || piece->IsMoving) &&
               !manager->isOver;
             ++waited)
            frame();
        frame();
        if (waited >= SlideFrames) {
            result.problem = which + ": the piece was still sliding after " + std::to_string(SlideFrames) + " frames";
            return finish();
        }
        if (s + 1 == swipes.size()) break;
        // Between swipes the game must show what the rules expect.
        const State shown = GameState(board, complete);
        const State& wanted = expected[s + 1];
        if (!complete) {
            result.problem = which + ": the game's board does not match the level's cells";
            return finish();
        }
        if (manager->isOver) {
            result.problem = which + ": the game already counts the level as won";
            return finish();
        }
        if (!(shown.painted == wanted.painted) || shown.piece != wanted.piece ||
            GameEnemies(board) != ModelEnemies(board, wanted)) {
            result.problem = which + " leaves the board differently from the rules.\n    the game shows:\n" +
                             Indent(BoardView::Picture()) + "    the rules expect:\n" + Indent(Picture(board, wanted));
            return finish();
        }
    }
    for (int i = 0; i < WinFrames && !Shown(manager->levelcomplteui); ++i) frame();
    const size_t dumped = out.str().size();
    if (!run("dump state")) return finish();
    nlohmann::json state = nlohmann::json::parse(out.str().substr(dumped), nullptr, false);
    const bool panel = state.is_object() && state["panels"].is_object() && state["panels"]["levelComplete"] == true;
    const bool full = state.is_object() && state["share"].is_number() && state["share"].get<double>() >= 1.0;
    result.won = panel && full && manager->isOver;
    if (!result.won)
        result.problem = "after the last swipe the level is not won (level-complete panel " +
                         std::string(panel ? "shown" : "not shown") + ", share " +
                         (state.is_object() ? state["share"].dump() : std::string("?")) + ").\n    the game shows:\n" +
                         Indent(BoardView::Picture());
    return finish();
}

} // namespace Levels
