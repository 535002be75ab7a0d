// Building boards in the real game scene: cell order, border walls, camera, pools.
#include <gtest/gtest.h>

#include "Board/CellActor.h"
#include "Engine/ObjectPool.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/World.h"
#include "Flow/CameraController.h"
#include "Flow/GameData.h"
#include "Scenes/GameFixture.h"

namespace {

class BoardBuildTest : public GameTest {
protected:
    // The border walls: the last four "WallActor" objects borrowed before the enemies.
    std::vector<Engine::SceneObject*> BorderWalls() const {
        std::vector<Engine::SceneObject*> walls;
        for (const auto& object : Board()->PooledActors)
            if (object && object->CompareTag("Wall")) walls.push_back(object.Get());
        return std::vector<Engine::SceneObject*>(walls.end() - 4, walls.end());
    }
};

void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

TEST_F(BoardBuildTest, CellsComeColumnByColumnInsideFourBorderWalls) {
    LevelModel level = Draw({"...", "P.."});
    level.CameraModel = CameraModel({1, -8, -30}, 24.0f);
    WriteLevel(0, level);
    Play(0);
    std::vector<GridPosition> order;
    for (const auto& cell : Board()->CellActors) order.push_back(cell->GridPosition);
    EXPECT_EQ(order, (std::vector<GridPosition>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    EXPECT_EQ(Board()->GetDrawnPercentage(), 0.0f);
    for (const auto& cell : Board()->CellActors) {
        EXPECT_EQ(cell->Transform().Position(), Engine::Vector3(cell->GridPosition.x, cell->GridPosition.y, 0));
        EXPECT_FALSE(cell->IsDrawn || cell->IsDrawing || cell->IsVisited);
    }

    struct Expected {
        const char* what;
        Engine::Vector3 centre, scale;
        float rotationZ;
        bool visible;
    };
    const Expected expected[] = {
        {"below", {1, -13, 0}, {25, 4, 1}, 270, true}, // no deeper than a level wall: it hides no cell
        {"above", {1, 2, 0}, {1, 3, 3}, 270, true},
        {"left", {-1, 0.5f, 0}, {1, 3, 3}, 0, false},
        {"right", {3, 0.5f, 0}, {1, 3, 3}, 0, false},
    };
    const auto walls = BorderWalls();
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(walls[i]->Transform().Position(), expected[i].centre, expected[i].what);
        ExpectNear(walls[i]->Transform().LocalScale(), expected[i].scale, expected[i].what);
        EXPECT_NEAR(walls[i]->Transform().EulerAngles().z, expected[i].rotationZ, 1e-3f) << expected[i].what;
        EXPECT_EQ(walls[i]->GetComponent<Engine::MeshRenderer>()->isVisible, expected[i].visible) << expected[i].what;
    }
    // Hidden or not, the border is solid on every side of the board.
    for (const auto& [from, way] : std::vector<std::pair<Engine::Vector3, Engine::Vector3>>{
             {{2, 0, -1}, {0, -1, 0}}, {{1, 1, -1}, {0, 1, 0}}, {{0, 1, -1}, {-1, 0, 0}}, {{2, 1, -1}, {1, 0, 0}}}) {
        const auto hit = Engine::Physics::Raycast(from, way);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
        EXPECT_TRUE(hit->collider->Object().CompareTag("Wall"));
    }

    CameraController* rig = CameraController::instance.Get();
    EXPECT_EQ(rig->Transform().Position(), Engine::Vector3(1, -8, -30));
    EXPECT_EQ(Engine::Camera::Main()->fieldOfView, 24.0f);
    EXPECT_EQ(rig->Target->Transform().Position(), Engine::Vector3(1, 1, 0));
    EXPECT_EQ(rig->BottomPos, Engine::Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(Piece()->Transform().Position(), Engine::Vector3(0, 0, -1));
    EXPECT_EQ(Piece()->CurrentGrid, GridPosition(-1, -1));
}

TEST_F(BoardBuildTest, CameraTargetSitsAtTheBoardsCentreInWholeCells) {
    WriteLevel(0, Draw(std::vector<std::string>(14, std::string("P") + std::string(9, '.'))));
    WriteLevel(1, Draw(std::vector<std::string>(9, std::string("P") + std::string(8, '.'))));
    Play(0);
    EXPECT_EQ(CameraController::instance->Target->Transform().Position(), Engine::Vector3(4, 7, 0));
    GameData::instance()->targetLevel = 1;
    Manager()->restrtbutton();
    EXPECT_EQ(CameraController::instance->Target->Transform().Position(), Engine::Vector3(4, 5, 0));
}

TEST_F(BoardBuildTest, WallsLeaveHolesInTheCellMapAndCountAsTheBoardsEdge) {
    LevelModel level = Draw({"P.....", "......", "......", "......", "......", "......", "......"});
    level.WallModels.push_back({{4, 5, 0}, {0, 0, 0}, {1, 3, 1}});
    level.WallModels.push_back({{1, 2, 0}, {0, 0, 90}, {3, 1, 1}});
    // The reader refuses the long wall turned a quarter (its block stands across the cells it
    // takes); built as it stands, it takes the cells of its unturned footprint.
    PlayAsItStands(level);
    EXPECT_EQ(Picture(), Rows({"P...X.", "....X.", "....X.", "......", "XXX...", "......", "......"}));
    EXPECT_EQ(Board()->CellActors.size(), 42u - 6u);
    const CellActor& belowWall = *Board()->CellAt(4, 3);
    EXPECT_EQ(Board()->GetCellNeighbour(belowWall, Direction::Top), nullptr);
    EXPECT_EQ(Board()->GetCellNeighbour(belowWall, Direction::Bottom), Board()->CellAt(4, 2));
    const CellActor& corner = *Board()->CellAt(0, 0);
    EXPECT_EQ(Board()->GetCellNeighbour(corner, Direction::Left), nullptr);
    EXPECT_EQ(Board()->GetCellNeighbour(corner, Direction::Bottom), nullptr);
    EXPECT_EQ(Board()->GetCellNeighbour(corner, Direction::None), Board()->CellAt(1, 0));
}

TEST_F(BoardBuildTest, RebuildingBorrowsTheSameObjectsAndCreatesNoMore) {
    WriteLevel(0, {"E.......", "........", "...XX...", "P.....E."});
    Play(0);
    Start();
    Swipe(Direction::Right);
    Swipe(Direction::Top);
    Manager()->restrtbutton();
    RunFrames(5);
    const size_t objects = Engine::World::Objects().size();
    std::vector<Engine::SceneObject*> firstCells;
    for (const auto& cell : Board()->CellActors) firstCells.push_back(&cell->Object());
    for (int i = 0; i < 4; ++i) {
        Start();
        Swipe(Direction::Right);
        Manager()->restrtbutton();
        RunFrames(3);
        EXPECT_EQ(Engine::World::Objects().size(), objects) << "build " << i;
    }
    EXPECT_EQ(Picture(), Rows({"E.......", "........", "...XX...", "P.....E."})) << "a rebuilt board starts unpainted";
    std::vector<Engine::SceneObject*> cells;
    for (const auto& cell : Board()->CellActors) cells.push_back(&cell->Object());
    std::sort(cells.begin(), cells.end());
    std::sort(firstCells.begin(), firstCells.end());
    EXPECT_EQ(cells, firstCells);
    EXPECT_EQ(Board()->PooledActors.size(), 2u + 30u + 4u + 2u) << "walls, cells, border, enemies";
}

// Rebuilds of an unchanged level reuse its records, but each board starts from what the file
// says: a record changed on the board before (as the level editor's save does) is not carried
// into the next builds.
TEST_F(BoardBuildTest, EachRebuildStartsFromTheLevelFileEvenAfterItsRecordWasChanged) {
    WriteLevel(0, {"E.......", "........", "P.....E."});
    Play(0);
    const Engine::Vector3 first = Board()->CurrentLevel->EnemyModels[0].StartPosition;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("build " + std::to_string(i));
        Board()->CurrentLevel->EnemyModels[0].StartPosition = {3, 1, -1};
        Start();
        Manager()->restrtbutton();
        RunFrames(3);
        ASSERT_EQ(Board()->CurrentLevel->EnemyModels.size(), 2u);
        ExpectNear(Board()->CurrentLevel->EnemyModels[0].StartPosition, first, "the record");
        ASSERT_EQ(Board()->EnemyActors.size(), 2u);
        ExpectNear(Board()->EnemyActors[0]->Transform().Position(), first, "the enemy");
    }
}

// A build copies the level it parsed last time when the file it reads has the same text, under
// whatever number (the bench and the endless tests copy one board under many); any other text,
// or the same number's file rewritten, is read anew.
TEST_F(BoardBuildTest, EachBuildPlaysTheFileItReadsWhenFilesShareTheirText) {
    const std::vector<std::string> a = {"E.......", "........", "P.....E."};
    const std::vector<std::string> b = {"........", "..XX....", "P......E"};
    WriteLevel(0, a);
    WriteLevel(1, a);
    WriteLevel(2, b);
    WriteLevel(3, a);
    Play(0);
    struct Step {
        int id;
        const std::vector<std::string>* rewrite; // the file of `id` written again first, or null
        const std::vector<std::string>* expected;
    };
    const Step steps[] = {{1, nullptr, &a}, {2, nullptr, &b}, {3, nullptr, &a}, {3, &b, &b}, {0, nullptr, &a}};
    EXPECT_EQ(Picture(), Rows(a));
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.id));
        if (step.rewrite) WriteLevel(step.id, *step.rewrite);
        GameData::instance()->targetLevel = step.id;
        Board()->LoadNextLevel(0);
        RunFrames(3);
        EXPECT_EQ(Picture(), Rows(*step.expected));
    }
}

// Walls scaled far beyond any board and standing far outside it are bad data the game still
// plays: the board builds, the piece slides and stops as on a plain board, and the huge walls
// are still solid where they are (a ray from the board reaches their near face).
TEST_F(BoardBuildTest, HugeWallsFarOutsideTheBoardNeitherStallNorChangePlay) {
    struct Case {
        float scale, x;
    };
    for (const Case& huge : {Case{1000.0f, 1000.0f}, Case{20000.0f, 20000.0f}}) {
        SCOPED_TRACE("scale " + std::to_string(huge.scale));
        LevelModel level = Draw({"......", "......", "..X...", "P....."});
        level.WallModels.push_back({{huge.x, 2, 0}, {0, 0, 0}, {huge.scale, huge.scale, 1}});
        level.WallModels.push_back({{2, -huge.x, 0}, {0, 0, 45}, {huge.scale, huge.scale, 1}});
        WriteLevel(0, level);
        Play(0);
        EXPECT_EQ(Picture(), Rows({"......", "......", "..X...", "P....."}));
        Start();
        Swipe(Direction::Right);
        EXPECT_EQ(Picture(), Rows({"......", "......", "..X...", "#####P"}));
        Swipe(Direction::Top);
        EXPECT_NEAR(PieceAt().x, 5.0f, 1e-3f);
        EXPECT_NEAR(PieceAt().y, 3.0f, 1e-3f);
        const auto hit = Engine::Physics::Raycast({10.0f, 2.0f, 0.0f}, {1, 0, 0});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, huge.x - huge.scale / 2 - 10.0f, huge.scale * 1e-6f + 1e-3f);
        Unload();
        Engine::Application::ResetForTests();
    }
}
