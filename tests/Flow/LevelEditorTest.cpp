// The level editor's save: what it reads from the scene, what it leaves out (the board's own
// border walls, inactive and untagged objects), when it refuses, how the file is replaced,
// and the round trip: a board edited and saved is the board the game then builds.
#include <gtest/gtest.h>

#include <algorithm>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Engine/Find.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"
#include "Flow/CameraController.h"
#include "Scenes/EditorFixture.h"

namespace {

// Compares by distance with a small tolerance, since positions pass through float arithmetic and
// the text of the file.
bool SameVector(const Engine::Vector3& a, const Engine::Vector3& b) { return glm::length(a - b) < 1e-4f; }

// The wall records a board build would give for these four border placements of a W x H board.
bool IsBorderPlacement(const WallModel& wall, int width, int height) {
    // Cell centres run from 0 to W - 1, so the middle of a side is (W - 1) / 2. For 6 x 6 the
    // centres are 2.5,-13 and 2.5,6 and -1,2.5 and 6,2.5: three borders stand one cell outside the
    // board, the lower one much further down.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Engine::Vector3 centres[] = {{(w - 1) * 0.5f, -13.0f, 0.0f},
                                       {(w - 1) * 0.5f, h, 0.0f},
                                       {-1.0f, (h - 1) * 0.5f, 0.0f},
                                       {w, (h - 1) * 0.5f, 0.0f}};
    // Only the position is compared, so a wall of any size or turn on one of these centres counts
    // as a border.
    return std::any_of(std::begin(centres), std::end(centres),
                       [&](const Engine::Vector3& centre) { return SameVector(wall.Position, centre); });
}

using LevelEditorTest = EditorTest;

TEST_F(LevelEditorTest, TheIKeySavesTheBoardWithoutTheBordersAndWithEmptyListsForWhatIsNotThere) {
    WriteLevel(2, {
                      "......",
                      "..X...",
                      "......",
                      "......",
                      "....X.",
                      "P.....",
                  });
    Edit(2);
    // Goes through the key and not through SaveLevel, so the key's binding is tested too.
    PressI();
    const auto saved = Saved(2);
    ASSERT_TRUE(saved) << LevelText(2);
    EXPECT_EQ(CountLog("Saved!"), 1);
    EXPECT_EQ(CountLog("Save level 2 successful!"), 1);
    EXPECT_EQ(saved->Dimensions, (GridPosition{6, 6}));
    ASSERT_EQ(saved->WallModels.size(), 2u) << "the level's walls only: " << LevelText(2);
    for (const WallModel& wall : saved->WallModels) EXPECT_FALSE(IsBorderPlacement(wall, 6, 6));
    // The order of the saved walls is not part of the promise, so either of the two may be the one
    // at 2,4, drawn in the second row from the top.
    EXPECT_TRUE(SameVector(saved->WallModels[0].Position, {2, 4, 0}) ||
                SameVector(saved->WallModels[1].Position, {2, 4, 0}));
    EXPECT_TRUE(SameVector(saved->PlayerModel.Position, {0, 0, -1}));
    // The camera was not touched, so the file must repeat the view of the level as it was opened.
    const CameraModel shipped = Board()->CurrentLevel->CameraModel;
    EXPECT_TRUE(SameVector(saved->CameraModel.Position, shipped.Position));
    EXPECT_FLOAT_EQ(saved->CameraModel.Size, shipped.Size);
    const std::string text = LevelText(2);
    EXPECT_NE(text.find("\"EnemyModels\":[]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"PaintedCoordinates\":[]"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact, one line";
    // rfind with position 0 can match only at the very start of the text, so this fails if
    // anything at all stands before the first key.
    EXPECT_EQ(text.rfind("{\"PaintedCoordinates\"", 0), 0u) << "keys in declaration order, no byte-order mark";
}

TEST_F(LevelEditorTest, NothingIsSavedWhileTheLevelCounterHasReachedTheAuthoredLevels) {
    const int maxLevel = GameConfig::instance()->data.maxLevel;
    struct Case {
        int currentLevel;
        bool saves;
    };
    // Both sides of the limit: one below maxLevel still saves, maxLevel itself and anything above
    // it refuse.
    const Case cases[] = {{maxLevel - 1, true}, {maxLevel, false}, {maxLevel + 7, false}};
    WriteLevel(3, {"P..", "...", "..."});
    for (const Case& c : cases) {
        WriteLevelText(4, "untouched");
        Edit(3);
        GameData::instance()->currentLevel = c.currentLevel;
        // The progress names level 4 while level 3 is open. A save that followed the progress
        // would overwrite the marker text in level 4's file.
        GameData::instance()->targetLevel = 4;
        // Cleared after the editor has opened, so the lines found below come from the key press
        // alone. Both lists go together because they are read by the same index.
        logLines.clear();
        logLevels.clear();
        const std::string before = LevelText(3);
        PressI();
        const auto saved = std::find(logLines.begin(), logLines.end(), "Saved!");
        const auto refused =
            std::find(logLines.begin(), logLines.end(), "This is repeat circle level, unable to save!");
        // The file written is the edited level's, whatever the progress names.
        EXPECT_EQ(LevelText(4), "untouched") << c.currentLevel;
        if (c.saves) {
            EXPECT_EQ(refused, logLines.end()) << c.currentLevel;
            EXPECT_EQ(CountLog("Save level 3 successful!"), 1) << c.currentLevel;
            ASSERT_NE(saved, logLines.end()) << c.currentLevel;
            // logLevels runs in step with logLines, so the position of the line gives its level.
            // "Saved!" is logged as an error although the save succeeded.
            EXPECT_EQ(logLevels[static_cast<size_t>(saved - logLines.begin())], Engine::LogLevel::Error);
        } else {
            ASSERT_NE(refused, logLines.end()) << c.currentLevel;
            EXPECT_EQ(saved, logLines.end()) << "\"Saved!\" only once the file is written";
            EXPECT_EQ(LevelText(3), before) << c.currentLevel;
            EXPECT_FALSE(LogContains("successful")) << c.currentLevel;
        }
    }
}

TEST_F(LevelEditorTest, ThePieceIsSavedOnItsNearestCellWithHalvesToEven) {
    struct Case {
        float at;
        float saved;
    };
    // A half goes to the even neighbour: 3.5 to 4, but 2.5 to 2 and 0.5 to 0. Rounding halves up
    // would give 3 and 1 for the last two. 2.4 is the plain case, nearest cell 2.
    const Case cases[] = {{3.5f, 4.0f}, {2.5f, 2.0f}, {1.5f, 2.0f}, {2.4f, 2.0f}, {0.5f, 0.0f}};
    WriteLevel(1, {"......", "......", "......", "......", "......", "P....."});
    Edit(1);
    for (const Case& c : cases) {
        // The same value is used for x and y, so both axes are checked at once. All the cases run
        // in one opened editor, each save replacing the last.
        Editor()->PlacePiece({c.at, c.at, -1.0f});
        ASSERT_TRUE(Editor()->SaveLevel());
        EXPECT_TRUE(SameVector(Saved(1)->PlayerModel.Position, {c.saved, c.saved, -1.0f})) << c.at;
    }
}

TEST_F(LevelEditorTest, InactiveAndUntaggedObjectsAreLeftOutAndEnemiesKeepTheirRecords) {
    // The enemies stand on 1,3 and 2,1. The first gets the special record and is the one that
    // stays, so its values must survive the move and the save.
    LevelModel level = Draw({".....", ".E...", ".....", "..E..", "P...."});
    level.EnemyModels[0].IsRandom = true;
    level.EnemyModels[0].Speed = 2.5f;
    level.EnemyModels[0].Path = {{1, 2}, {3, 4}};
    WriteLevel(2, level);
    Edit(2);
    // A block that is not tagged as a wall, and a wall object that is switched off.
    Engine::SceneObject* decoration = Engine::SceneObject::Create("Decoration");
    // The collider makes it look like a block to physics, so only the missing tag can be what
    // keeps it out of the file.
    decoration->AddComponent<Engine::BoxCollider>();
    Engine::SceneObject* stored = Editor()->AddWall({3, 3, 0}, {0, 0, 0}, Engine::Vector3(1.0f));
    // This one does carry the wall's tag, so being switched off must be enough to leave it out.
    stored->SetActive(false);
    // A painted cell under a wall goes back to its pool with its paint.
    ASSERT_TRUE(Editor()->PaintCell(4, 4, true));
    ASSERT_TRUE(Editor()->PaintCell(0, 2, true));
    // The new wall takes the place of the painted cell 4,4. Only the paint on 0,2 may appear in
    // the file, otherwise a painted cell would lie under a wall.
    Editor()->AddWall({4, 4, 0}, {0, 0, 0}, Engine::Vector3(1.0f));
    // One enemy goes back to its pool; the other is moved.
    ASSERT_EQ(Editor()->RemoveAt(2, 1), 1);
    Engine::SceneObject* kept = Editor()->ObjectAt(1, 3);
    ASSERT_NE(kept, nullptr);
    Editor()->Place(*kept, {1.0f, 2.0f, -1.0f}, {0, 0, 0}, Engine::Vector3(1.0f));
    // The enemy's scale is saved as it stands at that moment, so saving during its growth would
    // store a smaller one than GrownScale.
    RunFrames(40); // the enemy has grown in

    ASSERT_TRUE(Editor()->SaveLevel());
    const auto saved = Saved(2);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->WallModels.size(), 1u) << LevelText(2);
    EXPECT_TRUE(SameVector(saved->WallModels[0].Position, {4, 4, 0}));
    ASSERT_EQ(saved->EnemyModels.size(), 1u) << LevelText(2);
    const EnemyModel& enemy = saved->EnemyModels[0];
    EXPECT_TRUE(SameVector(enemy.StartPosition, {1, 2, -1}));
    EXPECT_TRUE(enemy.IsRandom);
    EXPECT_FLOAT_EQ(enemy.Speed, 2.5f);
    EXPECT_EQ(enemy.Path, (std::vector<Engine::Vector2>{{1, 2}, {3, 4}}));
    EXPECT_NEAR(enemy.Scale.x, EnemyActor::GrownScale, 1e-4f) << "its scale as it stands";
    EXPECT_EQ(saved->PaintedCoordinates, (std::vector<GridPosition>{{0, 2}}));
    // The level in memory is checked as well as the file, since both must name the enemy's new
    // place.
    EXPECT_TRUE(SameVector(Board()->CurrentLevel->EnemyModels[0].StartPosition, {1, 2, -1}))
        << "the enemy's own record changes with the save";
}

TEST_F(LevelEditorTest, ASecondSaveReplacesTheFirstWhole) {
    WriteLevel(1, {"X.....", ".X....", "......", "P....."});
    Edit(1);
    // The first save is made longer than the second on purpose. If the file were only written over
    // from its start, the tail of the longer text would remain.
    Editor()->AddEnemy({3, 2, -1});
    ASSERT_TRUE(Editor()->SaveLevel());
    const std::string first = LevelText(1);
    ASSERT_EQ(Saved(1)->WallModels.size(), 2u);
    ASSERT_EQ(Editor()->RemoveAt(0, 3), 1);
    ASSERT_EQ(Editor()->RemoveAt(3, 2), 1);
    ASSERT_TRUE(Editor()->SaveLevel());
    const auto second = Saved(1);
    ASSERT_TRUE(second) << LevelText(1);
    EXPECT_LT(LevelText(1).size(), first.size());
    EXPECT_EQ(second->WallModels.size(), 1u);
    EXPECT_TRUE(second->EnemyModels.empty());
    // Writing the parsed level again must give the same text to the last character, which leftover
    // text would break.
    EXPECT_EQ(LevelText(1), LevelFile::Write(*second)) << "nothing of the first file is left behind";
    // The folder may hold nothing but level files afterwards, so a temporary file used for the
    // replacing must not stay behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "resources" / "Levels"))
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
}

TEST_F(LevelEditorTest, ABoardTheGameCouldNotPlayIsNotSavedOverThePlayableFile) {
    WriteLevel(1, {"X..", "...", "P.."});
    Edit(1);
    const std::string playable = LevelText(1);
    // The wall in the top row of this 3 x 3 board stands on 0,2. Placing the piece there is
    // allowed, and it is the save that refuses.
    Editor()->PlacePiece({0.0f, 2.0f, -1.0f}); // on the wall
    EXPECT_FALSE(Editor()->SaveLevel());
    EXPECT_TRUE(LogContains("which is not a cell of the board"));
    EXPECT_EQ(LevelText(1), playable);
    // One step to the right is free. The same editor can save again, so a refusal leaves it
    // usable.
    Editor()->PlacePiece({1.0f, 2.0f, -1.0f});
    EXPECT_TRUE(Editor()->SaveLevel());
    EXPECT_TRUE(LevelFile::Parse(LevelText(1)).level);
}

TEST_F(LevelEditorTest, TheSaveGoesToTheResourcesTheGameReadsAndFailsThereSayingWhere) {
    WriteLevel(1, {"P..", "...", "..."});
    Edit(1);
    // No Assets/Resources under the working directory: the level goes where the resources are.
    std::filesystem::remove(folder / "Assets" / "Resources");
    Editor()->PlacePiece({2.0f, 0.0f, -1.0f});
    EXPECT_TRUE(Editor()->SaveLevel());
    ASSERT_TRUE(Saved(1)) << LevelText(1);
    EXPECT_EQ(Saved(1)->PlayerModel.Position, Engine::Vector3(2, 0, -1));
    EXPECT_EQ(CountLog("Saved!"), 1);
    // Without a Levels folder there, the save fails, says where, and never says "Saved!".
    logLines.clear();
    // The folder goes after a successful save, so the failure is caused by the missing folder and
    // not by the board, which was just accepted.
    std::filesystem::remove_all(folder / "resources" / "Levels");
    EXPECT_FALSE(Editor()->SaveLevel());
    EXPECT_TRUE(LogContains("could not be written to " + (folder / "resources" / "Levels" / "1.txt").string()));
    EXPECT_FALSE(LogContains("successful"));
    EXPECT_EQ(CountLog("Saved!"), 0);
}

TEST_F(LevelEditorTest, ABoardTheRulesRefuseIsNotSavedAndSnappingSquaresItsWall) {
    struct Case {
        const char* name;
        // Puts one fault on a clean board. A returned wall is to be repaired by snapping, while
        // nullptr means the fault lies with enemies and the case ends after the refusal.
        std::function<Engine::SceneObject*(LevelEditor&)> spoil; // the wall to snap, if any
        const char* reason;
    };
    const Case cases[] = {
        {"a wall off the cell borders",
         [](LevelEditor& e) {
             // A cell reaches half a unit to each side of its centre, so borders lie at 1.5, 2.5
             // and so on. A wall two wide centred on 3 ends at 2 and 4, in the middle of cells.
             // Centred on 3.5 it would fit.
             return e.AddWall({3, 1, 0}, {}, {2, 1, 1});
         },
         "does not sit on cell borders"},
        {"a wall turned 45 degrees",
         [](LevelEditor& e) {
             // One cell in size and centred on a cell, so the angle is the only thing wrong.
             return e.AddWall({3, 1, 0}, {0, 0, 45}, {1, 1, 1});
         },
         "not a multiple of 90"},
        {"a long wall turned a quarter",
         [](LevelEditor& e) {
             // 90 degrees passes the rule on angles, so this reaches the separate refusal of a
             // quarter turn on a wall whose sides differ.
             return e.AddWall({3, 1, 0}, {0, 0, 90}, {3, 1, 1});
         },
         "turned a quarter"},
        {"two enemies on one cell",
         [](LevelEditor& e) {
             e.AddEnemy({4, 2, -1});
             e.AddEnemy({4, 2, -1});
             return nullptr;
         },
         "shares its cell with another enemy"},
        {"an enemy between two cells",
         [](LevelEditor& e) {
             // 4.5 is the border between the cells 4 and 5, so the enemy belongs to neither.
             e.AddEnemy({4.5f, 2, -1});
             return nullptr;
         },
         "does not stand on the centre of a cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(1, {".......", ".......", "P......"});
        // Writing and opening the level anew removes the fault of the case before.
        Edit(1);
        const std::string playable = LevelText(1);
        logLines.clear();
        Engine::SceneObject* wall = c.spoil(*Editor());
        EXPECT_FALSE(Editor()->SaveLevel());
        EXPECT_TRUE(LogContains(c.reason));
        EXPECT_EQ(CountLog("Saved!"), 0);
        // A refused save must leave the last playable file exactly as it was.
        EXPECT_EQ(LevelText(1), playable);
        if (!wall) continue;
        ASSERT_TRUE(Editor()->SnapToCells(*wall));
        // Even the quarter turn ends at angle 0, so the snapped wall no longer depends on its
        // rotation.
        EXPECT_LT(glm::length(wall->Transform().EulerAngles()), 1e-3f) << "squared";
        EXPECT_TRUE(Editor()->SaveLevel());
        const LevelFile::ReadResult read = LevelFile::Parse(LevelText(1));
        ASSERT_TRUE(read.level) << read.error;
        // Snapping moves the wall it was given and adds no second one.
        EXPECT_EQ(read.level->WallModels.size(), 1u);
    }
}

TEST_F(LevelEditorTest, AnEditedAndSavedBoardIsTheBoardTheGameBuilds) {
    WriteLevel(3, {
                      "......",
                      "......",
                      ".X....",
                      "......",
                      "...E..",
                      "......",
                      "X.....",
                      "P.....",
                  });
    Edit(3);
    LevelEditor& editor = *Editor();
    // The wall drawn on 0,1, in the row above the piece.
    ASSERT_EQ(editor.RemoveAt(0, 1), 1);                        // a wall goes
    // Centred on 3.5, the wall covers the cells 3 and 4 of row 6. The half turn leaves the covered
    // cells the same, so it must not alter the picture.
    editor.AddWall({3.5f, 6.0f, 0.0f}, {0, 0, 180}, {2, 1, 1}); // a wall of two cells, turned
    // Three high around y 2, so it covers 1, 2 and 3 in column 5.
    editor.AddWall({5.0f, 2.0f, 0.0f}, {0, 0, 0}, {1, 3, 1});   // a wall of three rows
    editor.AddEnemy({2.0f, 1.0f, -1.0f});
    // The enemy drawn in the fourth row from the bottom stands on 3,3 and moves to 4,4.
    editor.Place(*editor.ObjectAt(3, 3), {4.0f, 4.0f, -1.0f}, {0, 0, 0}, Engine::Vector3(1.0f));
    editor.PlacePiece({1.0f, 6.0f, -1.0f});
    editor.PlaceCamera({2.5f, -9.0f, -40.0f}, 24.0f);
    RunFrames(40);
    // Taken before the save and kept, so the game's board can be compared with what the editor
    // showed.
    const std::string edited = Picture();
    EXPECT_EQ(edited, Rows({
                          "......",
                          ".P.XX.",
                          ".X....",
                          "....E.",
                          ".....X",
                          ".....X",
                          "..E..X",
                          "......",
                      }))
        << "the editor shows the board as the game will build it";
    ASSERT_TRUE(editor.SaveLevel());

    // The game builds from the file alone, so whatever the save lost would be missing from the
    // picture.
    Play(3);
    EXPECT_EQ(Picture(), edited);
    int walls = 0;
    // Empty entries are passed over before the tag is read, and each match adds 1. The three level
    // walls are the one left on 1,5 and the two added above, counted as objects and not as cells.
    for (const auto& object : Board()->PooledActors) walls += object && object->CompareTag("Wall");
    EXPECT_EQ(walls, 3 + 4) << "three level walls and the four border walls, none doubled";
    // The picture does not show the camera, so its position and view are checked separately.
    EXPECT_TRUE(SameVector(CameraController::instance->Transform().Position(), {2.5f, -9.0f, -40.0f}));
    EXPECT_FLOAT_EQ(Engine::Camera::Main()->fieldOfView, 24.0f);

    // Opened in the editor again, the board is the same.
    Edit(3);
    EXPECT_EQ(Picture(), edited);
}

} // namespace
