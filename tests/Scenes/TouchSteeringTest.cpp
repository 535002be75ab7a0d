// Which touches steer the piece in the real game scene: recorded finger paths (taps that
// drift, curved, slow and two-thumbed swipes, touches that begin on a control or a panel) on a
// phone of three pixels to the point and on a plain screen of one. Paths are written in points
// (1/160 inch), so each row means the same finger on either screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Board/LevelManager.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Scenes/GameFixture.h"

namespace {

// One event of a recorded path, each in a frame of its own: a finger goes down, moves to or
// lifts at a point given in points from the screen's centre, or from the centre of the control
// bound to `on`.
struct Step {
    char kind; // 'd' down, 'm' move, 'u' up
    int finger;
    Engine::Vector2 at; // points
    const char* on = nullptr;
};

Step Down(float x, float y, int finger = 0) { return {'d', finger, {x, y}}; }
Step DownOn(const char* handler, int finger = 0) { return {'d', finger, {0, 0}, handler}; }
Step Move(float x, float y, int finger = 0) { return {'m', finger, {x, y}}; }
Step Up(float x, float y, int finger = 0) { return {'u', finger, {x, y}}; }

// Where the piece ends from the middle of the board below: it stays, or slides to a side.
const Engine::Vector2 Stays{2, 2}, Right{4, 2}, Top{2, 4};

class TouchSteeringTest : public GameTest {
protected:
    void TearDown() override {
        Engine::Screen::dpi = 160.0f;
        GameTest::TearDown();
    }

    void PlayOpenBoard() {
        WriteLevel(0, {".....", ".....", "..P..", ".....", "....."});
        Play(0);
        Start();
        RunFrames(5);
    }

    // Plays the path, one event a frame, then lets any slide end.
    void Trace(const std::vector<Step>& path) {
        const float scale = Engine::Screen::PixelsPerPoint();
        const Engine::Vector2 centre(Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f);
        Engine::Vector2 origin[4] = {centre, centre, centre, centre};
        for (const Step& step : path) {
            if (step.on) {
                const Engine::Button* control = Engine::Button::FindBound(step.on);
                ASSERT_NE(control, nullptr) << step.on;
                origin[step.finger] = control->ScreenRect().Center();
            }
            const Engine::Vector2 at = origin[step.finger] + step.at * scale;
            if (step.kind == 'd') Engine::Input::QueueTouchDown(step.finger, at);
            else if (step.kind == 'm')
                Engine::Input::QueueTouchMove(step.finger, at);
            else
                Engine::Input::QueueTouchUp(step.finger, at);
            RunFrames(1);
        }
        Settle();
    }

    bool SettingsShown() const { return Manager()->settingUI->ActiveInHierarchy(); }
};

// A finger drawn right at `pointsPerFrame` for `frames` frames, then lifted.
std::vector<Step> Drawn(float pointsPerFrame, int frames) {
    std::vector<Step> path{Down(0, 0)};
    for (int i = 1; i <= frames; ++i) path.push_back(Move(pointsPerFrame * i, 0));
    path.push_back(Up(pointsPerFrame * frames, 0));
    return path;
}

} // namespace

TEST_F(TouchSteeringTest, RecordedFingerPathsSteerOnlyWhenTheyAreSwipesOnTheBoard) {
    struct Case {
        const char* name;
        std::vector<Step> path;
        Engine::Vector2 endsAt;
        bool settingsOpen = false; // after the path
    };
    const Case cases[] = {
        {"a tap that drifts half a point", {Down(0, 0), Move(0.5f, 0.3f), Up(0.5f, 0.3f)}, Stays},
        {"a tap that drifts two points in one frame", {Down(0, 0), Move(2, -1.2f), Up(2, -1.2f)}, Stays},
        {"a tap that rolls a point in each of three frames",
         {Down(0, 0), Move(1, 0.5f), Move(2, 1), Move(3, 1.2f), Up(3, 1.2f)},
         Stays},
        {"a quick swipe", Drawn(15, 3), Right},
        // First a third of a point right and two thirds up (one and two pixels on the phone),
        // then clearly right: the first counted frame is past the dead zone.
        {"a curved swipe", {Down(0, 0), Move(1 / 3.0f, 2 / 3.0f), Move(12, 1), Move(24, 1), Up(24, 1)}, Right},
        {"a slow swipe of four points a frame", Drawn(4, 10), Right},
        {"a crawl of a point and a half a frame", Drawn(1.5f, 20), Stays},
        {"a second thumb swipes while the first rests",
         {Down(-100, 0, 0), Down(0, 0, 1), Move(15, 0, 1), Move(30, 0, 1), Up(30, 0, 1), Up(-100, 0, 0)},
         Stays},
        {"the first thumb swipes up while the second rests",
         {Down(-100, 0, 0), Down(0, 0, 1), Move(-100, 15, 0), Move(-100, 30, 0), Up(-100, 30, 0), Up(0, 0, 1)},
         Top},
        {"a tap on SETTINGS that drifts", {DownOn("OpenSetting"), Move(2.5f, -2), Up(2.5f, -2)}, Stays, true},
        {"a swipe that begins on SETTINGS and leaves it over the board",
         {DownOn("OpenSetting"), Move(0, -40), Move(0, -200), Move(15, -400), Move(60, -400), Up(60, -400)},
         Stays},
        {"a swipe that begins on RESTART",
         {DownOn("restrtbutton"), Move(0, -15), Move(0, -30), Move(0, -80), Up(0, -80)},
         Stays},
    };
    for (const float dpi : {480.0f, 160.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(dpi)) + " dpi");
            Engine::Screen::dpi = dpi;
            PlayOpenBoard();
            Trace(c.path);
            EXPECT_EQ(PieceAt(), c.endsAt);
            EXPECT_EQ(SettingsShown(), c.settingsOpen);
        }
    }
}

// Every panel of a board in play holds swipes back while it shows, on it or beside it; once it
// has gone, the board takes swipes again. (A refused board's panel is one of them too, but its
// board is never started.)
TEST_F(TouchSteeringTest, NoSwipeSteersWhileAPanelShows) {
    struct Case {
        const char* name;
        Engine::Ref<Engine::SceneObject> (*panel)();
    };
    const Case cases[] = {
        {"settings", [] { return Manager()->settingUI; }},
        {"level complete", [] { return Manager()->levelcomplteui; }},
        {"try again", [] { return Manager()->levelfailui; }},
    };
    Engine::Screen::dpi = 480.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOpenBoard();
        const Engine::Ref<Engine::SceneObject> panel = c.panel();
        ASSERT_TRUE(panel);
        panel->SetActive(true);
        RunFrames(1);
        Trace(Drawn(15, 3));
        Trace({Down(0, -300), Move(0, -285), Move(0, -270), Up(0, -270)});
        EXPECT_EQ(PieceAt(), Stays);
        EXPECT_FALSE(Controller()->isMoving);

        // A finger already down when the panel goes is still the panel's.
        Trace({Down(0, 0), Move(1, 0)});
        panel->SetActive(false);
        Trace({Move(16, 0), Move(31, 0), Up(31, 0)});
        EXPECT_EQ(PieceAt(), Stays);

        Trace(Drawn(15, 3));
        EXPECT_EQ(PieceAt(), Right) << "the board takes swipes once the panel has gone";
    }
}

// With the settings open, a tap on one of its switches that drifts changes the switch and
// nothing on the board; CLOSE then gives the board back.
TEST_F(TouchSteeringTest, TheSettingsSwitchesTakeDriftingTapsWithoutMovingThePiece) {
    Engine::Screen::dpi = 480.0f;
    PlayOpenBoard();
    Trace({DownOn("OpenSetting"), Up(0.5f, 0)});
    ASSERT_TRUE(SettingsShown());
    const bool haptics = GameData::instance()->isHaptic;
    Trace({DownOn("ToggleHaptic"), Move(1.5f, 2.5f), Up(1.5f, 2.5f)});
    EXPECT_NE(GameData::instance()->isHaptic, haptics) << "the switch took the tap";
    EXPECT_EQ(PieceAt(), Stays);
    Trace({DownOn("CloseSetting"), Move(-2, 1), Up(-2, 1)});
    EXPECT_FALSE(SettingsShown());
    EXPECT_EQ(PieceAt(), Stays);
    Trace(Drawn(15, 3));
    EXPECT_EQ(PieceAt(), Right);
}
