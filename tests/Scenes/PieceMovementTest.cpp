// The piece's fixed step on its own: when a cell is reported, when it turns, how it keeps to
// its row, which direction requests it takes, and its time-outside counter.
#include <gtest/gtest.h>

#include "Board/CellActor.h"
#include "Engine/Physics.h"
#include "Engine/Time.h"
#include "Scenes/GameFixture.h"

namespace {

class PieceMovementTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::vector<std::string> rows(10, std::string(10, '.'));
        rows.back()[0] = 'P';
        WriteLevel(0, rows);
    }
    // Puts the piece at (x, y) sliding `moving` at full speed, with `requested` waiting.
    void Place(float x, float y, Direction moving, Direction requested, GridPosition current) {
        PlayerActor& piece = *Piece();
        piece.Transform().SetPosition({x, y, -1});
        piece.IsMoving = true;
        piece.MovingDirection = moving;
        piece.DirectionAfterGridChange = requested;
        piece.CurrentGrid = current;
        const Engine::Vector2 v = Extentions::GetNormal(moving) * piece.MovingSpeed;
        piece.Body->velocity = {v.x, v.y, 0};
    }
};

} // namespace

TEST_F(PieceMovementTest, ACellIsReportedOncePastFourTenthsAndTheNextOnePastTheHalf) {
    Play(0);
    struct Case {
        float x;
        GridPosition current;
        bool reports;
        GridPosition reported;
    };
    const Case cases[] = {
        {3.3f, {3, 4}, false, {}},      // within 0.4 of the cell last reported
        {3.45f, {3, 4}, true, {3, 4}},  // past 0.4, not yet past the half: the same cell again
        {3.55f, {3, 4}, true, {4, 4}},  // past the half: the next cell
        {3.5f, {3, 4}, true, {4, 4}},   // exactly half, toward the even 4
        {4.5f, {4, 4}, true, {4, 4}},   // exactly half, toward the even 4 again
        {0.0f, {-1, -1}, true, {0, 4}}, // after a build: the cell the piece stands on
    };
    for (const Case& c : cases) {
        Place(c.x, 4.0f, Direction::Right, Direction::Right, c.current);
        const size_t before = Piece()->DrawnCells.size();
        Piece()->Move();
        EXPECT_EQ(Piece()->DrawnCells.size(), before + (c.reports ? 1 : 0)) << c.x;
        if (c.reports) {
            EXPECT_EQ(Piece()->CurrentGrid, c.reported) << c.x;
            EXPECT_EQ(Piece()->DrawnCells.back()->GridPosition, c.reported) << c.x;
        } else {
            EXPECT_EQ(Piece()->CurrentGrid, c.current) << c.x;
        }
    }
}

TEST_F(PieceMovementTest, NoCellIsReportedWhileAnEnemyCoversThePiecesSpot) {
    LevelModel level = Draw({"P....", "....."});
    EnemyModel enemy;
    enemy.StartPosition = {3, 1, -1};
    level.EnemyModels.push_back(enemy);
    WriteLevel(0, level);
    Play(0);
    RunFrames(40);
    Place(3.1f, 1.0f, Direction::Right, Direction::Right, {1, 1});
    Piece()->Move();
    EXPECT_EQ(Piece()->CurrentGrid, GridPosition(1, 1));
    EXPECT_TRUE(Piece()->DrawnCells.empty());
}

TEST_F(PieceMovementTest, TurnsWaitForACellCentreAndTheRowIsKept) {
    Play(0);
    struct Case {
        Engine::Vector2 at;
        Direction takes;
        Engine::Vector2 after; // position once the step has written it back
    };
    const Case cases[] = {
        {{5.05f, 4.0f}, Direction::Top, {5.05f, 4.0f}},
        {{5.5f, 4.0f}, Direction::Right, {5.5f, 4.0f}},
        {{5.95f, 4.0f}, Direction::Top, {5.95f, 4.0f}},
        {{6.5f, 4.3f}, Direction::Right, {6.5f, 4.0f}}, // back onto row 4
    };
    for (const Case& c : cases) {
        Place(c.at.x, c.at.y, Direction::Right, Direction::Top, {-1, -1});
        Piece()->Move();
        EXPECT_EQ(Piece()->MovingDirection, c.takes) << c.at.x;
        EXPECT_NEAR(Piece()->Transform().Position().y, c.after.y, 1e-6f) << c.at.x;
        const Engine::Vector2 normal = Extentions::GetNormal(c.takes) * Piece()->MovingSpeed;
        EXPECT_EQ(Piece()->Body->velocity, Engine::Vector3(normal, 0.0f)) << c.at.x;
    }
    // A piece stopped between centres takes the stored direction at once.
    Place(5.5f, 4.0f, Direction::Right, Direction::Bottom, {-1, -1});
    Piece()->Body->velocity = Engine::Vector3(0.0f);
    Piece()->Move();
    EXPECT_EQ(Piece()->MovingDirection, Direction::Bottom);
}

TEST_F(PieceMovementTest, AlongTheAxisOfAnOpenTrailAtSpeedRequestsAreIgnored) {
    Play(0);
    struct Case {
        bool trailOpen;
        Direction request;
        bool stored;
    };
    const Case cases[] = {
        {true, Direction::Left, false}, {true, Direction::Right, false}, {true, Direction::Top, true},
        {false, Direction::Left, true}, {false, Direction::Right, true}, {false, Direction::Bottom, true},
    };
    for (const Case& c : cases) {
        Place(5.5f, 4.0f, Direction::Right, Direction::Right, {5, 4});
        Piece()->IsDrawing = c.trailOpen;
        Piece()->TakeAction(c.request);
        EXPECT_EQ(Piece()->DirectionAfterGridChange, c.stored ? c.request : Direction::Right)
            << c.trailOpen << " " << static_cast<int>(c.request);
    }
    // At rest every request is stored, trail or not.
    Place(5.0f, 4.0f, Direction::Right, Direction::Right, {5, 4});
    Piece()->Body->velocity = Engine::Vector3(0.0f);
    Piece()->IsDrawing = true;
    Piece()->TakeAction(Direction::Left);
    EXPECT_EQ(Piece()->DirectionAfterGridChange, Direction::Left);
}

TEST_F(PieceMovementTest, AfterAWinThePieceIsHeldStillEvenWhenToldToMove) {
    Play(0);
    Manager()->IsGameEnded = true;
    Place(2.0f, 4.0f, Direction::Right, Direction::Right, {2, 4});
    for (int step = 0; step < 3; ++step) {
        Piece()->IsMoving = true;
        Piece()->Move();
        EXPECT_EQ(Piece()->Body->velocity, Engine::Vector3(0.0f));
    }
    RunFrames(10);
    EXPECT_EQ(PieceAt(), Engine::Vector2(2, 4));
}

TEST_F(PieceMovementTest, TimeOutsideCountsWhileATrailIsOpenOnlyWhenTheTuningSaysSo) {
    struct Case {
        const char* pref; // nullptr: the key is absent
        bool counts;
    };
    for (const Case& c :
         {Case{nullptr, true}, Case{"is_speeding_outside=1", true}, Case{"is_speeding_outside=2", false}}) {
        Engine::PreferenceStore::ClearOverrides();
        if (c.pref) Engine::PreferenceStore::SetOverride(c.pref);
        Play(0);
        RunFrames(5);
        const float speed = Piece()->MovingSpeed;
        Piece()->IsDrawing = true;
        RunFrames(30);
        if (c.counts) EXPECT_NEAR(Piece()->TimeSpentOutside, 0.5f, 1e-3f) << (c.pref ? c.pref : "absent");
        else
            EXPECT_EQ(Piece()->TimeSpentOutside, 0.0f) << c.pref;
        Piece()->IsDrawing = false;
        RunFrames(1);
        EXPECT_EQ(Piece()->TimeSpentOutside, 0.0f);
        EXPECT_EQ(Piece()->MovingSpeed, speed) << "the counter never changes the speed";
    }
}

TEST_F(PieceMovementTest, ThePiecePlaysOnItsPlaneWhateverDepthTheLevelFileGives) {
    for (const float z : {5.0f, 0.0f, -30.0f}) {
        SCOPED_TRACE(z);
        LevelModel level = Draw({"....", "....", "P..."});
        level.PlayerModel.Position.z = z;
        WriteLevel(0, level);
        // Twice: the first scene makes the piece before any level is read, the second from the
        // level the first one read.
        for (int load = 0; load < 2; ++load) {
            Play(0);
            EXPECT_FLOAT_EQ(Piece()->Transform().Position().z, -1.0f) << "built, load " << load;
            Start();
            Swipe(Direction::Right);
            EXPECT_FLOAT_EQ(Piece()->Transform().Position().z, -1.0f) << "after a slide, load " << load;
            EXPECT_EQ(Picture(), Rows({"....", "....", "###P"}));
        }
    }
}
