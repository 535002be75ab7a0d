// The proof of a board in slices: cut into any number of slices it finds what one run finds,
// and each verdict comes with the reason a player is shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Board/LevelFile.h"
#include "Levels/LevelDrawing.h"
#include "Levels/ProofTask.h"

using namespace Levels;

namespace {

LevelModel ShippedLevel(int id) {
    std::ifstream in(std::string(SLIDEPAINT_SOURCE_DIR) + "/Assets/Resources/Levels/" + std::to_string(id) + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    LevelFile::ReadResult read = LevelFile::Parse(text.str());
    EXPECT_TRUE(read.level) << "level " << id << ": " << read.error;
    return read.level.value_or(LevelModel{});
}

} // namespace

TEST(ProofTask, SlicesFindWhatOneRunFinds) {
    // Early, middle and late shipped levels; the smallest slices cut the search after every
    // few states, and the best-first levels (tiny breadth-first room) cross the phases in slices.
    for (int id : {4, 37, 88, 142, 199}) {
        SCOPED_TRACE("level " + std::to_string(id));
        const LevelModel level = ShippedLevel(id);
        for (const SolveLimits limits : {SolveLimits{}, SolveLimits{300, 400000}}) {
            ProofTask whole(level, {1e9, limits});
            whole.Run();
            ProofTask sliced(level, {1e9, limits});
            int slices = 1;
            while (!sliced.Advance(0.0)) ++slices;
            ASSERT_TRUE(whole.Proven()) << whole.Reason();
            EXPECT_EQ(sliced.Verdict(), whole.Verdict());
            EXPECT_EQ(sliced.Result().Letters(), whole.Result().Letters());
            EXPECT_EQ(sliced.Result().states, whole.Result().states);
            EXPECT_GT(slices, 2) << "the search was cut into slices";
            std::string problem;
            const auto board = Board::FromLevel(level, problem);
            EXPECT_TRUE(Verify(*board, sliced.Result().swipes));
            EXPECT_EQ(sliced.Par(), static_cast<int>(sliced.Result().swipes.size()));
        }
    }
}

TEST(ProofTask, EachVerdictSaysWhy) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        ProofBudget budget;
        ProofVerdict verdict;
        std::string reason; // the start of it
        int par = 0;
    };
    const std::vector<std::string> wide = {".......", ".......", ".......", ".......", ".......",
                                           ".......", ".......", ".......", "p......"};
    const Case cases[] = {
        {"an open board from a corner", {".....", ".....", ".....", "p...."}, {}, ProofVerdict::Shortest, "", 4},
        // The piece only ever stops in the corners, so no trail crosses the centre cell, and the
        // centre's region is the largest one touching a wall whatever is captured first.
        {"a cell no trail reaches",
         {"...", "X..", "p.."},
         {},
         ProofVerdict::Unwinnable,
         "the cell 1,1 can never be painted"},
        // Every cell is painted on some way of playing, never all on one.
        {"every cell painted, never all at once",
         {".X.", ".p.", ".X."},
         {},
         ProofVerdict::Unwinnable,
         "no order of swipes fills the board"},
        {"little room for the exact search", wide, {1e9, {3, 400000}}, ProofVerdict::Found, ""},
        {"no room at all", wide, {1e9, {3, 6}}, ProofVerdict::OutOfBudget, "the search gave up after "},
        {"no time at all", wide, {0.0, {}}, ProofVerdict::OutOfBudget, "the search ran out of its 0 s budget"},
        {"no time at all, said in its figure",
         wide,
         {-0.25, {}},
         ProofVerdict::OutOfBudget,
         "the search ran out of its -0.25 s budget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProofTask task(LevelDrawing::LevelOf(c.rows), c.budget);
        task.Run();
        EXPECT_TRUE(task.Done());
        EXPECT_EQ(task.Verdict(), c.verdict) << VerdictName(task.Verdict()) << ": " << task.Reason();
        EXPECT_EQ(task.Reason().rfind(c.reason, 0), 0u) << task.Reason();
        EXPECT_EQ(task.Proven(), task.Reason().empty());
        if (c.par > 0) { EXPECT_EQ(task.Par(), c.par); }
        if (task.Proven()) {
            EXPECT_TRUE(Verify(LevelDrawing::Draw(c.rows).board, task.Result().swipes)) << task.Result().Letters();
        } else {
            EXPECT_EQ(task.Par(), 0);
        }
    }
}

TEST(ProofTask, ABoardTheModelRefusesIsDoneAtOnceWithTheModelsProblem) {
    LevelModel onStart = LevelDrawing::LevelOf({"...", "E..", "..."});
    onStart.PlayerModel.Position = onStart.EnemyModels.front().StartPosition;
    LevelModel offCell = LevelDrawing::LevelOf({"...", "p..", "..."});
    offCell.PlayerModel.Position.x = 0.5f;
    const std::pair<LevelModel, const char*> cases[] = {{onStart, "stands on the piece's start"},
                                                        {offCell, "which is not the centre of a cell"},
                                                        {LevelModel{}, "the board has no cells"}};
    for (const auto& [level, problem] : cases) {
        ProofTask task(level);
        EXPECT_TRUE(task.Done());
        EXPECT_TRUE(task.Advance(0.004));
        EXPECT_EQ(task.Verdict(), ProofVerdict::BadBoard);
        EXPECT_NE(task.Reason().find(problem), std::string::npos) << task.Reason();
    }
}
