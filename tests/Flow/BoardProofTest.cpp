// The proof's way of telling a rebuild of the same board from a new one: its key of a board
// agrees with the level file's text, however the two boards differ.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Board/LevelFile.h"
#include "Flow/BoardProof.h"
#include "Levels/LevelDrawing.h"

TEST(BoardProofKey, TwoBoardsShareAKeyExactlyWhenTheirLevelFilesReadTheSame) {
    const LevelModel base = [] {
        LevelModel level = LevelDrawing::LevelOf({
            "..E.",
            ".XX.",
            "p...",
        });
        level.EnemyModels.front().Path = {{1, 2}, {3, 4}};
        return level;
    }();
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(LevelModel&)> change;
    };
    const Case cases[] = {
        {"the same board", [](LevelModel&) {}},
        {"a wall a hair to the right",
         [](LevelModel& l) { l.WallModels[0].Position.x = std::nextafter(l.WallModels[0].Position.x, 10.0f); }},
        {"a wall turned by minus nothing", [](LevelModel& l) { l.WallModels[0].Rotation.z = -0.0f; }},
        {"an enemy's speed not a number, against infinity", [&](LevelModel& l) { l.EnemyModels[0].Speed = nan; }},
        {"an enemy's speed infinite", [&](LevelModel& l) { l.EnemyModels[0].Speed = inf; }},
        {"a point of the path moved into the next",
         [](LevelModel& l) {
             l.EnemyModels[0].Path = {{1, 2}};
         }},
        {"one more painted cell",
         [](LevelModel& l) {
             l.PaintedCoordinates.push_back({0, 0});
         }},
        {"a wall fewer", [](LevelModel& l) { l.WallModels.pop_back(); }},
        {"a wider board", [](LevelModel& l) { l.Dimensions.x += 1; }},
        {"a spheric enemy", [](LevelModel& l) { l.EnemyModels[0].IsSpheric = true; }},
        {"the camera's view", [](LevelModel& l) { l.CameraModel.Size += 1.0f; }},
        {"the piece's start", [](LevelModel& l) { l.PlayerModel.Position.y += 1.0f; }},
    };
    // Every pair of the changed boards, each against each (infinity and not-a-number both
    // write as null, so those two must share their key).
    std::vector<LevelModel> boards;
    for (const Case& c : cases) {
        LevelModel level = base;
        c.change(level);
        boards.push_back(level);
    }
    std::vector<uint32_t> a, b;
    for (size_t i = 0; i < boards.size(); ++i) {
        for (size_t j = 0; j < boards.size(); ++j) {
            BoardProof::BoardKey(boards[i], a);
            BoardProof::BoardKey(boards[j], b);
            EXPECT_EQ(a == b, LevelFile::Write(boards[i]) == LevelFile::Write(boards[j]))
                << cases[i].name << " / " << cases[j].name;
        }
    }
    // Not every change reads the same: the key is no constant.
    BoardProof::BoardKey(boards[0], a);
    BoardProof::BoardKey(boards[1], b);
    EXPECT_NE(a, b);
}
