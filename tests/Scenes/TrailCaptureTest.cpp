// Playing boards with swipes in the real game scene: trails, captures, enemies and wins.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Board/AreaCapture.h"
#include "Board/CellActor.h"
#include "Board/CellRise.h"
#include "Engine/ObjectPool.h"
#include "Engine/Physics.h"
#include "Engine/Random.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Time.h"
#include "Engine/UI/Image.h"
#include "Flow/UIContext.h"
#include "Flow/UiIngame.h"
#include "Scenes/GameFixture.h"

namespace {
using D = Direction;
} // namespace

// In a picture the P covers the cell under the piece, so four '#' and the P stand for the five
// painted cells of 25. The z of -1 is the piece's own plane, kept through the slide.
TEST_F(GameTest, FirstSlideAlongTheBottomRowPaintsOnlyItsTrail) {
    WriteLevel(0, {".....", ".....", ".....", ".....", "P...."});
    Play(0);
    Start();
    // A bare stroke leaves the slide running, so the destination can be read before Settle lets
    // the piece arrive and the trail close.
    Stroke({40, 0});
    EXPECT_EQ(Controller()->destination, Engine::Vector3(4, 0, -1)) << "the last cell before the right border";
    Settle();
    EXPECT_EQ(Picture(), Rows({".....", ".....", ".....", ".....", "####P"}));
    EXPECT_FLOAT_EQ(Board()->GetDrawnPercentage(), 5.0f / 25.0f);
    EXPECT_FALSE(Piece()->IsDrawing);
    EXPECT_TRUE(Piece()->DrawnCells.empty());
    EXPECT_EQ(Piece()->Transform().Position(), Engine::Vector3(4, 0, -1));
}

// Follows the fill of the level bar next to the board's own share. It has to be brought up to date
// by a build as well as by a closed trail, or a restart would go on showing the old board's
// progress.
TEST_F(GameTest, ThePaintedShareReachesTheLevelFillAfterEachBuildAndEachClosedTrail) {
    WriteLevel(0, {".....", "...E.", ".....", "P...."});
    Play(0);
    UiIngame* ingame = UIContext::GetElement<UiIngame>();
    ASSERT_NE(ingame, nullptr);
    ASSERT_TRUE(ingame->LevelFill);
    auto fill = [&] { return ingame->LevelFill->FillAmount(); };
    EXPECT_FLOAT_EQ(fill(), 1.0f / 20.0f) << "the enemy counts as painted";
    Start();
    Swipe(D::Right);
    // The piece's own cell was not counted at the start, only the enemy's. The slide along the
    // bottom row paints five cells, its starting cell among them, so 1 + 5 = 6 of 20.
    EXPECT_FLOAT_EQ(fill(), 6.0f / 20.0f);
    Swipe(D::Top);
    EXPECT_FLOAT_EQ(fill(), Board()->GetDrawnPercentage());
    EXPECT_GT(fill(), 6.0f / 20.0f);
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    RunFrames(1);
    EXPECT_FLOAT_EQ(fill(), 1.0f / 20.0f) << "the rebuilt board";
}

// After a trail closes, the unpainted regions are painted except the largest, and the largest is
// painted too when it touches neither a wall nor the border. In the first case the column at x = 2
// leaves 8 cells on the left and 12 on the right, so the left side goes. In the ring case the rest
// of the board touches the border until the fourth slide, which leaves a 2x2 pocket that touches
// nothing.
TEST_F(GameTest, ClosedTrailsCaptureWhatTheyCutOff) {
    struct Case {
        const char* what;
        std::vector<std::string> level;
        std::vector<D> swipes;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"a column cuts a 6x4 board: the 2x4 side is painted",
         {"......", "......", "......", "..P..."},
         {D::Top},
         {"##P...", "###...", "###...", "###..."}},
        {"a ring closes round a 2x2 pocket, which touches nothing: all painted",
         {"....", "....", "....", "P..."},
         {D::Right, D::Top, D::Left, D::Bottom},
         {"####", "####", "####", "P###"}},
        {"a ring round a wall: the pocket touches the wall and, as the largest, stays",
         {".....", ".....", "..X..", ".....", "P...."},
         {D::Right, D::Top, D::Left, D::Bottom},
         {"#####", "#...#", "#.X.#", "#...#", "P####"}},
        {"a slide from ground to ground paints nothing new",
         {"....", "....", "P..."},
         {D::Right, D::Left},
         {"....", "....", "P###"}},
    };
    for (const Case& c : cases) {
        WriteLevel(0, c.level);
        Play(0);
        Start();
        for (D swipe : c.swipes) Swipe(swipe);
        EXPECT_EQ(Picture(), Rows(c.after)) << c.what;
    }
}

// The column at x = 2 of a 5x3 board leaves two sides of six cells each, so size cannot decide and
// a random draw does. Ten seeds have to show both outcomes, and no third one.
TEST_F(GameTest, EquallyLargeSidesOfACutLeaveOneUnpaintedChosenByTheSeeds) {
    std::set<std::string> outcomes;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        WriteLevel(0, {".....", ".....", "..P.."});
        Play(0);
        Start();
        // Seeded right before the swipe, so that the draw depends on the seed alone and not on
        // random numbers used up while the board was built.
        Engine::Random::InitState(seed);
        Swipe(D::Top);
        const std::string after = Picture();
        EXPECT_TRUE(after == Rows({"##P..", "###..", "###.."}) || after == Rows({"..P##", "..###", "..###"})) << after;
        outcomes.insert(after);
    }
    EXPECT_EQ(outcomes.size(), 2u);
}

// The enemy at (3, 1) stops the slide at (2, 1), and the trail closes there as it would at a
// border. Nothing is cut off yet, since the cells above and below the trail still meet through the
// columns to its right.
TEST_F(GameTest, RunningIntoAnEnemyClosesTheTrailAndTheAttemptGoesOn) {
    WriteLevel(0, {".....", "P..E.", "....."});
    Play(0);
    Start();
    Swipe(D::Right);
    EXPECT_EQ(Picture(), Rows({".....", "##PE.", "....."}));
    EXPECT_FALSE(Piece()->IsDrawing);
    EXPECT_FALSE(Manager()->levelfailui->ActiveSelf());
    EXPECT_TRUE(Manager()->IsGameStarted);
    EXPECT_FALSE(Manager()->isOver);
    // Going down from (2, 1) to (2, 0) cuts off the two cells in the lower left corner. They are
    // painted as the smaller region, which shows that the trail closed at the enemy became ground.
    Swipe(D::Bottom);
    EXPECT_EQ(Picture(), Rows({".....", "###E.", "##P.."})) << "swipes are still taken";
}

// The three rows put a wall, an enemy and the right border directly beside the piece. A refused
// swipe must not open a trail either, so the drawing flag and the trail list are checked as well
// as the position.
TEST_F(GameTest, SwipesAgainstSomethingRightNextToThePieceAreIgnored) {
    for (const char* row : {"PX...", "PE...", "....P"}) {
        WriteLevel(0, {".....", row});
        Play(0);
        Start();
        RunFrames(40); // the enemy has grown in
        const Engine::Vector2 before = PieceAt();
        Stroke({40, 0});
        EXPECT_FALSE(Controller()->isMoving) << row;
        EXPECT_FALSE(Piece()->IsMoving) << row;
        RunFrames(30);
        EXPECT_EQ(PieceAt(), before) << row;
        EXPECT_FALSE(Piece()->IsDrawing) << row;
        EXPECT_TRUE(Piece()->DrawnCells.empty()) << row;
    }
}

TEST_F(GameTest, OnlyQuickEnoughStraightishFingerMovesSteer) {
    struct Case {
        Engine::Vector2 move;
        Engine::Vector2 endsAt;
    };
    // The larger component of the move names the side, with y growing upwards: (-40, 39) goes left
    // by a single unit, and (-0.5, -3) goes down. The piece starts at (2, 2), so that end point
    // means the move was refused.
    const Case cases[] = {
        {{2, 0}, {2, 2}},      // not more than minSwipeDistance
        {{3, 1}, {4, 2}},      // right
        {{2, 2}, {2, 2}},      // an exact diagonal names no direction
        {{-0.5f, -3}, {2, 0}}, // down
        {{-40, 39}, {0, 2}},   // left
    };
    for (const Case& c : cases) {
        WriteLevel(0, {".....", ".....", "..P..", ".....", "....."});
        Play(0);
        Start();
        Stroke(c.move);
        Settle();
        EXPECT_EQ(PieceAt(), c.endsAt) << c.move.x << "," << c.move.y;
    }
}

// Steering is off after the first build and again after a restart, and in both cases only pressing
// the prompt turns it on. The strokes made too early must have no effect later either, so frames
// pass before the position is read.
TEST_F(GameTest, SwipesDoNothingUntilTheStartPromptIsPressed) {
    WriteLevel(0, {".....", "P...."});
    Play(0);
    RunFrames(30);
    ASSERT_TRUE(Manager()->touchStartUI->ActiveSelf());
    // A stroke over the prompt presses it as it lifts; its own movement came too early.
    Stroke({40, 0});
    RunFrames(30);
    EXPECT_EQ(PieceAt(), Engine::Vector2(0, 0));
    EXPECT_FALSE(Manager()->touchStartUI->ActiveSelf());
    EXPECT_TRUE(Manager()->restartBtn->ActiveSelf());
    Swipe(D::Right);
    EXPECT_EQ(PieceAt(), Engine::Vector2(4, 0));

    // A restart disables steering until the prompt is back and pressed.
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    // Checked before another frame runs: the press itself has to disable steering, or a swipe in
    // the same frame could reach the board being rebuilt.
    EXPECT_TRUE(Controller()->IsInputDisabled);
    EXPECT_FALSE(Manager()->restartBtn->ActiveSelf());
    // The prompt is not up yet, so this stroke has nothing to press and nothing to steer. The
    // piece stands at (0, 0) because the rebuild put it back from (4, 0).
    Stroke({0, 40});
    RunFrames(10);
    EXPECT_EQ(PieceAt(), Engine::Vector2(0, 0));
    RunFrames(15);
    EXPECT_TRUE(Manager()->touchStartUI->ActiveSelf()) << "drawCellDuration after the build";
    Start();
    Swipe(D::Top);
    EXPECT_EQ(PieceAt(), Engine::Vector2(0, 1));
}

// The column at x = 2 cuts the 6x4 board into 8 cells on the left, with the enemy at (0, 2), and
// 12 on the right, with the one at (4, 1). Only the smaller side is captured, so only its enemy
// may explode.
TEST_F(GameTest, ACapturedEnemyExplodesOnTimeWhileOneInTheKeptRegionStays) {
    WriteLevel(0, {"......", "E.....", "....E.", "..P..."});
    Play(0);
    Start();
    // Both enemies are looked up before the stroke, because the capture takes the exploding one
    // out of EnemyActors while the test still has to watch it burst and go inactive.
    EnemyActor* captured = Board()->EnemyActors[0].Get();
    EnemyActor* kept = Board()->EnemyActors[1].Get();
    ASSERT_EQ(captured->Transform().Position(), Engine::Vector3(0, 2, -1));
    Stroke({0, 40});
    double capturedAt = -1.0;
    for (int i = 0; i < 120 && capturedAt < 0.0; ++i) {
        RunFrames(1);
        if (captured->IsExploded) capturedAt = Engine::Time::time;
    }
    ASSERT_GE(capturedAt, 0.0);
    EXPECT_EQ(Board()->EnemyActors.size(), 1u);
    EXPECT_FALSE(captured->Collider->Enabled()) << "no obstacle from the moment it is sent to explode";
    EXPECT_TRUE(captured->Mesh->isVisible);
    double burstAt = -1.0, returnedAt = -1.0;
    for (int i = 0; i < 120 && returnedAt < 0.0; ++i) {
        RunFrames(1);
        if (burstAt < 0.0 && !captured->Mesh->isVisible) burstAt = Engine::Time::time;
        if (!captured->Object().ActiveSelf()) returnedAt = Engine::Time::time;
    }
    // A single enemy waits one step of 0.8 / 15, about 0.053 seconds, then bursts, and goes
    // inactive 0.8 seconds later. The test sees events only at frame ends, hence the allowance of
    // one frame: the wait ends on the fourth frame, at about 0.067 seconds.
    const double step = 0.8 / 15.0, frame = 1.0 / 60.0 + 1e-6;
    EXPECT_GE(burstAt - capturedAt, step);
    EXPECT_LE(burstAt - capturedAt, step + frame);
    EXPECT_GE(returnedAt - burstAt, 0.8 - frame);
    EXPECT_LE(returnedAt - burstAt, 0.8 + frame);
    EXPECT_FALSE(kept->IsExploded);
    EXPECT_TRUE(kept->Object().ActiveSelf());
    EXPECT_TRUE(kept->Collider->Enabled());
    Settle();
    EXPECT_EQ(Picture(), Rows({"##P...", "###...", "###.E.", "###..."}));
}

// The enemies are marked by hand and sent off together, without a capture, so that their heights
// and number can be chosen freely. StartExplosion empties the board's list at once and the bursts
// follow over time.
TEST_F(GameTest, MarkedEnemiesExplodeLowestFirstSpreadOverAtMostEightTenths) {
    struct Case {
        std::vector<float> rows; // y of each enemy, in file order
        std::vector<int> order;  // file indices in the order they burst
        double lastDelay;
    };
    std::vector<float> twenty;
    std::vector<int> twentyOrder;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back(static_cast<float>(19 - i));
        twentyOrder.push_back(19 - i);
    }
    // Three enemies take steps of 0.8 / 15, so the last bursts at 0.16 seconds. Twenty such steps
    // would take about 1.07 seconds, so there the steps have to shrink for the last to burst at
    // 0.8. The heights of the twenty fall from 19 to 0, which makes the expected order the file
    // order reversed.
    const std::vector<Case> cases = {{{4, 1, 2}, {1, 2, 0}, 3 * 0.8 / 15}, {twenty, twentyOrder, 0.8}};
    for (const Case& c : cases) {
        LevelModel level = Draw(std::vector<std::string>(20, std::string("P") + std::string(20, '.')));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EnemyModel enemy;
            // Each enemy gets a column of its own, from x = 1 on, so that no two share a cell.
            enemy.StartPosition = {static_cast<float>(i + 1), c.rows[i], -1};
            level.EnemyModels.push_back(enemy);
        }
        WriteLevel(0, level);
        Play(0);
        // This has to be a copy: StartExplosion clears the board's list, and the index in the copy
        // is what names an enemy by its file order below.
        const auto enemies = Board()->EnemyActors;
        for (const auto& enemy : enemies) enemy->IsExploded = true;
        const double sentAt = Engine::Time::time;
        Board()->StartExplosion();
        EXPECT_TRUE(Board()->EnemyActors.empty());
        std::vector<int> bursts;
        std::vector<double> times;
        for (int frame = 0; frame < 90; ++frame) {
            RunFrames(1);
            for (size_t i = 0; i < enemies.size(); ++i)
                if (!enemies[i]->Mesh->isVisible && std::find(bursts.begin(), bursts.end(), int(i)) == bursts.end()) {
                    bursts.push_back(static_cast<int>(i));
                    times.push_back(Engine::Time::time - sentAt);
                }
        }
        // Several may burst in one frame: compare the order by burst time, then by file order.
        EXPECT_EQ(bursts.size(), c.order.size());
        // Sorting starts from the expected order, and a stable sort leaves enemies that burst in
        // the same frame where they are. The result differs from the expected order only when an
        // enemy burst in an earlier frame than one that should have gone before it.
        std::vector<int> byTime(c.order);
        std::stable_sort(byTime.begin(), byTime.end(), [&](int a, int b) {
            auto at = [&](int i) { return times[std::find(bursts.begin(), bursts.end(), i) - bursts.begin()]; };
            return at(a) < at(b);
        });
        EXPECT_EQ(byTime, c.order);
        ASSERT_FALSE(times.empty());
        EXPECT_GE(times.back(), c.lastDelay - 1e-6);
        EXPECT_LE(times.back(), c.lastDelay + 1.0 / 60.0 + 1e-6);
    }
}

// The actors come from a pool, so the new board can be using the very objects that still had an
// explosion waiting. One left running would hide an enemy of the new board or switch off its
// collider.
TEST_F(GameTest, BuildingTheNextBoardCancelsPendingExplosions) {
    WriteLevel(0, {"E...", "E...", "P..E"});
    Play(0);
    RunFrames(40);
    for (const auto& enemy : Board()->EnemyActors) enemy->IsExploded = true;
    Board()->StartExplosion();
    // Restarted with no frame in between, so that all three explosions are still waiting. The 120
    // frames after it are two seconds, longer than the delay and the burst together.
    Manager()->restrtbutton();
    RunFrames(120);
    ASSERT_EQ(Board()->EnemyActors.size(), 3u);
    for (const auto& enemy : Board()->EnemyActors) {
        EXPECT_TRUE(enemy->Object().ActiveSelf());
        EXPECT_FALSE(enemy->IsExploded);
        EXPECT_TRUE(enemy->Mesh->isVisible);
        EXPECT_TRUE(enemy->Collider->Enabled());
        EXPECT_FALSE(enemy->BreakParticle->IsPlaying());
    }
    EXPECT_EQ(Picture(), Rows({"E...", "E...", "P..E"}));
}

// Exploded enemies go back to the pool by themselves, before the next build clears the old board.
// The build has to leave those out: an object returned twice could be lent to two enemies at once.
TEST_F(GameTest, EnemiesBackInTheirPoolAfterExplodingAreNotReturnedAgainByTheNextBuild) {
    WriteLevel(0, {"E.E.E", ".....", "E...E", "P...."});
    Play(0);
    RunFrames(40);
    const int idle = Engine::ObjectPool::instance->AvailableCount("EnemyActor");
    for (const auto& enemy : Board()->EnemyActors) enemy->IsExploded = true;
    Board()->StartExplosion();
    RunFrames(120); // burst and back in the pool
    // All five enemies have come back on top of those that were idle. The rebuild then borrows
    // five again, so the count must fall to exactly the old number.
    EXPECT_EQ(Engine::ObjectPool::instance->AvailableCount("EnemyActor"), idle + 5);
    Manager()->restrtbutton();
    RunFrames(1);
    EXPECT_FALSE(LogContains("already in pool"));
    EXPECT_EQ(Board()->EnemyActors.size(), 5u);
    EXPECT_EQ(Engine::ObjectPool::instance->AvailableCount("EnemyActor"), idle) << "each enemy lent once";
    EXPECT_EQ(Picture(), Rows({"E.E.E", ".....", "E...E", "P...."}));
}

// The record asks for random movement, a speed, a path and twice the size. None of it may show:
// after two seconds the enemy still stands at its start position and has grown to 0.9.
TEST_F(GameTest, EnemiesStandStillAndGrowToNineTenthsWhateverTheirRecordSays) {
    LevelModel level = Draw({"....", "P..."});
    EnemyModel restless;
    restless.IsRandom = true;
    restless.Speed = 4;
    restless.Path = {{3, 1}, {3, 0}};
    restless.Scale = {2, 2, 2};
    restless.StartPosition = {3, 1, -1};
    level.EnemyModels.push_back(restless);
    WriteLevel(0, level);
    Play(0);
    EnemyActor* enemy = Board()->EnemyActors[0].Get();
    EXPECT_LT(enemy->Transform().LocalScale().x, 0.2f) << "grows in from nothing";
    RunFrames(120);
    EXPECT_EQ(enemy->Transform().Position(), Engine::Vector3(3, 1, -1));
    EXPECT_NEAR(enemy->Transform().LocalScale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(enemy->Transform().LocalScale().z, 0.9f, 1e-5f);
    EXPECT_EQ(enemy->Object().Layer(), EnemyActor::Layer);
    // The actor refers to the record inside the current level itself, not to a copy of it.
    EXPECT_EQ(enemy->Model.get(), &Board()->CurrentLevel->EnemyModels[0]);
}

TEST_F(GameTest, OneEnemyOnTwentyCellsCountsAsTheTwentiethPaintedCell) {
    WriteLevel(0, {"E....", ".....", ".....", "....P"});
    Play(0);
    Start();
    // Left paints the bottom row, and top climbs the left column to (0, 2), under the enemy. Right
    // along y = 2 cuts off four cells at y = 1, fewer than the five of the top row, so they are
    // painted. Top then adds (4, 3). That makes 16 painted cells and the enemy's, 17 of 20, which
    // is not yet a win.
    for (D swipe : {D::Left, D::Top, D::Right, D::Top}) Swipe(swipe);
    EXPECT_EQ(Picture(), Rows({"E...P", "#####", "#####", "#####"}));
    EXPECT_FALSE(Manager()->isOver);
    int paintedAtWin = -1;
    size_t enemiesAtWin = 0;
    // Counts at the moment the win is logged, since the win sequence paints the remaining cells
    // soon after. Cells of the open trail count too, and the guard keeps the first count if the
    // line is logged again.
    OnLog("Waiting for player finish moving.", [&] {
        if (paintedAtWin >= 0) return;
        paintedAtWin = 0;
        for (const auto& cell : Board()->CellActors) paintedAtWin += cell->IsDrawn || cell->IsDrawing;
        enemiesAtWin = Board()->EnemyActors.size();
    });
    // The last slide adds (3, 3), (2, 3) and (1, 3): 19 painted cells and the enemy's cell make 20
    // of 20.
    Swipe(D::Left);
    ASSERT_TRUE(Manager()->isOver);
    EXPECT_EQ(paintedAtWin, 19) << "won by the newest trail cell, the enemy's cell unpainted";
    EXPECT_EQ(enemiesAtWin, 1u);

    // The win sequence: every cell painted, the enemy explodes, the panel comes up.
    RunFrames(150);
    EXPECT_TRUE(Manager()->levelcomplteui->ActiveSelf());
    EXPECT_FALSE(Manager()->IsGameStarted);
    EXPECT_TRUE(Manager()->IsGameEnded);
    EXPECT_TRUE(Controller()->IsInputDisabled);
    EXPECT_TRUE(Board()->CellAt(0, 3)->IsDrawn);
    EXPECT_TRUE(Board()->EnemyActors.empty());
    EXPECT_EQ(GameData::instance()->currentLevel, 1);
    EXPECT_EQ(Manager()->LevelProgress, 1);
    const Engine::Vector2 at = PieceAt();
    Stroke({0, -40});
    RunFrames(30);
    EXPECT_EQ(PieceAt(), at) << "no steering after a win";
}

// The share that decides a win includes the cells of the open trail, so on a board of one row the
// third cell wins while the piece is still drawing. The win then has to wait for the slide to end
// before the piece is at rest.
TEST_F(GameTest, TheBoardCanBeWonBeforeTheTrailCloses) {
    WriteLevel(0, {"P.."});
    Play(0);
    Start();
    bool drawingAtWin = false;
    size_t trailAtWin = 0;
    OnLog("Waiting for player finish moving.", [&] {
        drawingAtWin = Piece()->IsDrawing;
        std::set<CellActor*> trail; // a cell can be listed twice
        for (const auto& cell : Piece()->DrawnCells) trail.insert(cell.Get());
        trailAtWin = trail.size();
    });
    Stroke({40, 0});
    // Stops at the frame of the win instead of settling, so that the short wait for the piece to
    // come to rest can be checked apart from the panel that follows.
    for (int i = 0; i < 60 && !Manager()->isOver; ++i) RunFrames(1);
    ASSERT_TRUE(Manager()->isOver);
    EXPECT_TRUE(drawingAtWin) << "the win began with the trail still open";
    EXPECT_EQ(trailAtWin, 3u);
    RunFrames(3);
    EXPECT_TRUE(Manager()->IsGameEnded);
    EXPECT_EQ(glm::length(Piece()->Body->velocity), 0.0f);
    RunFrames(150);
    EXPECT_TRUE(Manager()->levelcomplteui->ActiveSelf());
    EXPECT_EQ(Manager()->restartBtn->ActiveSelf(), false);
}

TEST_F(GameTest, ACellCountsOnceHoweverManyEnemiesStandOnItAndAnEnemyOnAWallCountsNothing) {
    // Boards the level files cannot hold but the editor can make: enemies put on the built
    // board, on a cell that already has one or on a wall. A board is won only when every cell
    // without an enemy has been reached.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Engine::Vector2> added; // enemies put on the built board
        int cells, enemyCells;              // the share at the start is enemyCells / cells
    };
    // In the second case, counting each enemy would start the share at 2 of 5 and win after three
    // cells, with one the piece never reached. Counted by cell it starts at 1 of 5 and takes four.
    // A wall has no cell, so an enemy on one adds nothing: "P..X" starts at 0 of 3 and needs all
    // three.
    const std::vector<Case> cases = {
        {"one enemy on its cell", {"P..E"}, {}, 4, 1},
        {"a second enemy on the same cell", {"P...E"}, {{4, 0}}, 5, 1},
        {"three enemies on one cell", {"P...E"}, {{4, 0}, {4, 0}}, 5, 1},
        {"an enemy on a wall", {"P..X"}, {{3, 0}}, 3, 0},
        {"an enemy on a wall beside one on a cell", {"P..EX"}, {{4, 0}}, 4, 1},
    };
    for (const Case& c : cases) {
        WriteLevel(0, c.rows);
        Play(0);
        for (const Engine::Vector2 at : c.added) {
            Engine::SceneObject* object =
                Engine::ObjectPool::instance->Borrow("EnemyActor", {at.x, at.y, -1.0f}, Engine::Math::Identity());
            EnemyActor* enemy = object->GetComponent<EnemyActor>();
            enemy->ApplyModel(std::make_shared<EnemyModel>());
            // The enemy goes straight into the board's list after the build, so the share has to
            // be worked out from the enemies as they stand now, not from a number fixed when the
            // board was built.
            Board()->EnemyActors.emplace_back(enemy);
            Board()->PooledActors.emplace_back(object);
        }
        ASSERT_EQ(static_cast<int>(Board()->CellActors.size()), c.cells) << c.what;
        EXPECT_FLOAT_EQ(Board()->GetDrawnPercentage(), static_cast<float>(c.enemyCells) / static_cast<float>(c.cells))
            << c.what;
        Start();
        int reachedAtWin = -1;
        OnLog("Waiting for player finish moving.", [&] {
            if (reachedAtWin >= 0) return;
            reachedAtWin = 0;
            for (const auto& cell : Board()->CellActors) reachedAtWin += cell->IsDrawn || cell->IsDrawing;
        });
        Swipe(D::Right);
        EXPECT_TRUE(Manager()->isOver) << c.what;
        EXPECT_EQ(reachedAtWin, c.cells - c.enemyCells) << c.what << ": won with a cell the piece never reached";
        // Each case ends in a won game, so the fixture is taken down and set up again by hand
        // rather than carrying that game into the next case.
        TearDown();
        SetUp();
    }
}

// The capture's bookkeeping, cell by cell, on boards drawn with their ground ('#', made the
// player's ground before the capture), their walls and the piece standing still: every captured cell is painted as
// AddCellToPlayer paints one (ground, flood mark, look, counts, the board's spots), joins the
// ground in the flood's region order, and its top joins the rise in board order. Some boards
// are built after a larger one, whose ground table the piece keeps (another width or height
// of table than the board's).
TEST_F(GameTest, ACaptureBooksEachCapturedCellAsAPaintedCellOfTheGround) {
    struct Case {
        const char* what;
        std::vector<std::string> before; // played first when not empty: its ground table stays
        std::vector<std::string> board, after;
    };
    // In the first case the ground column at x = 2 shuts off pockets of 2 and 6 cells on its left,
    // while the 11 cells on the right hang together down the last column. The pockets are painted
    // and the 11 stay, so 11 cells of ground become 19 of 30.
    const std::vector<Case> cases = {
        {"pockets and a cut",
         {},
         {"..#...", "###.#.", "..#.#.", "..###.", "..#..P"},
         {"###...", "###.#.", "###.#.", "#####.", "###..P"}},
        {"walls and scattered ground",
         {},
         {"#.X.#..", ".#.#X#.", "#.#..#.", "X#.##X.", ".#...#P"},
         {"##X##..", "####X#.", "######.", "X####X.", "######P"}},
        {"after a taller and wider board",
         {"........", "........", "........", "........", "........", "P......."},
         {"..#...", "###.#.", "..#.#.", "..###.", "..#..P"},
         {"###...", "###.#.", "###.#.", "#####.", "###..P"}},
        {"after a narrower, taller board",
         {"...", "...", "...", "...", "...", "...", "P.."},
         {".#..", "#.#.", ".#.#", "P..#"},
         {"####", "####", ".#.#", "P..#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelModel level = Draw(c.board);
        if (!c.before.empty()) {
            WriteLevel(0, c.before);
            Play(0);
            // Puts ground in the far corner of the larger board, so that its table is in use up to
            // the last entry. The smaller board is then built in the same scene, and any entry
            // read with the old width or height would show as false ground.
            Piece()->AddCellToPlayer(*Board()->CellAt(Board()->Width() - 1, Board()->Height() - 1));
            Board()->BoardToBuild = std::make_shared<LevelModel>(level);
            Board()->LoadNextLevel(0);
        } else {
            WriteLevel(0, level);
            Play(0);
        }
        const int width = Board()->Width(), height = Board()->Height();
        ASSERT_EQ(width, static_cast<int>(c.board.front().size()));
        ASSERT_EQ(height, static_cast<int>(c.board.size())) << Board()->CurrentLevelRead.problem;
        // The rows are written from the top down while y counts from the bottom: on a board five
        // high, y = 0 is row 4.
        const auto cellOf = [&](const std::vector<std::string>& rows, int x, int y) {
            return rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)];
        };
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (cellOf(c.board, x, y) == '#') Piece()->AddCellToPlayer(*Board()->CellAt(x, y));
        const std::vector<Engine::Ref<CellActor>> groundBefore = Piece()->PlayerCells;
        // Tops that are already rising stay at the front of that list, so the capture's own begin
        // at this index.
        const size_t risingBefore = CellRise::Rising().size();
        // What the flood finds on the board as it stands, with the seed the capture will use.
        AreaCapture flood;
        // The flood may draw random numbers, so the same seed is set here and again before the
        // real capture. This run has to come first, because the capture changes the spots it
        // reads.
        Engine::Random::InitState(3);
        flood.Run(width, height, Board()->Spots());
        std::vector<CellActor*> expectedGround;
        const auto areas = flood.Areas();
        // Every region but the last is captured, and the last one as well when it has no wall. The
        // cells are flat indices into the board's map.
        for (size_t a = 0; a < areas.size(); ++a)
            if (a + 1 < areas.size() || !areas[a].HasWall)
                for (int p : areas[a].Cells) expectedGround.push_back(Board()->CellMap[static_cast<size_t>(p)].Get());

        Engine::Random::InitState(3);
        // Called directly, without a slide, so that no trail cells mix with the captured ones.
        Piece()->CalculateAreas();

        std::vector<CellActor*> ground;
        for (const Engine::Ref<CellActor>& cell : Piece()->PlayerCells) ground.push_back(cell.Get());
        ASSERT_GE(ground.size(), groundBefore.size());
        // The old ground must remain the unchanged front of the list, with the captured cells only
        // added behind it.
        for (size_t i = 0; i < groundBefore.size(); ++i) EXPECT_EQ(ground[i], groundBefore[i].Get());
        EXPECT_EQ(std::vector<CellActor*>(ground.begin() + static_cast<long>(groundBefore.size()), ground.end()),
                  expectedGround)
            << "the captured cells join the ground in the flood's region order";
        std::vector<Engine::MeshRenderer*> expectedRise;
        int painted = 0, cells = 0;
        // Column by column, each from the bottom up, is the board order: the flat index is x *
        // height + y, so on a board five high (1, 0) comes at 5, right after (0, 4). The expected
        // tops are gathered in this same order.
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
                CellActor* cell = Board()->CellAt(x, y);
                const size_t at = static_cast<size_t>(x * height + y);
                if (cellOf(c.after, x, y) == 'X') {
                    EXPECT_EQ(cell, nullptr);
                    EXPECT_EQ(Board()->Spots()[at], Spot::None);
                    continue;
                }
                ASSERT_NE(cell, nullptr);
                ++cells;
                const bool isPainted = cellOf(c.after, x, y) == '#';
                const bool captured = isPainted && cellOf(c.board, x, y) != '#';
                painted += isPainted;
                EXPECT_EQ(cell->IsDrawn, isPainted);
                EXPECT_FALSE(cell->IsDrawing);
                // Ground laid by AddCellToPlayer before the capture has no flood mark, so the mark
                // tells captured cells from those painted earlier.
                EXPECT_EQ(cell->IsVisited, captured) << "only a capture marks a cell it paints";
                EXPECT_EQ(Piece()->IsGround({x, y}), isPainted);
                EXPECT_EQ(Board()->Spots()[at], isPainted ? Spot::Painted : Spot::Unpainted);
                EXPECT_EQ(cell->_mesh->SharedMaterial() == Manager()->CellShadowMaterial, isPainted);
                EXPECT_EQ(cell->Top->isVisible, isPainted);
                if (captured) expectedRise.push_back(cell->Top.Get());
            }
        // No trail is open, so the share that counts moving cells must equal the painted one.
        EXPECT_FLOAT_EQ(Board()->GetDrawnPercentage(), static_cast<float>(painted) / static_cast<float>(cells));
        EXPECT_FLOAT_EQ(Board()->GetMovingPercentage(), static_cast<float>(painted) / static_cast<float>(cells));
        std::vector<Engine::MeshRenderer*> rise;
        const auto& rising = CellRise::Rising();
        for (size_t i = risingBefore; i < rising.size(); ++i) rise.push_back(rising[i].Get());
        EXPECT_EQ(rise, expectedRise) << "the captured tops rise in board order";
    }
}
