// Telling the player where they stand and what the game asks: the menu's level and wins lines
// and its play button's caption, read from the saved progress (and followed after a win), and
// the notes said once (the goal on the first level, what stars are on the first board with
// one), which a restart of the level or of the game does not bring back.
#include <gtest/gtest.h>

#include "Engine/Find.h"
#include "Engine/UI/Text.h"
#include "Flow/OneTimeNotes.h"
#include "Scenes/GameFixture.h"
#include "Scenes/MenuScene.h"

namespace {

class MenuAndNotesTest : public GameTest {
protected:
    static std::string TextOf(const char* name) {
        const Engine::SceneObject* object = Engine::FindObject(name);
        const auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : "(no " + std::string(name) + ")";
    }
    static std::string PlayCaption() {
        const Engine::SceneObject* play = Engine::FindObject("PlayButton");
        const Engine::Transform* caption = play ? play->Transform().Find("Caption") : nullptr;
        return caption ? caption->Object().GetComponent<Engine::Text>()->text : "(no play button)";
    }
    void OpenMenu() {
        Scenes::RegisterAll();
        Engine::SceneManager::LoadSceneNow("MHome");
        RunFrames(1);
    }
    static const OneTimeNotes& Notes() {
        const OneTimeNotes* notes = Engine::FindObjectOfType<OneTimeNotes>();
        EXPECT_NE(notes, nullptr);
        static const OneTimeNotes none;
        return notes ? *notes : none;
    }
    static bool NoteOnScreen() {
        const Engine::SceneObject* backing = Engine::FindObject("NoteBacking");
        return backing && backing->ActiveInHierarchy();
    }
    // A new run of the game on the same data folder after the last one was killed (a phone's
    // browser closes a page without a word): the preferences read again from what was written.
    void Relaunch() {
        Engine::SceneManager::LoadSceneNow("MHome");
        Unload();
        Engine::PreferenceStore::DeleteAll();
        Engine::PreferenceStore::Load();
    }
};

} // namespace

TEST_F(MenuAndNotesTest, TheMenuSaysWhichLevelPlayLeadsToAndTheWinsSoFar) {
    struct Case {
        int currentLevel, wins;
        const char *level, *winsLine, *play;
    };
    const Case cases[] = {
        {0, 0, "LEVEL 1", "NO WINS YET", "PLAY"},
        {1, 1, "LEVEL 2", "1 WIN", "CONTINUE"},
        {11, 11, "LEVEL 12", "11 WINS", "CONTINUE"},
        {30, 34, "LEVEL 31", "34 WINS", "CONTINUE"}, // the counter also counts skipped levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameData::instance()->currentLevel = c.currentLevel;
        EyeOfFate::instance()->eyeOfFate = c.wins;
        OpenMenu();
        EXPECT_EQ(TextOf(Scenes::MenuLevelName), c.level);
        EXPECT_EQ(TextOf(Scenes::MenuWinsName), c.winsLine);
        EXPECT_EQ(PlayCaption(), c.play);
    }
}

TEST_F(MenuAndNotesTest, AfterAWinTheMenuFollowsAndPlayTakesTheLevelItNames) {
    WriteLevel(0, {"P.."});
    WriteLevel(1, {"P...", "...."});
    OpenMenu();
    EXPECT_EQ(PlayCaption(), "PLAY");
    Play(0);
    Start();
    Swipe(Direction::Right);
    RunFrames(150); // the win sequence, up to the level-complete panel
    ASSERT_TRUE(Manager()->levelcomplteui->ActiveInHierarchy());
    ASSERT_TRUE(Engine::Button::PressBound("LoadHome"));
    RunFrames(1);
    ASSERT_EQ(Engine::SceneManager::ActiveScene().Name(), "MHome");
    EXPECT_EQ(TextOf(Scenes::MenuLevelName), "LEVEL 2");
    EXPECT_EQ(TextOf(Scenes::MenuWinsName), "1 WIN");
    EXPECT_EQ(PlayCaption(), "CONTINUE");
    ASSERT_TRUE(Engine::Button::PressBound("LoadLevel"));
    for (int i = 0; i < 300 && Engine::SceneManager::ActiveScene().Name() != "Game"; ++i) RunFrames(1);
    RunFrames(1);
    EXPECT_EQ(TextOf("LevelText"), "LEVEL 2") << "the level the menu named";
}

TEST_F(MenuAndNotesTest, TheGoalIsSaidOnceOnTheFirstLevelWithItsHintAndStaysLongEnoughToRead) {
    WriteLevel(0, {"P...", "...."});
    Play(0);
    RunFrames(30);
    EXPECT_FALSE(NoteOnScreen()) << "not over the start prompt";
    Start();
    RunFrames(1);
    EXPECT_EQ(Notes().Showing(), OneTimeNotes::GoalText);
    EXPECT_TRUE(NoteOnScreen());
    EXPECT_EQ(TextOf("Note"), OneTimeNotes::GoalText);
    EXPECT_TRUE(Engine::FindObjectOfType<SwipeHint>()->Showing()) << "beside the swipe hint";
    Swipe(Direction::Right); // at once: the note stays to be read
    EXPECT_TRUE(NoteOnScreen());
    RunFrames(static_cast<int>(OneTimeNotes::MinSeconds * 60.0f));
    EXPECT_FALSE(NoteOnScreen());
    // Not again: on a restart of the level, nor in a new run of the game.
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    Start();
    RunFrames(5);
    EXPECT_EQ(Notes().Showing(), "");
    Relaunch();
    SwipeHint::ResetForTests();
    Play(0);
    Start();
    RunFrames(5);
    EXPECT_TRUE(Engine::FindObjectOfType<SwipeHint>()->Showing());
    EXPECT_EQ(Notes().Showing(), "") << "remembered in the saved preferences";
}

TEST_F(MenuAndNotesTest, TheFirstBoardWithAnEnemySaysWhatStarsAreOnceWhicheverBoardThatIs) {
    struct Case {
        const char* name;
        int currentLevel;
        std::vector<const char*> notes; // the note of each board in turn: no enemy, enemy, enemy
    };
    const Case cases[] = {
        {"after the first level", 3, {"", OneTimeNotes::EnemyText, ""}},
        // The first level says its goal; the stars wait for the next board that has one.
        {"on the first level", 0, {OneTimeNotes::GoalText, OneTimeNotes::EnemyText, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Engine::PreferenceStore::DeleteAll();
        WriteLevel(0, c.currentLevel == 0 ? std::vector<std::string>{"P.E."} : std::vector<std::string>{"P..."});
        WriteLevel(1, {"..E.", "P..."});
        WriteLevel(2, {"E...", "P..."});
        const int boards[] = {0, 1, 2};
        for (size_t i = 0; i < std::size(boards); ++i) {
            SCOPED_TRACE(i);
            GameData::instance()->currentLevel = c.currentLevel + static_cast<int>(i);
            Play(boards[i]);
            Start();
            RunFrames(1);
            EXPECT_EQ(Notes().Showing(), c.notes[i]);
            // The attempt's first swipe, once the note has been up long enough, takes it away.
            RunFrames(static_cast<int>(OneTimeNotes::MinSeconds * 60.0f));
            EXPECT_EQ(NoteOnScreen(), std::string(c.notes[i]) != "");
            Swipe(Direction::Right);
            EXPECT_FALSE(NoteOnScreen());
        }
    }
}
