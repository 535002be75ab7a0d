// A cell's paint states and the trail colour's delay; snapping authored objects to the grid.
#include <gtest/gtest.h>

#include "Board/CellActor.h"
#include "Board/GridObject.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Tween.h"
#include "Scenes/GameFixture.h"

TEST(GridObject, EnablingSnapsPositionAndScaleWithHalvesToEven) {
    Engine::Application::ResetForTests();
    Engine::SceneObject* object = Engine::SceneObject::Create("Authored");
    object->SetActive(false);
    object->Transform().SetPosition({2.5f, 3.5f, -0.4f});
    object->Transform().SetLocalScale({1.5f, 2.5f, 0.6f});
    auto* grid = object->AddComponent<GridObject>();
    grid->applyPosition = true;
    grid->applyScale = true;
    object->SetActive(true);
    EXPECT_EQ(object->Transform().Position(), Engine::Vector3(2, 4, 0));
    EXPECT_EQ(object->Transform().LocalScale(), Engine::Vector3(2, 2, 1));
    object->Transform().SetPosition({-0.5f, 7.49f, 1.51f});
    grid->applyScale = false;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(object->Transform().Position(), Engine::Vector3(0, 7, 2));
    Engine::Application::ResetForTests();
}

class CellTest : public GameTest {};

TEST_F(CellTest, PaintStatesShowOnTheTileAndTheRaisedTop) {
    WriteLevel(0, {"...", "P.."});
    Play(0);
    CellActor& cell = *Board()->CellAt(2, 1);
    EXPECT_EQ(cell.ToString(), "2 1");
    EXPECT_EQ(cell._mesh->SharedMaterial(), Manager()->DefaultCellMaterial);
    EXPECT_FALSE(cell.Top->isVisible);

    cell.DrawCell(true);
    EXPECT_TRUE(cell.IsDrawn);
    EXPECT_FALSE(cell.IsDrawing);
    EXPECT_EQ(cell._mesh->SharedMaterial(), Manager()->CellShadowMaterial);
    EXPECT_TRUE(cell.Top->isVisible);
    RunFrames(40);
    EXPECT_NEAR(cell.Top->Transform().Position().z, GameConfig::instance()->data.drawCellHeight, 1e-4f)
        << "the top rises toward the camera";

    cell.ResetActor();
    EXPECT_FALSE(cell.IsDrawn || cell.IsDrawing || cell.IsVisited);
    EXPECT_FALSE(cell.Top->isVisible);
    EXPECT_EQ(cell._mesh->SharedMaterial(), Manager()->DefaultCellMaterial);
    EXPECT_EQ(cell.Top->SharedMaterial(), Manager()->DrawnCellMaterial);
}

TEST_F(CellTest, TheTrailColourFollowsThePieceOnceAndNeverWaitsForever) {
    struct Case {
        float speed;
        int framesBefore; // frames in which the tile still shows the unpainted colour
    };
    // 0.6 / 15 = 0.04 s: two frames of 1/60 s pass before it shows. A piece at rest would
    // make the delay endless; the colour then shows at once.
    for (const Case& c : {Case{15.0f, 2}, Case{0.0f, 0}}) {
        WriteLevel(0, {"...", "P.."});
        Play(0);
        Piece()->Body->velocity = {c.speed, 0, 0};
        CellActor& cell = *Board()->CellAt(1, 1);
        const int tweens = Engine::Tween::ActiveCount();
        cell.DrawCell(false);
        cell.DrawCell(false);
        EXPECT_TRUE(cell.IsDrawing);
        EXPECT_EQ(Engine::Tween::ActiveCount(), tweens + 1) << "a second mark schedules nothing";
        Piece()->Body->velocity = Engine::Vector3(0.0f);
        for (int frame = 0; frame < c.framesBefore; ++frame) {
            RunFrames(1);
            EXPECT_EQ(cell._mesh->SharedMaterial(), Manager()->DefaultCellMaterial) << c.speed << " frame " << frame;
        }
        RunFrames(1);
        EXPECT_EQ(cell._mesh->SharedMaterial(), Manager()->DrawingCellMaterial) << c.speed;
    }
}

TEST_F(CellTest, PaintedTopsRiseFrameByFrameAsEachPaintsOwnTweensWouldMoveThem) {
    // The tops of cells painted in one pass rise under shared tweens; frame by frame each must
    // stand where a drop and a rise of its own (one pair per paint) would put it. Stand-ins
    // moved by such pairs follow the same paints, among them a cell painted twice in one pass
    // and one painted again while it rises.
    WriteLevel(0, {"....", "P..."});
    Play(0);
    const GameConfig::Data& config = GameConfig::instance()->data;
    CellActor* cells[] = {Board()->CellAt(1, 1), Board()->CellAt(2, 1), Board()->CellAt(3, 1)};
    Engine::SceneObject* standIns[3];
    for (int i = 0; i < 3; ++i) {
        standIns[i] = Engine::SceneObject::Create("stand-in");
        standIns[i]->Transform().SetPosition(cells[i]->Top->Transform().Position());
    }
    auto paint = [&](int i) {
        cells[i]->DrawCell(true);
        Engine::Transform& moved = standIns[i]->Transform();
        Engine::Tween::MoveAxis(moved, Engine::Axis::Z, 0.0f, 0.0f).OnComplete([&moved, &config] {
            Engine::Tween::MoveAxis(moved, Engine::Axis::Z, config.drawCellHeight, config.drawCellDuration);
        });
    };
    // Paints before frame n: {frame, cell}.
    const std::vector<std::pair<int, int>> paints = {{0, 0}, {0, 0}, {0, 1}, {4, 1}, {4, 2}, {9, 0}};
    const int frames = 12 + static_cast<int>(config.drawCellDuration * 60.0f);
    for (int frame = 0; frame < frames; ++frame) {
        for (const auto& [when, cell] : paints)
            if (when == frame) paint(cell);
        RunFrames(1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cells[i]->Top->Transform().Position().z, standIns[i]->Transform().Position().z)
                << "cell " << i << " after frame " << frame;
    }
    EXPECT_NEAR(cells[0]->Top->Transform().Position().z, config.drawCellHeight, 1e-4f);
}
