// The game flow through the game scene on the virtual clock: one level from the loading
// overlay to the next board, what restart and next keep and change, the haptic switch and the
// buttons' feedback, the screenshot's file name, and the failure panel nothing in play shows.
#include <gtest/gtest.h>

#include <set>

#include "Engine/Find.h"
#include "Engine/Json.h"
#include "Engine/Platform/Haptics.h"
#include "Engine/Platform/RecordingHaptics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/CameraShake.h"
#include "Engine/Rendering/ScreenCapture.h"
#include "Engine/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Flow/CameraController.h"
#include "Flow/RandomSeed.h"
#include "Flow/ScreenshotNotice.h"
#include "Flow/UIContext.h"
#include "Flow/UiIngame.h"
#include "Scenes/GameFixture.h"

namespace {

using D = Direction;

Engine::RecordingHaptics& Haptics() { return static_cast<Engine::RecordingHaptics&>(Engine::Haptics::Current()); }

long Taps() {
    const auto& played = Haptics().Played();
    return std::count(played.begin(), played.end(), Engine::HapticPattern::LightImpact);
}

bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object && object->ActiveInHierarchy(); }

Engine::Color PaintColour(int currentLevel) {
    const auto& colours = GameConfig::instance()->data.paintColors;
    return colours[static_cast<size_t>(RandomSeed::instance->GetSeed(currentLevel, static_cast<int>(colours.size())))];
}

// Records the capture requests instead of drawing.
struct CaptureRecorder : Engine::ScreenCaptureBackend {
    std::vector<std::filesystem::path> files;
    bool RequestCapture(const std::filesystem::path& file) override {
        files.push_back(file);
        return true;
    }
};

class GameFlowTest : public GameTest {
protected:
    void TearDown() override {
        Engine::ScreenCapture::SetBackend(nullptr);
        GameTest::TearDown();
    }
    // Plays the swipes (after pressing the start prompt unless `started`), then waits for the
    // level-complete panel.
    void Win(std::initializer_list<D> swipes, bool started = false) {
        if (!started) Start();
        for (D swipe : swipes) Swipe(swipe);
        for (int i = 0; i < 300 && !Shown(Manager()->levelcomplteui); ++i) RunFrames(1);
        ASSERT_TRUE(Shown(Manager()->levelcomplteui));
    }
};

} // namespace

TEST_F(GameFlowTest, CreationWiresTheInterfaceReadsTheTuningKeysAndAsksForSixtyFrames) {
    struct Case {
        std::vector<std::string> keys; // --pref style entries
        int levelProgress;
        float playerSpeed;
        int colorMode, isSpeedingOutside;
        float speedMaxTime;
    };
    const std::vector<Case> cases{
        {{}, 0, 7.0f, 0, 1, 2.0f},
        {{"LevelProgress=3", "player_speed=2.5", "color_mode=1", "is_speeding_outside=0", "speed_outside_max_time=4"},
         3,
         2.5f,
         1,
         0,
         4.0f},
    };
    WriteLevel(0, {"P.."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        Engine::PreferenceStore::ClearOverrides();
        for (const std::string& key : c.keys) ASSERT_TRUE(Engine::PreferenceStore::SetOverride(key));
        Engine::Application::targetFrameRate = -1;
        Play(0);
        const GameManager* manager = Manager();
        EXPECT_EQ(manager->LevelProgress, c.levelProgress);
        EXPECT_EQ(manager->PlayerSpeed, c.playerSpeed);
        EXPECT_EQ(manager->ColorMode, c.colorMode);
        EXPECT_EQ(manager->IsSpeedingOutside, c.isSpeedingOutside);
        EXPECT_EQ(manager->SpeedMaxTime, c.speedMaxTime);
        EXPECT_EQ(Engine::Application::targetFrameRate, 60);
        // The registry was gathered with this scene's interface in it.
        const UiIngame* ingame = UIContext::GetElement<UiIngame>();
        ASSERT_NE(ingame, nullptr);
        EXPECT_EQ(ingame->Object().GetScene(), &Engine::SceneManager::ActiveScene());
        EXPECT_FALSE(ingame->GetComponent<Engine::Canvas>()->Enabled()) << "the painted share is not shown";
    }
}

TEST_F(GameFlowTest, OneLevelFromTheLoadingOverlayToTheNextBoard) {
    WriteLevel(0, {"P.."});
    WriteLevel(1, {"....", "P..."});
    EyeOfFate::instance()->eyeOfFate = 3;
    Play(0);

    // First frame: the overlay has gone and the start prompt waits, with the win counter.
    EXPECT_FALSE(Shown(Manager()->loadingUI));
    EXPECT_TRUE(Shown(Manager()->touchStartUI));
    EXPECT_FALSE(Shown(Manager()->restartBtn));
    EXPECT_TRUE(Controller()->IsInputDisabled);
    EXPECT_EQ(Manager()->eyeOfFateText->text, "3");

    RunFrames(30); // the board's own start prompt, once it has appeared
    ASSERT_TRUE(Engine::Button::PressBound("StartGame"));
    RunFrames(1);
    EXPECT_FALSE(Shown(Manager()->touchStartUI));
    EXPECT_TRUE(Shown(Manager()->restartBtn));
    EXPECT_FALSE(Controller()->IsInputDisabled);

    // The board fills while the piece is still sliding: the win waits, one line per frame.
    std::vector<int> waitedFrames;
    OnLog("Waiting for player finish moving.", [&] { waitedFrames.push_back(Engine::Time::frameCount); });
    Stroke({40, 0});
    for (int i = 0; i < 300 && !Shown(Manager()->levelcomplteui); ++i) RunFrames(1);
    ASSERT_TRUE(Shown(Manager()->levelcomplteui));
    ASSERT_FALSE(waitedFrames.empty());
    for (size_t i = 1; i < waitedFrames.size(); ++i) EXPECT_EQ(waitedFrames[i], waitedFrames[i - 1] + 1);
    EXPECT_EQ(Board()->leveltext->text, "LEVEL 1");
    EXPECT_EQ(EyeOfFate::instance()->eyeOfFate, 4);
    EXPECT_EQ(GameData::instance()->currentLevel, 1);
    EXPECT_EQ(GameData::instance()->targetLevel, 1);
    EXPECT_FALSE(Engine::Button::FindBound("restrtbutton")) << "no restart while the panel is up";

    ASSERT_TRUE(Engine::Button::PressBound("nextbutton"));
    RunFrames(1);
    EXPECT_FALSE(Shown(Manager()->levelcomplteui));
    EXPECT_FALSE(Shown(Manager()->touchStartUI)) << "the prompt waits for the board to appear";
    EXPECT_FALSE(Manager()->isOver);
    EXPECT_TRUE(Manager()->IsGameStarted);
    EXPECT_FALSE(Manager()->IsGameEnded);
    EXPECT_EQ(Board()->Width(), 4) << "level 1 is built";
    EXPECT_EQ(Board()->leveltext->text, "LEVEL 2");
    EXPECT_EQ(Manager()->PlayerMaterial->GetColor(), PaintColour(1));
    RunFrames(30);
    EXPECT_TRUE(Shown(Manager()->touchStartUI));
    EXPECT_EQ(Manager()->eyeOfFateText->text, "4");

    // The counter is saved with the other records when the game quits.
    Engine::Application::Quit();
    EyeOfFate::Unload();
    EXPECT_EQ(EyeOfFate::instance()->eyeOfFate, 4);
}

TEST_F(GameFlowTest, AStartPromptPressedBeforeTheBoardsOwnPromptIsDueStaysHiddenOverTheAttempt) {
    struct Case {
        const char* name;
        std::function<void()> lead; // until the prompt shows for the press
    };
    const Case cases[] = {
        {"pressed as soon as the scene shows it", [this] { RunFrames(2); }},
        {"pressed between the prompts of two quick restarts",
         [this] {
             Start();
             Manager()->restrtbutton();
             RunFrames(12);
             Manager()->restrtbutton(); // from the settings panel's restart, say
             for (int i = 0; i < 30 && !Shown(Manager()->touchStartUI); ++i) RunFrames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevel(0, {"....", "P..."});
        Play(0);
        c.lead();
        ASSERT_TRUE(Engine::Button::PressBound("StartGame"));
        RunFrames(60);
        EXPECT_FALSE(Shown(Manager()->touchStartUI)) << "not shown again over the running attempt";
        EXPECT_TRUE(Shown(Manager()->restartBtn));
        Swipe(D::Right);
        Swipe(D::Top);
        EXPECT_EQ(Picture(), Rows({"...P", "####"})) << "the first slide's trail is kept";
    }
}

TEST_F(GameFlowTest, RestartKeepsColourAndProgressWhileNextTakesTheChosenLevelInItsColour) {
    WriteLevel(0, {"...", "P.."});
    WriteLevel(1, {"P.."});
    // A level count whose colour differs from the next one's, so that a change shows.
    const int count = static_cast<int>(GameConfig::instance()->data.paintColors.size());
    RandomSeed probe;
    probe.seed = 20240611;
    int level = 0;
    while (probe.GetSeed(level, count) == probe.GetSeed(level + 1, count)) ++level;
    GameData::instance()->currentLevel = level;
    Play(0);
    ASSERT_EQ(Manager()->PlayerMaterial->GetColor(), PaintColour(level));

    Start();
    Swipe(D::Right);
    ASSERT_FALSE(Manager()->isOver) << "a trail, not yet the whole board";
    const std::string saved = Engine::Json::Write(*GameData::instance());
    const Engine::Color marked{0.1f, 0.2f, 0.3f, 1.0f};
    Manager()->PlayerMaterial->SetColor(marked); // any recolouring would overwrite this
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    RunFrames(30);
    EXPECT_EQ(Manager()->PlayerMaterial->GetColor(), marked);
    EXPECT_EQ(Engine::Json::Write(*GameData::instance()), saved);
    EXPECT_EQ(Picture(), Rows({"...", "P.."})) << "the same board, unpainted";
    EXPECT_TRUE(Shown(Manager()->touchStartUI));
    EXPECT_TRUE(Controller()->IsInputDisabled);

    Win({D::Right, D::Top, D::Left});
    ASSERT_TRUE(Engine::Button::PressBound("nextbutton"));
    RunFrames(1);
    EXPECT_EQ(LevelManager::CurrentLevelId(), 1);
    EXPECT_EQ(Manager()->PlayerMaterial->GetColor(), PaintColour(level + 1));
    EXPECT_NE(Manager()->PlayerMaterial->GetColor(), PaintColour(level));
    for (const auto& material :
         {Manager()->CellShadowMaterial, Manager()->DrawingCellMaterial, Manager()->DrawnCellMaterial})
        EXPECT_EQ(material->GetColor(), PaintColour(level + 1));
    EXPECT_EQ(Manager()->DefaultCellMaterial->GetColor(), GameConfig::instance()->data.defaultCellColor);
}

TEST_F(GameFlowTest, TheHapticSwitchTapsUnderTheSettingItLeavesAndTheButtonsFollowTheSetting) {
    struct Case {
        bool hapticAtStart;
        // Light taps expected for each press, in order.
        std::vector<std::pair<const char*, long>> presses;
    };
    const std::vector<Case> cases{
        {true,
         {{"OpenSetting", 1}, {"ToggleHaptic", 1}, {"ToggleHaptic", 0}, {"ToggleHaptic", 1}, {"CloseSetting", 0}}},
        {false, {{"OpenSetting", 0}, {"ToggleHaptic", 0}, {"CloseSetting", 1}}},
    };
    WriteLevel(0, {"P.."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hapticAtStart);
        GameData::instance()->isHaptic = c.hapticAtStart;
        Play(0);
        const auto* image = Manager()->hapticBtn->GetComponent<Engine::Image>();
        EXPECT_EQ(image->sprite.name, c.hapticAtStart ? "hapticOn" : "hapticOff");
        Start();
        bool haptic = c.hapticAtStart;
        for (const auto& [handler, taps] : c.presses) {
            Haptics().ClearPlayed();
            ASSERT_TRUE(Engine::Button::PressBound(handler)) << handler;
            RunFrames(1);
            EXPECT_EQ(Taps(), taps) << handler;
            if (std::string(handler) == "ToggleHaptic") haptic = !haptic;
            EXPECT_EQ(GameData::instance()->isHaptic, haptic) << handler;
            EXPECT_EQ(image->sprite.name, haptic ? "hapticOn" : "hapticOff") << handler;
        }
        EXPECT_FALSE(Shown(Manager()->settingUI));
    }
}

TEST_F(GameFlowTest, TheFailurePanelComesOnlyFromItsHandlerOrTheUnusedLossRoutine) {
    WriteLevel(0, {"P.E."});
    Play(0);
    Start();
    Swipe(D::Right); // into the enemy: the attempt goes on
    RunFrames(90);
    EXPECT_FALSE(Shown(Manager()->levelfailui));
    EXPECT_TRUE(Manager()->IsGameStarted);

    Manager()->levelFail();
    EXPECT_TRUE(Shown(Manager()->levelfailui));
    EXPECT_FALSE(Manager()->IsGameStarted);
    // Its restart button restarts and taps; the corner one restarts without a tap.
    for (bool fromPanel : {true, false}) {
        SCOPED_TRACE(fromPanel);
        if (!fromPanel) Start();
        Haptics().ClearPlayed();
        ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
        RunFrames(1);
        EXPECT_EQ(Taps(), fromPanel ? 1 : 0);
        EXPECT_FALSE(Shown(Manager()->levelfailui));
        EXPECT_TRUE(Manager()->IsGameStarted);
        RunFrames(30);
        EXPECT_TRUE(Shown(Manager()->touchStartUI));
    }

    // The loss routine: a shake, input off, the panel a second of game time later.
    Start();
    auto* shake = Engine::Camera::Main()->GetComponent<Engine::CameraShake>();
    ASSERT_NE(shake, nullptr);
    Manager()->StartRoutine(GameManager::GameLostCoroutine(Manager()));
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_TRUE(Controller()->IsInputDisabled);
    RunFrames(55);
    EXPECT_FALSE(Shown(Manager()->levelfailui));
    RunFrames(10);
    EXPECT_TRUE(Shown(Manager()->levelfailui));
    EXPECT_FALSE(Manager()->IsGameStarted);
}

namespace {

// A random (version 4) GUID in lower-case hex, then ".jpg": 8-4-4-4-12 digits, the version digit 4
// and the variant digit one of 8, 9, a, b.
bool IsGuidJpegName(const std::string& name) {
    const std::string pattern = "xxxxxxxx-xxxx-4xxx-vxxx-xxxxxxxxxxxx.jpg";
    if (name.size() != pattern.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        switch (pattern[i]) {
        case 'x': if (!hex) return false; break;
        case 'v': if (c != '8' && c != '9' && c != 'a' && c != 'b') return false; break;
        default: if (c != pattern[i]) return false;
        }
    }
    return true;
}

} // namespace

TEST_F(GameFlowTest, EachScreenshotIsANewGuidJpegInTheDataFolder) {
    WriteLevel(0, {"P.."});
    Play(0);
    Win({D::Right});
    auto recorder = std::make_shared<CaptureRecorder>();
    Engine::ScreenCapture::SetBackend(recorder);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Engine::Button::PressBound("TakeScreenshot"));
    EXPECT_EQ(Manager()->screenshot, 2);
    ASSERT_EQ(recorder->files.size(), 2u);
    std::set<std::string> names;
    for (const auto& file : recorder->files) {
        EXPECT_TRUE(IsGuidJpegName(file.filename().string())) << file;
        EXPECT_EQ(file.parent_path(), folder / "data");
        names.insert(file.filename().string());
    }
    EXPECT_EQ(names.size(), 2u);

    // Without a drawing backend nothing is written, with one line to say so; the count goes on.
    Engine::ScreenCapture::SetBackend(nullptr);
    const size_t before = logLines.size();
    Manager()->TakeScreenshot();
    EXPECT_EQ(Manager()->screenshot, 3);
    EXPECT_EQ(logLines.size(), before + 1);
}

// The screenshot's line waits for the capture's report and says what became of the picture:
// the folder it was saved in, as the player finds it (absolute, whatever path the game was
// given), or, where the player never sees the files (a browser), that it was shared or
// downloaded, without a path.
TEST_F(GameFlowTest, TheScreenshotLineSaysWhatBecameOfThePicture) {
    using Engine::CaptureOutcome;
    WriteLevel(0, {"P.."});
    Play(0);
    Win({D::Right});
    Engine::ScreenCapture::SetBackend(std::make_shared<CaptureRecorder>());
    const ScreenshotNotice* notice = Engine::FindObjectOfType<ScreenshotNotice>();
    ASSERT_NE(notice, nullptr);
    auto lineShown = [&] { return notice->lineBacking->ActiveInHierarchy() ? notice->line->text : std::string(); };

    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path roundabout = std::filesystem::relative(folder, here) / "data" / ".." / "data";
    struct Case {
        CaptureOutcome outcome;
        std::filesystem::path file;
        std::string says; // the line holds this
        bool namesAPath;  // and any "/" at all
    };
    const Case cases[] = {
        {CaptureOutcome::Saved, roundabout / "shot.jpg", std::filesystem::weakly_canonical(folder / "data").string(),
         true},
        {CaptureOutcome::Shared, "/tmp/screenshots/shot.jpg", "shared", false},
        {CaptureOutcome::NotShared, "/tmp/screenshots/shot.jpg", "not shared", false},
        {CaptureOutcome::Downloaded, "/tmp/screenshots/shot.jpg", "downloaded", false},
        {CaptureOutcome::Failed, "/tmp/screenshots/shot.jpg", "could not", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        RunFrames(300); // the last line has gone
        ASSERT_TRUE(Engine::Button::PressBound("TakeScreenshot"));
        RunFrames(1);
        EXPECT_TRUE(notice->flash->Enabled()) << "the flash shows at once";
        EXPECT_EQ(lineShown(), "") << "nothing is said before the capture reports";
        Engine::ScreenCapture::Report({c.file, c.outcome});
        RunFrames(1);
        const std::string line = lineShown();
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find("shot.jpg"), std::string::npos) << line;
        EXPECT_EQ(line.find('/') != std::string::npos || line.find('~') != std::string::npos, c.namesAPath) << line;
    }
}
