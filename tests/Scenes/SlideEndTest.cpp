// Every slide ends and gives the swipes back, whatever stands in the way: walls whose edges lie
// off the cell borders or whose faces lie on cell centres, turned enemies, walls turned about x
// or y; and it ends with its trail closed. And a restart at the very end of a slide builds the board with the piece on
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
        {"enemy turned, met head-on", turnedEnemy({3, 1, -1}, 45.0f), {0, 1}, D::Right, {2, 1}, D::Bottom, {2, 0}},
        // Turned about x, the wall's depth stands across the rows: it fills column 3.
        {"wall turned about x", wall({3, 1, 0}, {90, 0, 0}, {1, 1, 3}), {0, 0}, D::Right, {2, 0}, D::Top, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelModel level = Open(7, c.start);
        c.furnish(level);
        PlayAsItStands(level); // walls off the cell borders: the level reader refuses them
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

TEST_F(SlideEndTest, ASlideAgainstAFaceOnACellCentreEndsOnTheCellBeforeItWithItsTrailClosed) {
    // Each obstacle presents a face that lies on a cell centre of the bottom row, so the piece
    // comes to rest half-way between two centres. The slide still ends on the centre before the
    // face, with the trail painted (on an open board the rest stays one unpainted region).
    struct Case {
        const char* name;
        std::function<void(LevelModel&)> furnish;
        float startX;
        D swipe;
        std::string bottomRow; // '#' painted, '.' unpainted, 'X' no cell, 'P' the piece
    };
    const auto wall = [](Engine::Vector3 at, Engine::Vector3 scale) {
        return [=](LevelModel& level) { level.WallModels.push_back({at, {0, 0, 0}, scale}); };
    };
    const auto enemy = [](Engine::Vector3 at) {
        return [=](LevelModel& level) {
            EnemyModel model;
            model.StartPosition = at;
            model.Scale = Engine::Vector3(1.0f);
            level.EnemyModels.push_back(model);
        };
    };
    const Case cases[] = {
        // Faces on x = 3 and 5, 1 and 3, 2 and 4.
        {"two wide on an even x, met from the left", wall({4, 0, 0}, {2, 1, 1}), 0, D::Right, "##P.XX."},
        {"two wide on an even x, met from the right", wall({2, 0, 0}, {2, 1, 1}), 6, D::Left, "..XXP##"},
        {"two wide on an odd x, met from the left", wall({3, 0, 0}, {2, 1, 1}), 0, D::Right, "#P.XX.."},
        // Faces on x = 3 and 4, 2 and 3.
        {"one by one on a half x, met from the left", wall({3.5f, 0, 0}, {1, 1, 1}), 0, D::Right, "##P.X.."},
        {"one by one on a half x, face on an even x", wall({2.5f, 0, 0}, {1, 1, 1}), 0, D::Right, "#P.X..."},
        {"one by one on a half x, met from the right", wall({2.5f, 0, 0}, {1, 1, 1}), 6, D::Left, "...XP##"},
        // The picture shows an enemy on its rounded cell.
        {"enemy on a half x, met from the left", enemy({3.5f, 0, -1}), 0, D::Right, "##P.E.."},
        {"enemy on a half x, face on an even x", enemy({2.5f, 0, -1}), 0, D::Right, "#PE...."},
        {"enemy on a half x, met from the right", enemy({2.5f, 0, -1}), 6, D::Left, "..E.P##"},
        {"wall of scale 0 on an odd x", wall({3, 0, 0}, {0, 0, 0}), 0, D::Right, "##P...."},
        {"wall of scale 0 on an even x", wall({4, 0, 0}, {0, 0, 0}), 0, D::Right, "###P..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelModel level = Open(7, {c.startX, 0});
        c.furnish(level);
        PlayAsItStands(level); // the level reader refuses such boards; the editor's test play meets them
        Start();
        RunFrames(40); // enemies have grown in
        Swipe(c.swipe);
        EXPECT_TRUE(SlideEnded());
        EXPECT_FALSE(Piece()->IsDrawing) << "the trail is closed";
        EXPECT_TRUE(Piece()->DrawnCells.empty());
        const std::string picture = Picture();
        EXPECT_EQ(picture.substr(picture.size() - 8, 7), c.bottomRow) << picture;
        const Engine::Vector2 at = PieceAt();
        EXPECT_EQ(at, Engine::Vector2(std::round(at.x), 0)) << "on a cell centre";
    }
}

TEST_F(SlideEndTest, AnEnemyBlocksTheCellItStandsOnWhateverItsTurn) {
    // An enemy on (3, 1) of a 7 x 3 board: met head-on it stops the piece on the cell before
    // it; beside it, above and below, the piece passes as if it were not there.
    const Engine::Vector3 turns[] = {{0, 0, 45}, {0, 0, 30}, {0, 0, 90}, {45, 45, 0}};
    const std::pair<D, Engine::Vector2> swipes[] = {
        {D::Right, {2, 1}}, {D::Bottom, {2, 0}}, {D::Right, {6, 0}}, {D::Top, {6, 2}}, {D::Left, {0, 2}}};
    for (const Engine::Vector3& turn : turns) {
        SCOPED_TRACE(testing::Message() << "turned " << turn.x << ", " << turn.y << ", " << turn.z);
        LevelModel level = Open(7, {0, 1});
        EnemyModel enemy;
        enemy.StartPosition = {3, 1, -1};
        enemy.StartRotation = turn;
        enemy.Scale = Engine::Vector3(1.0f);
        level.EnemyModels.push_back(enemy);
        WriteLevel(0, level);
        Play(0);
        Start();
        RunFrames(40); // grown in
        for (const auto& [swipe, endsAt] : swipes) {
            Swipe(swipe);
            // The last swipe wins the board, and the win holds the piece a hair off the centre.
            EXPECT_LT(glm::distance(PieceAt(), endsAt), 1e-3f) << PieceAt().x << ", " << PieceAt().y;
        }
    }
}
