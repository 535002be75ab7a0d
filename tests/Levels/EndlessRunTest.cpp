// The endless run's boards: a run of boards made in slices, each proven, won by its solution on
// the board rules, never below its step's floor, and never alike an earlier one; the plan
// climbs along the curve and holds at the late plan.
#include <gtest/gtest.h>

#include "Board/LevelFile.h"
#include "Levels/EndlessRun.h"

using namespace Levels;

TEST(EndlessRun, ThirtyBoardsAreProvenHarderStepByStepAndUnalike) {
    std::vector<LevelModel> earlier;
    Hardness floorBefore;
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EndlessMaker maker(7, step, earlier);
        while (!maker.Advance(0.004)) {}
        ASSERT_TRUE(maker.Done());
        const EndlessBoard& made = maker.Board();
        EXPECT_EQ(made.step, step);
        std::string problem;
        const auto board = Board::FromLevel(made.level, problem);
        ASSERT_TRUE(board) << problem;
        std::string why;
        EXPECT_TRUE(Verify(*board, Levels::SwipesOfLetters(made.solution), nullptr, &why))
            << made.solution << ": " << why;
        EXPECT_EQ(made.par, static_cast<int>(made.solution.size()));

        const LevelPlan plan = EndlessPlan(step);
        EXPECT_EQ(made.level.Dimensions.x, plan.width);
        EXPECT_EQ(made.level.Dimensions.y, plan.height);
        const Hardness hardness = BoardHardness(made.level, made.par);
        EXPECT_TRUE(hardness >= PlanHardness(plan)) << "par " << made.par << ", walls " << hardness.walls;
        EXPECT_TRUE(hardness >= floorBefore) << "as hard as all the step before asked";
        EXPECT_TRUE(PlanHardness(plan) >= floorBefore);
        floorBefore = PlanHardness(plan);
        for (size_t i = 0; i < earlier.size(); ++i) EXPECT_FALSE(TooAlike(made.level, earlier[i])) << "like step " << i;
        earlier.push_back(made.level);
    }
}

TEST(EndlessRun, TheSameSeedStepAndEarlierBoardsGiveTheSameBoard) {
    const std::vector<LevelModel> none;
    EndlessMaker first(11, 55, none), sliced(11, 55, none), other(12, 55, none);
    first.Run();
    while (!sliced.Advance(0.001)) {}
    other.Run();
    EXPECT_EQ(sliced.Board().solution, first.Board().solution);
    EXPECT_EQ(LevelFile::Write(sliced.Board().level), LevelFile::Write(first.Board().level));
    EXPECT_NE(LevelFile::Write(other.Board().level), LevelFile::Write(first.Board().level));
    // With the first board among the earlier ones, the maker must make another.
    EndlessMaker again(11, 55, {first.Board().level});
    again.Run();
    EXPECT_FALSE(TooAlike(again.Board().level, first.Board().level));
}

TEST(EndlessRun, ThePlanClimbsAlongTheCurveAndHoldsAtTheLatePlan) {
    Hardness before;
    int growths = 0;
    for (int step = 0; step < 120; ++step) {
        const LevelPlan plan = EndlessPlan(step);
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_TRUE(PlanHardness(plan) >= before);
        growths += PlanHardness(plan).cells > before.cells;
        EXPECT_NE(plan.layout, Layout::Open);
        EXPECT_LE(plan.minSwipes, plan.maxSwipes);
        before = PlanHardness(plan);
    }
    EXPECT_GE(growths, 6) << "boards grow step by step";
    for (int step : {48, 100, 5000}) {
        const LevelPlan late = EndlessPlan(step);
        EXPECT_EQ(late.width, 14);
        EXPECT_EQ(late.height, 20);
        EXPECT_EQ(late.wallPieces, 8);
        EXPECT_EQ(late.enemies, 6);
    }
    EXPECT_LT(PlanHardness(EndlessPlan(0)).cells, PlanHardness(EndlessPlan(48)).cells);
}

TEST(EndlessRun, HardnessIsAtLeastWhenEveryPartIs) {
    const Hardness base{100, 5, 2, 10};
    EXPECT_TRUE((Hardness{100, 5, 2, 10} >= base));
    EXPECT_TRUE((Hardness{120, 5, 3, 10} > base));
    EXPECT_TRUE((Hardness{100, 4, 2, 10} < base));
    EXPECT_FALSE((Hardness{120, 4, 2, 10} >= base)) << "more cells do not make up for fewer walls";
    EXPECT_FALSE((Hardness{120, 4, 2, 10} <= base));
}
