// The level editor scene as a designer uses it: mouse drags steer the piece, the arrow buttons
// and the level field choose the level file, the save button writes it, and walls put on the
// board take the cells under them away (and give them back when removed).
#include <gtest/gtest.h>

#include "Board/CellActor.h"
#include "Board/GameConfig.h"
#include "Engine/Input.h"
#include "Engine/Json.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Flow/IntInputField.h"
#include "Scenes/EditorFixture.h"

namespace {

// Each test writes the level files it needs, opens one with Edit, then works the editor through
// its bound button handlers, its level field, simulated drags or direct calls. Files come before
// Edit because a level without a readable one falls back to level 0's board. Results are read from
// the board picture, the notice, the log and the level text, so both the screen and the file are
// checked. The player's progress lives in the shared GameData record, and several tests check that
// editing leaves it alone.
class EditorSceneTest : public EditorTest {
protected:
    // A left-button drag as the desktop delivers it in the editor: down, held, moved, up.
    void Drag(Engine::Vector2 delta) {
        const Engine::Vector2 at(540.0f, 960.0f);
        Engine::Input::QueueMousePosition(at);
        Engine::Input::QueueMouseButton(0, true);
        // The button is held at the start point before the pointer moves, so the press and the
        // movement land in different frames. Settle at the end waits for the slide to finish,
        // which lets a caller read the piece's cell straight away.
        RunFrames(2);
        Engine::Input::QueueMousePosition(at + delta);
        RunFrames(1);
        Engine::Input::QueueMouseButton(0, false);
        RunFrames(1);
        Settle();
    }
    // Both pointers are dereferenced unchecked, so call this only after Edit. It looks the field
    // up on each call, so no reference is kept from one Edit to the next.
    Engine::InputField& LevelField() { return *Editor()->levelField->GetComponent<Engine::InputField>(); }
};

TEST_F(EditorSceneTest, MouseDragsSteerThePieceOneSlideAtATime) {
    WriteLevel(1, {
                      ".....",
                      ".....",
                      "..X..",
                      ".....",
                      "P....",
                  });
    Edit(1);
    // Cells count from the bottom left, so the piece starts at (0, 0). The drag only picks the
    // direction: 60 pixels up carries the piece four cells to the top row.
    Drag({0.0f, 60.0f});
    EXPECT_EQ(PieceAt(), Engine::Vector2(0, 4));
    Drag({80.0f, 0.0f});
    EXPECT_EQ(PieceAt(), Engine::Vector2(4, 4));
    Drag({1.0f, -1.0f}); // too short to count as a drag
    EXPECT_EQ(PieceAt(), Engine::Vector2(4, 4));
    Drag({0.0f, -60.0f});
    EXPECT_EQ(PieceAt(), Engine::Vector2(4, 0));
}

TEST_F(EditorSceneTest, TheArrowsAndTheLevelFieldChooseTheLevelFile) {
    // Six level files in all, whatever the shipped settings say.
    struct MaxLevelOfSix {
        // The member initialiser runs before the constructor body, so the old limit is stored
        // before 6 replaces it. The destructor puts it back even when a failed ASSERT leaves the
        // test early, which keeps the shared setting from leaking into later tests.
        int kept = GameConfig::instance()->data.maxLevel;
        MaxLevelOfSix() { GameConfig::instance()->data.maxLevel = 6; }
        ~MaxLevelOfSix() { GameConfig::instance()->data.maxLevel = kept; }
    } sixLevels;
    for (int id = 0; id < 6; ++id) {
        // Level id gets id + 2 cells, so the picture alone shows which file is loaded: level 3 is
        // "P....", level 1 is "P..".
        std::string row(static_cast<size_t>(id + 2), '.');
        row[0] = 'P';
        WriteLevel(id, {row});
    }
    Edit(2);
    EXPECT_EQ(LevelField().GetText(), "02");
    ASSERT_TRUE(Engine::Button::PressBound("OnNextButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 3);
    EXPECT_EQ(Picture(), "P....\n");
    EXPECT_EQ(LevelField().GetText(), "03");
    ASSERT_TRUE(Engine::Button::PressBound("OnPreviousButton"));
    ASSERT_TRUE(Engine::Button::PressBound("OnPreviousButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 1);
    EXPECT_EQ(Picture(), "P..\n");

    // Setting the text only pads the number; the edited level changes when the load button is
    // pressed.
    LevelField().SetText("5");
    EXPECT_EQ(LevelField().GetText(), "05");
    ASSERT_TRUE(Engine::Button::PressBound("OnLoadLevelButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 5);
    // With a limit of six the ids run from 0 to 5, so Next has nowhere to go from 5.
    ASSERT_TRUE(Engine::Button::PressBound("OnNextButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 5) << "no level file past the authored ones";
    LevelField().SetText("77");
    EXPECT_EQ(LevelField().GetText(), "05") << "the field stops at the last level file";
    LevelField().SetText("0");
    ASSERT_TRUE(Engine::Button::PressBound("OnLoadLevelButton"));
    // Previous at level 0 stays there instead of going to -1.
    ASSERT_TRUE(Engine::Button::PressBound("OnPreviousButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 0);
    EXPECT_EQ(GameData::instance()->currentLevel, 2) << "the player's progress is not the editor's choice";
    EXPECT_EQ(GameData::instance()->targetLevel, 2);

    ASSERT_TRUE(Engine::Button::PressBound("SaveLevel"));
    EXPECT_EQ(CountLog("Save level 0 successful!"), 1);
    EXPECT_FALSE(LogContains("Save level 2")) << "the file of the level edited, not of the level to play";
}

TEST_F(EditorSceneTest, SteppingThroughLevelsLeavesThePlayersProgressAndItsRepeatRefusalAlone) {
    struct MaxLevelOfSix {
        int kept = GameConfig::instance()->data.maxLevel;
        MaxLevelOfSix() { GameConfig::instance()->data.maxLevel = 6; }
        ~MaxLevelOfSix() { GameConfig::instance()->data.maxLevel = kept; }
    } sixLevels;
    for (int id = 0; id < 6; ++id) WriteLevel(id, {std::string("P") + std::string(static_cast<size_t>(id + 1), '.')});
    Edit(5);
    // The player is replaying authored levels in cycles.
    GameData& progress = *GameData::instance();
    progress.currentLevel = 9;
    progress.targetLevel = 3;
    progress.levelCircle = 1;
    // progress refers to the live record, so writing it again after the stepping shows any field
    // the editor changed.
    const std::string saved = Engine::Json::Write(progress);
    const std::string before = LevelText(1);
    // The presses go from 5 to 4, 3 and back to 4; the field then picks level 1, which differs
    // from the target level 3.
    for (const char* handler : {"OnPreviousButton", "OnPreviousButton", "OnNextButton"})
        ASSERT_TRUE(Engine::Button::PressBound(handler));
    LevelField().SetText("1");
    ASSERT_TRUE(Engine::Button::PressBound("OnLoadLevelButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 1);
    EXPECT_EQ(Picture(), "P..\n");
    EXPECT_EQ(Engine::Json::Write(progress), saved);
    PressI();
    EXPECT_EQ(CountLog("This is repeat circle level, unable to save!"), 1);
    EXPECT_EQ(LevelText(1), before);

    // Back in the game, the level played is the one the progress names.
    Scenes::RegisterAll();
    // The editor was last on level 1, so a five-cell row proves that the game took targetLevel 3
    // instead.
    Engine::SceneManager::LoadSceneNow("Game");
    RunFrames(1);
    EXPECT_EQ(Picture(), "P....\n") << "level 3";
}

TEST_F(EditorSceneTest, ABoardPaintedFullIsNoWinAndSavesAsTheLevelEditedWithThePieceInItsPlane) {
    WriteLevel(1, {"P.."});
    WriteLevel(2, {"....", "P..."});
    const std::string next = LevelText(2);
    Edit(1);
    Drag({80.0f, 0.0f});
    // A win would come some frames after the last cell is painted. Without this wait the checks
    // below could pass before it had a chance to happen.
    RunFrames(120);
    EXPECT_EQ(Picture(), "##P\n") << "painted full";
    EXPECT_FALSE(Manager()->isOver);
    EXPECT_FALSE(Manager()->IsGameEnded);
    EXPECT_EQ(GameData::instance()->currentLevel, 1) << "no progress";
    EXPECT_EQ(GameData::instance()->targetLevel, 1);
    EXPECT_EQ(Piece()->Transform().Position(), Engine::Vector3(2, 0, -1)) << "the piece stays in its plane";

    Editor()->PlacePiece({1.2f, 0.0f, 0.4f}); // moved by hand off its plane
    PressI();
    // The hand-placed x of 1.2 is saved as cell 1, and the z of 0.4 goes back to -1.
    const auto saved = Saved(1);
    ASSERT_TRUE(saved) << LevelText(1);
    EXPECT_EQ(saved->PlayerModel.Position, Engine::Vector3(1, 0, -1));
    EXPECT_TRUE(saved->PaintedCoordinates.empty()) << "the cells the test steering painted are not the design's";
    EXPECT_EQ(LevelText(2), next) << "the next level's file is untouched";
}

TEST_F(EditorSceneTest, ALevelFileTheReaderRefusesIsNamedAndNeverSavedOver) {
    // Level 0 must exist because its board is the one shown in place of a refused file.
    WriteLevel(0, {"P...."});
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"a typo in hand-edited text", R"({"Dimensions":{"x":3,"y":1},,"PlayerModel":{}})", "unreadable"},
        {"a side over the limit", R"({"Dimensions":{"x":500,"y":2}})", "Dimensions 500 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines left from the previous case would satisfy the refusal check below without a new
        // refusal.
        logLines.clear();
        WriteLevelText(3, c.text);
        Edit(3);
        const std::string notice = Editor()->Notice();
        EXPECT_NE(notice.find("Level 3 cannot be read ("), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.problem), std::string::npos) << notice;
        EXPECT_NE(notice.find("level 0 is shown"), std::string::npos) << notice;
        RunFrames(1);
        EXPECT_EQ(Editor()->noticeText->text, notice) << "on the editor's screen";
        PressI();
        EXPECT_TRUE(LogContains("Level 3 cannot be read (")) << "the refusal is logged";
        EXPECT_FALSE(LogContains("Save level 3 successful!"));
        // Level 0's board is on screen at this point, so a save that went through would replace
        // the designer's text with it.
        EXPECT_EQ(LevelText(3), c.text) << "the designer's file is kept";
    }
    // A level without a file yet starts from level 0's board and is saved as itself.
    logLines.clear();
    Edit(4);
    EXPECT_NE(Editor()->Notice().find("Level 4 has no file yet"), std::string::npos) << Editor()->Notice();
    PressI();
    EXPECT_EQ(CountLog("Save level 4 successful!"), 1);
    ASSERT_TRUE(Saved(4));
    Edit(4);
    EXPECT_EQ(Editor()->Notice(), "") << "read as itself now";
}

TEST_F(EditorSceneTest, WallsTakeTheCellsUnderThemAndGiveThemBack) {
    WriteLevel(1, {".....", ".....", ".....", "P...."});
    Edit(1);
    // Cells are centred on whole coordinates. A 2 x 2 wall centred on (2.5, 1.5) spans x 1.5 to
    // 3.5 and y 0.5 to 2.5, taking columns 2 and 3 in rows 1 and 2. That leaves 16 of the 20
    // cells.
    Engine::SceneObject* wall = Editor()->AddWall({2.5f, 1.5f, 0.0f}, {0, 0, 0}, {2, 2, 1});
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(Picture(), Rows({".....", "..XX.", "..XX.", "P...."}));
    EXPECT_EQ(Board()->CellActors.size(), 16u);
    Editor()->Place(*wall, {0.0f, 2.5f, 0.0f}, {0, 0, 0}, {1, 2, 1});
    EXPECT_EQ(Picture(), Rows({"X....", "X....", ".....", "P...."}));
    EXPECT_TRUE(Editor()->Remove(*wall));
    EXPECT_EQ(Picture(), Rows({".....", ".....", ".....", "P...."}));
    // The cells keep the order of a build: column by column, each from the bottom up.
    ASSERT_EQ(Board()->CellActors.size(), 20u);
    // The board is four cells high, so index 7 must be column 1, row 3. Cells given back at the
    // end of the list would break this.
    for (size_t i = 0; i < Board()->CellActors.size(); ++i)
        EXPECT_EQ(Board()->CellActors[i]->GridPosition,
                  (GridPosition{static_cast<int>(i / 4), static_cast<int>(i % 4)}));
    // The board's own walls cannot be taken away.
    int borders = 0;
    // Remove returns false for a border, so each refusal adds one. The added wall is already gone,
    // leaving only the board's own walls to count.
    for (const auto& object : Board()->PooledActors)
        if (object && object->CompareTag("Wall")) borders += !Editor()->Remove(*object);
    EXPECT_EQ(borders, 4);
}

TEST_F(EditorSceneTest, SnappingAWallPutsItsEdgesOnCellBordersOverTheSameCells) {
    struct Case {
        const char* name;
        Engine::Vector3 at, scale;
        Engine::Vector3 snappedAt, snappedScale;
    };
    // Cell borders lie on halves. Two wide at x 3 spans 2 to 4, cutting through cells; at 3.5 it
    // spans 2.5 to 4.5, exactly cells 3 and 4. A width of 1.6 at 2.2 becomes 2 at 2.5, spanning
    // 1.5 to 3.5.
    const Case cases[] = {
        {"two wide on a whole coordinate", {3, 1, 0}, {2, 1, 1}, {3.5f, 1, 0}, {2, 1, 1}},
        {"a size between whole cells", {2.2f, 1, 0}, {1.6f, 1, 1}, {2.5f, 1, 0}, {2, 1, 1}},
        {"already on the borders", {3, 1.5f, 0}, {3, 2, 1}, {3, 1.5f, 0}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(1, {".......", ".......", "......."});
        Edit(1);
        Engine::SceneObject* wall = Editor()->AddWall(c.at, {0, 0, 0}, c.scale);
        ASSERT_NE(wall, nullptr);
        // Taken before snapping, so the later comparison shows that the move changed no cell.
        const std::string covered = Picture();
        ASSERT_TRUE(Editor()->SnapToCells(*wall));
        EXPECT_EQ(wall->Transform().Position(), c.snappedAt);
        EXPECT_EQ(wall->Transform().LocalScale(), c.snappedScale);
        EXPECT_EQ(Picture(), covered) << "the same cells are taken";
    }
    // Snapped, the wall stops the piece on the centre of the cell beside it.
    WriteLevel(1, {".......", "P......", "......."});
    Edit(1);
    Engine::SceneObject* wall = Editor()->AddWall({3, 1, 0}, {0, 0, 0}, {2, 1, 1});
    ASSERT_TRUE(Editor()->SnapToCells(*wall));
    Drag({80.0f, 0.0f});
    // The snapped wall's left edge is at 2.5, the border between cells 2 and 3, so the piece rests
    // centred on cell 2.
    EXPECT_EQ(PieceAt(), Engine::Vector2(2, 1));
    EXPECT_FALSE(Controller()->isMoving);
    for (const auto& object : Board()->PooledActors) {
        // The added wall carries the same tag but may be snapped, so it is left out.
        if (object && object->CompareTag("Wall") && object.Get() != wall) {
            EXPECT_FALSE(Editor()->SnapToCells(*object)) << "the board's own walls stay";
        }
    }
}

} // namespace

TEST_F(EditorSceneTest, TestSteeringKeepsTheDesignAndTheSaveWritesTheBoardAsDesigned) {
    WriteLevel(1, {
                      "......",
                      "..E...",
                      "......",
                      "P.....",
                  });
    Edit(1);
    Editor()->AddEnemy({4.0f, 2.0f, -1.0f});
    ASSERT_TRUE(Editor()->PaintCell(5, 3, true));
    RunFrames(40);
    // The reference picture and file are taken before any steering, with two enemies and one
    // painted cell in the design.
    const std::string designedBoard = Picture();
    ASSERT_TRUE(Editor()->SaveLevel());
    const std::string designed = LevelText(1);

    // Round the board: the last slide encloses the middle, whose capture explodes both enemies.
    const Engine::Vector2 drags[] = {{80, 0}, {0, 60}, {-80, 0}, {0, -60}};
    // The four slides visit (5, 0), (5, 3), (0, 3) and (0, 0), closing a ring round the eight
    // inner cells.
    for (const Engine::Vector2& drag : drags) Drag(drag);
    RunFrames(90);
    ASSERT_EQ(Picture(), Rows({"######", "######", "######", "P#####"})) << "the steering played the board";
    // With no enemies left on the board, a save taken from the live state would lose both of them.
    ASSERT_TRUE(Editor()->Enemies().empty());

    ASSERT_TRUE(Editor()->SaveLevel());
    EXPECT_EQ(LevelText(1), designed) << "the save writes the board as designed";
    RunFrames(40);
    EXPECT_EQ(Picture(), designedBoard) << "and shows it again";

    // An edit after test steering changes the design, not the board as played.
    Drag({80, 0});
    Drag({0, 60});
    // The wall goes in the top left corner, away from the two slides just made along the bottom
    // and right edges.
    Editor()->AddWall({0.0f, 3.0f, 0.0f}, {0, 0, 0}, Engine::Vector3(1.0f));
    ASSERT_TRUE(Editor()->SaveLevel());
    const auto saved = Saved(1);
    ASSERT_TRUE(saved) << LevelText(1);
    EXPECT_EQ(saved->WallModels.size(), 1u);
    EXPECT_EQ(saved->EnemyModels.size(), 2u);
    // The slides left the piece at (5, 3), yet the start cell is saved. Likewise, only the cell
    // painted by hand is kept, not the trail.
    EXPECT_EQ(saved->PlayerModel.Position, Engine::Vector3(0, 0, -1));
    EXPECT_EQ(saved->PaintedCoordinates, (std::vector<GridPosition>{{5, 3}}));
}
