// Replays a solution in the real game: the Game scene of this build, headless on the virtual
// clock, driven line by line through the headless runner's own commands (`press StartGame`,
// `swipe ...`, `dump state`), exactly as a runner script would. After every swipe the board the
// game shows is compared with the one the rules model expects, so a difference between the
// model and the game is reported at the swipe where it starts; after the last swipe the level
// must be won (the level-complete panel shows and the painted share is 1).
//
// One GameReplay at a time: it boots the engine's globals (resources, data folder, scenes),
// owns them until it is destroyed and then puts the resource and data folders back. Main
// thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Levels/BoardRules.h"

namespace Levels {

struct ReplayResult {
    bool won = false;
    std::string problem; // empty when the replay won as expected
    int frames = 0;
    // Where the board's extent lands on the 9:16 and 9:21 screens through the scene's camera.
    std::string framingProblem;
};

class GameReplay {
public:
    // Boots the game with `resources` as its resource folder and a fresh data folder.
    explicit GameReplay(const std::filesystem::path& resources);
    ~GameReplay();
    GameReplay(const GameReplay&) = delete;
    GameReplay& operator=(const GameReplay&) = delete;

    // Loads level `id` in the Game scene, starts the attempt and plays `swipes`; `expected` are
    // the model's states (start first, one after each swipe). `seed` seeds the engine's random
    // numbers, which decide capture ties.
    ReplayResult Play(int id, const Board& board, const std::vector<Direction>& swipes,
                      const std::vector<State>& expected, uint32_t seed);

    // The scene camera's tilt in degrees about x (what the renderer uses), read after a level
    // has been played.
    float SceneTilt() const { return _sceneTilt; }
    // Error lines the game logged during the last Play.
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    std::filesystem::path _dataFolder;
    std::filesystem::path _previousResources, _previousData; // put back when the replay ends
    std::vector<std::string> _errors;
    float _sceneTilt = 0.0f;
    int _sink = 0;
};

} // namespace Levels
