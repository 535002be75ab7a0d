// Steady frames allocate nothing: once a board has been played through once (its pools, lists
// and callbacks grown), the same play again (a restart, slides that lay a trail and close it
// against walls and an enemy, the captures they make) and frames in which nobody touches the
// board make no heap allocation. Counted by this program's own operator new, which counts only
// while a test asks it to; the sanitizer builds keep their own allocator and skip the test.
#include <gtest/gtest.h>

#include "../../bench/CountingAllocator.h"
#include "Engine/Find.h"
#include "Flow/BoardProof.h"
#include "Scenes/GameFixture.h"

namespace {

using D = Direction;

class SteadyFrameAllocationTest : public GameTest {
protected:
    static BoardProof* Proof() { return Engine::FindObjectOfType<BoardProof>(); }
    // Allocations made while `work` runs.
    template <class Work>
    static long long Counted(Work work) {
        allocations = 0;
        counting = true;
        work();
        counting = false;
        return allocations;
    }
};

} // namespace

TEST_F(SteadyFrameAllocationTest, PlayAgainAndIdleFramesMakeNoHeapAllocation) {
#ifdef SLIDEPAINT_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator counts for itself";
#endif
    WriteLevel(0, {".......", //
                   "..X....", //
                   ".......", //
                   ".....E.", //
                   ".......", //
                   ".X.....", //
                   "P......"});
    Play(0);
    Start();
    // Up the left column and right along the top (trails closed at the border), then down the
    // right side onto the enemy and back left: trails, captures, an enemy met; no win.
    const D round[] = {D::Top, D::Right, D::Bottom, D::Left, D::Top};
    auto playRound = [&] {
        for (const D swipe : round) Swipe(swipe);
        RunFrames(120);
    };
    const std::string fresh = Picture();
    playRound();
    const std::string played = Picture();
    ASSERT_NE(played, fresh) << "the round painted nothing";
    ASSERT_FALSE(Manager()->isOver) << "the round won the board";
    for (int warm = 0; warm < 2; ++warm) { // everything grown again after restarts
        ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
        RunFrames(30);
        ASSERT_TRUE(Engine::Button::PressBound("StartGame"));
        playRound();
    }

    struct Case {
        const char* name;
        std::function<void()> work;
    };
    // Each restart hides the banners for a minute on a routine of its own: a minute passes, so
    // that no more of them run at once than in a player's steady play. The board is proven
    // again after each build, over a few frames; the counting begins once that is done.
    RunFrames(61 * 60);
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    for (int i = 0; i < 600 && !(Proof() && Proof()->Done()); ++i) RunFrames(1);
    ASSERT_TRUE(Proof() && Proof()->Done());
    RunFrames(30);
    ASSERT_TRUE(Engine::Button::PressBound("StartGame"));
    const Case cases[] = {
        {"the round played again after a restart", playRound},
        {"ten seconds of frames that nobody touches", [&] { RunFrames(600); }},
    };
    for (const Case& c : cases) {
        const long long made = Counted(c.work);
        EXPECT_EQ(made, 0) << c.name;
    }
    EXPECT_EQ(Picture(), played) << "the round played again painted what it did the first time";
}
