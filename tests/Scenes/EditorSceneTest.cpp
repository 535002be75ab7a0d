// The level editor scene as a designer uses it: mouse drags steer the piece, the arrow buttons
// and the level field choose the level file, the save button writes it, and walls put on the
// board take the cells under them away (and give them back when removed).
#include <gtest/gtest.h>

#include "Board/GameConfig.h"
#include "Board/CellActor.h"
#include "Engine/Input.h"
#include "Engine/UI/InputField.h"
#include "Flow/IntInputField.h"
#include "Scenes/EditorFixture.h"

namespace {

class EditorSceneTest : public EditorTest {
protected:
    // A left-button drag as the desktop delivers it in the editor: down, held, moved, up.
    void Drag(Engine::Vector2 delta) {
        const Engine::Vector2 at(540.0f, 960.0f);
        Engine::Input::QueueMousePosition(at);
        Engine::Input::QueueMouseButton(0, true);
        RunFrames(2);
        Engine::Input::QueueMousePosition(at + delta);
        RunFrames(1);
        Engine::Input::QueueMouseButton(0, false);
        RunFrames(1);
        Settle();
    }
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
        int kept = GameConfig::instance()->data.maxLevel;
        MaxLevelOfSix() { GameConfig::instance()->data.maxLevel = 6; }
        ~MaxLevelOfSix() { GameConfig::instance()->data.maxLevel = kept; }
    } sixLevels;
    for (int id = 0; id < 6; ++id) {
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

    LevelField().SetText("5");
    EXPECT_EQ(LevelField().GetText(), "05");
    ASSERT_TRUE(Engine::Button::PressBound("OnLoadLevelButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 5);
    ASSERT_TRUE(Engine::Button::PressBound("OnNextButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 5) << "no level file past the authored ones";
    LevelField().SetText("77");
    EXPECT_EQ(LevelField().GetText(), "05") << "the field stops at the last level file";
    LevelField().SetText("0");
    ASSERT_TRUE(Engine::Button::PressBound("OnLoadLevelButton"));
    ASSERT_TRUE(Engine::Button::PressBound("OnPreviousButton"));
    EXPECT_EQ(Editor()->EditedLevel(), 0);
    EXPECT_EQ(GameData::instance()->currentLevel, 0) << "the save's repeat check follows the level edited";

    ASSERT_TRUE(Engine::Button::PressBound("SaveLevel"));
    EXPECT_EQ(CountLog("Save level 0 successful!"), 1);
}

TEST_F(EditorSceneTest, WallsTakeTheCellsUnderThemAndGiveThemBack) {
    WriteLevel(1, {".....", ".....", ".....", "P...."});
    Edit(1);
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
    for (size_t i = 0; i < Board()->CellActors.size(); ++i)
        EXPECT_EQ(Board()->CellActors[i]->GridPosition,
                  (GridPosition{static_cast<int>(i / 4), static_cast<int>(i % 4)}));
    // The board's own walls cannot be taken away.
    int borders = 0;
    for (const auto& object : Board()->PooledActors)
        if (object && object->CompareTag("Wall")) borders += !Editor()->Remove(*object);
    EXPECT_EQ(borders, 4);
}

} // namespace
