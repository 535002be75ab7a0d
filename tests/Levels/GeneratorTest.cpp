// The level generator: the same seed gives the same files, the plan follows the difficulty
// curve, and what it makes is winnable, framed and unlike what came before.
#include <gtest/gtest.h>

#include <algorithm>

#include "Board/CameraFraming.h"
#include "Board/LevelFile.h"
#include "Levels/Framing.h"
#include "Levels/Generator.h"
#include "Levels/LevelDrawing.h"

using namespace Levels;

namespace {

std::vector<std::string> Texts(const std::vector<GeneratedLevel>& set) {
    std::vector<std::string> texts;
    for (const GeneratedLevel& level : set) texts.push_back(LevelFile::Write(level.level));
    return texts;
}

} // namespace

TEST(Generator, TheSameSeedGivesTheSameLevels) {
    // The first levels of a set of 200.
    const auto first = Texts(GenerateSet(24, 7, {}, 200));
    EXPECT_EQ(first, Texts(GenerateSet(24, 7, {}, 200)));
    EXPECT_NE(first, Texts(GenerateSet(24, 8, {}, 200)));
}

TEST(Generator, MadeLevelsAreWinnableFramedAndUnalike) {
    const std::vector<GeneratedLevel> set = GenerateSet(30, 3, {}, 200);
    for (size_t i = 0; i < set.size(); ++i) {
        const GeneratedLevel& made = set[i];
        SCOPED_TRACE("level " + std::to_string(i));
        ASSERT_TRUE(made.solution.found);
        // Written and read back through the game's reader, the level is the same board.
        const LevelFile::ReadResult read = LevelFile::Parse(LevelFile::Write(made.level));
        ASSERT_TRUE(read.level) << read.error;
        std::string problem;
        const auto board = Board::FromLevel(*read.level, problem);
        ASSERT_TRUE(board) << problem;
        EXPECT_TRUE(Verify(*board, made.solution.swipes));
        EXPECT_EQ(FramingProblem(read.level->CameraModel, made.plan.width, made.plan.height, CameraFraming::Tilt), "");
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(TooAlike(made.level, set[j].level)) << "like level " << j;
    }
}

TEST(Generator, ThePlanFollowsTheCurve) {
    constexpr int Count = 200;
    std::vector<int> medianWidth;
    for (int group = 0; group < Count; group += 20) {
        std::vector<int> widths;
        for (int id = group; id < group + 20; ++id) {
            const LevelPlan plan = PlanFor(id, Count);
            SCOPED_TRACE("level " + std::to_string(id));
            EXPECT_GE(plan.width, 5);
            EXPECT_LE(plan.width, 14);
            EXPECT_LE(plan.height, 20);
            EXPECT_GT(plan.height, plan.width) << "portrait";
            EXPECT_LE(plan.minSwipes, plan.maxSwipes);
            if (id < 3) { EXPECT_EQ(plan.layout, Layout::Open) << "the first boards are open"; }
            if (id < 10) {
                EXPECT_EQ(plan.enemies, 0) << "no enemies before level 10";
            } else {
                EXPECT_GE(plan.enemies, 1);
            }
            widths.push_back(plan.width);
        }
        std::sort(widths.begin(), widths.end());
        medianWidth.push_back(widths[10]);
    }
    EXPECT_TRUE(std::is_sorted(medianWidth.begin(), medianWidth.end())) << "boards grow along the set";
    EXPECT_EQ(medianWidth.back(), 14);
    EXPECT_GT(PlanFor(Count - 1, Count).minSwipes, 2 * PlanFor(10, Count).minSwipes) << "later levels need more swipes";
}

TEST(Generator, TooAlikeLooksAtSizeWallsAndEnemies) {
    const LevelModel a = LevelDrawing::LevelOf({".....", ".XX..", ".....", "..E..", "p...."});
    struct Case {
        std::vector<std::string> rows;
        bool alike;
    };
    const Case cases[] = {
        {{".....", ".XX..", ".....", "..E..", "....p"}, true},           // only the start differs
        {{".....", ".XX..", ".....", "..E..", ".X..p"}, true},           // one wall more of four marks
        {{".....", "..XX.", ".....", "E....", "p...."}, false},          // walls and enemy moved
        {{".....", ".XX..", ".....", "..E..", "p....", "....."}, false}, // another size
    };
    for (const Case& c : cases)
        EXPECT_EQ(TooAlike(a, LevelDrawing::LevelOf(c.rows)), c.alike) << LevelDrawing::Join(c.rows);
}
