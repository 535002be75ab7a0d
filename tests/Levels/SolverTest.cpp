// The level tools' solver: shortest solutions, boards that cannot be won, the best-first
// fallback, and solutions that never leave the outcome to the random seeds.
#include <gtest/gtest.h>

#include "Levels/Generator.h"
#include "Levels/Solver.h"
#include "Levels/LevelDrawing.h"

using LevelDrawing::Draw;
using namespace Levels;

TEST(Solver, AnOpenBoardFromACornerTakesFourSwipesRoundTheEdge) {
    const LevelDrawing::Drawn drawn = Draw({".....", ".....", ".....", ".....", "p...."});
    const Solution solution = Solve(drawn.board);
    ASSERT_TRUE(solution.found);
    EXPECT_TRUE(solution.shortest);
    EXPECT_EQ(solution.swipes.size(), 4u);
    EXPECT_TRUE(Verify(drawn.board, solution.swipes));
}

TEST(Solver, ABoardThatCannotBeWonHasNoSolution) {
    // The piece only ever stops in the corners, so no trail crosses the centre cell, and the
    // centre touches the wall beside the start: whatever is captured first, the centre's region
    // is the largest one touching a wall, and it stays.
    const LevelDrawing::Drawn drawn = Draw({"...", "X..", "p.."});
    const Solution solution = Solve(drawn.board);
    EXPECT_FALSE(solution.found);
    EXPECT_LT(solution.states, 100u) << "every state was seen";
}

TEST(Solver, NoSwipeOfASolutionDependsOnTheSeeds) {
    // From the middle of the bottom row the first slide up splits the board into equal halves.
    for (const auto& rows : {std::vector<std::string>{".....", ".....", "..p.."},
                             std::vector<std::string>{".......", ".......", ".......", "...p..."}}) {
        const LevelDrawing::Drawn drawn = Draw(rows);
        const Solution solution = Solve(drawn.board);
        ASSERT_TRUE(solution.found) << LevelDrawing::Join(rows);
        State state = drawn.state;
        for (size_t i = 0; i < solution.swipes.size(); ++i) {
            const SwipeResult result = Play(drawn.board, state, solution.swipes[i]);
            ASSERT_TRUE(result.moved);
            bool allWon = true;
            for (const Outcome& outcome : result.outcomes) allWon &= outcome.won;
            EXPECT_TRUE(result.outcomes.size() == 1 || allWon) << "swipe " << i + 1 << " of " << solution.Letters();
            state = result.outcomes.front().after;
        }
        EXPECT_TRUE(Verify(drawn.board, solution.swipes));
    }
}

TEST(Solver, BestFirstTakesOverWhenBreadthFirstRunsOutOfRoom) {
    const GeneratedLevel level = GenerateLevel(PlanFor(60, 200), 1, {});
    ASSERT_TRUE(level.solution.found);
    std::string problem;
    const auto board = Board::FromLevel(level.level, problem);
    ASSERT_TRUE(board) << problem;
    const Solution exact = Solve(*board);
    const Solution quick = Solve(*board, {20, 400000});
    ASSERT_TRUE(exact.shortest);
    ASSERT_TRUE(quick.found);
    EXPECT_FALSE(quick.shortest);
    EXPECT_GE(quick.swipes.size(), exact.swipes.size());
    EXPECT_TRUE(Verify(*board, quick.swipes));
    std::printf("level plan 60: %zu swipes exact (%zu states), %zu best first (%zu states)\n", exact.swipes.size(),
                exact.states, quick.swipes.size(), quick.states);
}

TEST(Solver, VerifyNamesTheSwipeThatGoesWrong) {
    const LevelDrawing::Drawn drawn = Draw({".....", ".....", "p...."});
    std::string why;
    EXPECT_FALSE(Verify(drawn.board, {Direction::Left}, nullptr, &why));
    EXPECT_NE(why.find("swipe 1 (left) does not move"), std::string::npos) << why;
    EXPECT_FALSE(Verify(drawn.board, {Direction::Right}, nullptr, &why));
    EXPECT_NE(why.find("not full"), std::string::npos) << why;
    const LevelDrawing::Drawn split = Draw({".....", ".....", "..p.."});
    EXPECT_FALSE(Verify(split.board, {Direction::Top, Direction::Right}, nullptr, &why));
    EXPECT_NE(why.find("swipe 1 (up) leaves the capture to the random seeds"), std::string::npos) << why;
}
