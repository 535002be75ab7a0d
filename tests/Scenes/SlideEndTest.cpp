// Every slide ends and gives the swipes back, whatever stands in the way: walls whose edges lie
// off the cell borders, enemies turned so that a corner reaches into the row, walls turned
// about x or y. And a restart at the very end of a slide builds the board with the piece on
// its start cell.
#include <gtest/gtest.h>

#include "Scenes/GameFixture.h"

namespace {

using D = Direction;

class SlideEndTest : public GameTest {
protected:
    // A board of `width` x 3 empty cells with the piece at `start`.
    static LevelModel Open(int width, Engine::Vector2 start) {
        LevelModel level;
        level.Dimensions = {width, 3};
        level.PlayerModel.Position = {start.x, start.y, -1.0f};
        return level;
    }
    bool SlideEnded() const { return !Controller()->isMoving && !Piece()->IsMoving; }
};

} // namespace

TEST_F(SlideEndTest, ASlideEndsOnAWholeCellAndTheNextSwipeIsTakenWhateverStopsIt) {
    struct Case {
        const char* name;
        std::function<void(LevelModel&)> furnish;
        Engine::Vector2 start;
        D swipe;
        Engine::Vector2 endsAt;
        D then;
        Engine::Vector2 thenAt;
    };
    const auto wall = [](Engine::Vector3 at, Engine::Vector3 euler, Engine::Vector3 scale) {
        return [=](LevelModel& level) { level.WallModels.push_back({at, euler, scale}); };
    };
    const auto turnedEnemy = [](Engine::Vector3 at, float degrees) {
        return [=](LevelModel& level) {
            EnemyModel enemy;
            enemy.StartPosition = at;
            enemy.StartRotation = {0.0f, 0.0f, degrees};
            enemy.Scale = Engine::Vector3(1.0f);
            level.EnemyModels.push_back(enemy);
        };
    };
    const Case cases[] = {
        // Two wide, centred on x = 3: its edges lie on x = 2 and x = 4, half-way across cells.
        {"even wall met from the left",
         wall({3, 1, 0}, {0, 0, 0}, {2, 1, 1}),
         {0, 1},
         D::Right,
         {1, 1},
         D::Top,
         {1, 2}},
        {"even wall met from the right",
         wall({3, 1, 0}, {0, 0, 0}, {2, 1, 1}),
         {6, 1},
         D::Left,
         {5, 1},
         D::Top,
         {5, 2}},
        // A corner of the turned enemy on the row above reaches into the piece's row.
        {"enemy turned beside the path", turnedEnemy({3, 2, -1}, 45.0f), {0, 1}, D::Right, {2, 1}, D::Bottom, {2, 0}},
        // Turned about x, the wall's depth stands across the rows: it fills column 3.
        {"wall turned about x", wall({3, 1, 0}, {90, 0, 0}, {1, 1, 3}), {0, 0}, D::Right, {2, 0}, D::Top, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelModel level = Open(7, c.start);
        c.furnish(level);
        WriteLevel(0, level);
        Play(0);
        Start();
        RunFrames(40); // enemies have grown in
        Swipe(c.swipe);
        EXPECT_TRUE(SlideEnded());
        EXPECT_EQ(PieceAt(), c.endsAt);
        Swipe(c.then);
        EXPECT_TRUE(SlideEnded());
        EXPECT_EQ(PieceAt(), c.thenAt) << "the next swipe is taken";
    }
}

TEST_F(SlideEndTest, ARestartAtTheEndOfASlideBuildsTheBoardWithThePieceOnItsStart) {
    // Restart in each of the frames around the arrival: the snap onto the old destination
    // must not land on the new board.
    for (int framesAfterArrival = 0; framesAfterArrival < 4; ++framesAfterArrival) {
        SCOPED_TRACE(framesAfterArrival);
        WriteLevel(0, Open(7, {0, 1}));
        Play(0);
        Start();
        Stroke({40, 0});
        for (int i = 0; i < 120 && !Controller()->isMoveFinished; ++i) RunFrames(1);
        ASSERT_TRUE(Controller()->isMoveFinished) << "the slide arrived";
        RunFrames(framesAfterArrival);
        ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
        RunFrames(20);
        EXPECT_EQ(PieceAt(), Engine::Vector2(0, 1));
        EXPECT_EQ(Picture(), Rows({".......", "P......", "......."}));
        Start();
        Swipe(D::Top);
        EXPECT_EQ(PieceAt(), Engine::Vector2(0, 2)) << "the new attempt steers from the start";
    }
}
