// The levels check: for every shipped level id, read the file with the game's own reader
// (LevelFile), make sure the tools' board model can stand for it, check its camera record
// frames the board, find a winning sequence of swipes on the board rules that does not depend
// on the random seeds, and replay it through the real game. Prints one line per level (swipes
// of the solution, time of the proof), a summary by groups of twenty, and every problem with
// the level's id; on a terminal a progress line runs meanwhile.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Levels {

struct CheckOptions {
    std::filesystem::path resources; // the folder holding Levels/ and GameConfig.json
    int from = 0;                    // first id checked
    int to = -1;                     // last id checked; -1: every id found
    bool replay = true;              // replay each solution in the game
    bool progress = false;           // show a running progress line (on a terminal)
};

struct LevelReport {
    int id = 0;
    bool ok = false;
    std::string problem; // why the level fails, with what is wrong
    int width = 0, height = 0, walls = 0, enemies = 0;
    int swipes = 0;
    bool shortest = false;
    std::string solution; // one letter per swipe
    double solveSeconds = 0, replaySeconds = 0;
};

// The level ids present in <resources>/Levels (files named <id>.txt or <id>.json), ascending.
std::vector<int> LevelIds(const std::filesystem::path& resources);

// Reads and checks one level without the game (no replay): the reader, the model, the
// framing, the solver.
LevelReport CheckFile(int id, const std::filesystem::path& resources);

// The whole check; returns the process's exit status (0 when every level passes).
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& progress);

} // namespace Levels
