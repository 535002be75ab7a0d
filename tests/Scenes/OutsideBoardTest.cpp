// Boards from outside the campaign in the real Game scene: a link's board waits for its proof
// and is then played without moving the campaign, an unprovable one is refused with its reason,
// campaign boards are never held, RESTART and MENU keep to the session, and SHARE hands over
// the board's link.
#include <gtest/gtest.h>

#include <sstream>

#include "App/Runner/ScriptRunner.h"
#include "Engine/JsonInstances.h"
#include "Engine/Platform/LinkSharer.h"
#include "Engine/Time.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardProof.h"
#include "Flow/BoardSession.h"
#include "Flow/ScreenshotNotice.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelLink.h"
#include "Scenes/GameFixture.h"

namespace {

class OutsideBoardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteLevel(0, {"....", "P..."});
        auto sharer = std::make_unique<Engine::RecordingLinkSharer>();
        shared = sharer.get();
        Engine::LinkSharer::Install(std::move(sharer));
    }
    void TearDown() override {
        Engine::LinkSharer::Install(nullptr);
        GameTest::TearDown();
    }

    // Opens the board as a link (through its text, as a player would) and loads the game scene.
    void OpenLink(const LevelModel& level) {
        const std::optional<std::string> text = Levels::LevelLink::Encode(level);
        ASSERT_TRUE(text);
        ASSERT_TRUE(BoardSession::OpenLink(*text));
        LoadGame();
    }
    void LoadGame() {
        Scenes::RegisterAll();
        Engine::SceneManager::LoadSceneNow("Game");
        RunFrames(1);
    }
    static BoardProof* Proof() { return Engine::FindObjectOfType<BoardProof>(); }
    static std::string ParLabel() { return Proof()->parText->text; }
    static std::string LevelLabel() { return Board()->leveltext->text; }

    App::ExitStatus Run(const std::string& script) {
        App::ScriptRunner runner(App::HeadlessHost(), out, err);
        std::istringstream lines(script);
        return runner.Run(lines);
    }
    std::vector<nlohmann::json> States() const {
        std::vector<nlohmann::json> states;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("{\"scene\"", 0) == 0) states.push_back(nlohmann::json::parse(line));
        return states;
    }

    // The last shipped level: a 14 x 20 board whose proof takes many thin slices.
    static LevelModel HardShippedLevel() {
        Engine::Resources::SetRoot(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources");
        LevelFile::ReadResult read = LevelFile::Read("198");
        return std::move(read.level.value());
    }
    void PlaySolution(const Levels::Solution& solution) {
        for (Direction swipe : solution.swipes) Swipe(swipe);
        RunFrames(150);
    }

    Engine::RecordingLinkSharer* shared = nullptr;
    std::ostringstream out, err;
};

} // namespace

TEST_F(OutsideBoardTest, ALinkBoardWaitsForItsProofThenItsWinMovesNothingOfTheCampaign) {
    const LevelModel level = HardShippedLevel();
    Engine::Resources::SetRoot(folder / "resources");
    GameData::instance()->currentLevel = 4;
    EyeOfFate::instance()->eyeOfFate = 9;
    OpenLink(level);
    Proof()->sliceSeconds = 0.0002; // a long proof, so the wait is seen frame by frame
    const double started = Engine::Time::ReadRealtime();
    bool noteSeen = false;
    int heldFrames = 0;
    for (int frame = 0; frame < 20000 && !Proof()->Done(); ++frame) {
        EXPECT_FALSE(Proof()->startPrompt->interactable) << "frame " << frame;
        ASSERT_FALSE(Engine::Button::PressBound("StartGame"))
            << "the prompt takes no tap before the proof, frame " << frame;
        EXPECT_TRUE(Controller()->IsInputDisabled);
        if (Engine::Time::ReadRealtime() - started >= BoardProof::NoteAfterSeconds + 1.0 / 60) {
            EXPECT_EQ(ParLabel(), "Checking the level\u2026");
            noteSeen = true;
        } else if (Engine::Time::ReadRealtime() - started < BoardProof::NoteAfterSeconds - 1.0 / 60) {
            EXPECT_EQ(ParLabel(), "") << "no note in the first 200 ms";
        }
        ++heldFrames;
        RunFrames(1);
    }
    ASSERT_TRUE(Proof()->Done());
    EXPECT_TRUE(noteSeen) << "the proof took " << heldFrames << " frames";
    const Levels::ProofTask& task = *Proof()->Task();
    ASSERT_TRUE(task.Proven()) << task.Reason();
    EXPECT_EQ(BoardSession::Par(), task.Par());
    EXPECT_EQ(ParLabel(), "PAR " + std::to_string(task.Par()) +
                              (task.Verdict() == Levels::ProofVerdict::Shortest ? "" : " OR FEWER"));
    EXPECT_EQ(LevelLabel(), "SHARED LEVEL");

    Start();
    PlaySolution(task.Result());
    ASSERT_TRUE(Manager()->levelcomplteui->ActiveSelf()) << Picture();
    EXPECT_EQ(Manager()->swipesText->text, std::to_string(task.Par()) + " SWIPES \u00b7 " + BoardSession::ParText());
    EXPECT_EQ(LevelLabel(), "SHARED LEVEL") << "the win keeps the board's own label";
    EXPECT_EQ(GameData::instance()->currentLevel, 4);
    EXPECT_EQ(GameData::instance()->targetLevel, 0);
    EXPECT_EQ(EyeOfFate::instance()->eyeOfFate, 9);
    EXPECT_EQ(Manager()->LevelProgress, 0);

    // NEXT after a link's win: an ad occasion as in the campaign, then back to the menu.
    // (an occasion either counts one more skipped or, its time being up, asks for an ad).
    const int occasions = GameManager::adsCount;
    const double lastAsked = GameManager::lastShowAdsTime;
    ASSERT_TRUE(Engine::Button::PressBound("nextbutton"));
    RunFrames(2);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "MHome");
    EXPECT_TRUE(GameManager::adsCount != occasions || GameManager::lastShowAdsTime != lastAsked)
        << "NEXT was no ad occasion";
    EXPECT_EQ(GameData::instance()->currentLevel, 4);
}

TEST_F(OutsideBoardTest, ACampaignBoardIsPlayableWhileItsProofRuns) {
    WriteLevel(0, HardShippedLevel());
    Engine::Resources::SetRoot(folder / "resources");
    Play(0);
    Proof()->sliceSeconds = 0.0002;
    RunFrames(30);
    ASSERT_FALSE(Proof()->Done()) << "the proof should outlast the prompt's delay";
    EXPECT_TRUE(Engine::Button::PressBound("StartGame"));
    EXPECT_EQ(LevelLabel(), "LEVEL 1");
    for (int frame = 0; frame < 20000 && !Proof()->Done(); ++frame) RunFrames(1);
    EXPECT_EQ(ParLabel(), BoardSession::ParText());
    EXPECT_NE(ParLabel(), "");
}

// A board with a cell that no swipe can ever paint: refused with that reason, never played.
TEST_F(OutsideBoardTest, AnUnprovableLinkIsRefusedWithItsReasonAndLeadsBackToTheMenu) {
    OpenLink(LevelDrawing::LevelOf({"...", "X..", "p.."}));
    ASSERT_EQ(Run("proof 10\nframes 40\npress StartGame\ndump state\npress LeaveBoard\nframes 1\ndump state\n"),
              App::ExitStatus::Ok)
        << err.str();
    EXPECT_NE(out.str().find(R"({"verdict":"unwinnable","proven":false,"par":0,)"
                             R"("reason":"the cell 1,1 can never be painted","solution":""})"),
              std::string::npos)
        << out.str();
    const auto states = States();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["source"], "link");
    EXPECT_EQ(states[0]["proven"], false);
    EXPECT_EQ(states[0]["refused"], true);
    EXPECT_EQ(states[0]["inputDisabled"], true);
    EXPECT_EQ(states[1]["scene"], "MHome");
    bool refusedLogged = false, pressRefused = false;
    for (const std::string& line : logLines) {
        refusedLogged |= line == "The link board is refused: The cell 1,1 can never be painted.";
        pressRefused |= line.starts_with("press StartGame: no visible, interactable control");
    }
    EXPECT_TRUE(refusedLogged);
    EXPECT_TRUE(pressRefused) << "the start prompt of a refused board takes no tap";
}

TEST_F(OutsideBoardTest, RestartReplaysTheSameBoardWithItsProofAndCountsSwipesAfresh) {
    OpenLink(LevelDrawing::LevelOf({".....", ".....", "p...."}));
    RunFrames(5);
    ASSERT_TRUE(BoardSession::Proven());
    const std::string fresh = Picture();
    Start();
    Swipe(Direction::Top);
    Swipe(Direction::Right);
    EXPECT_EQ(Controller()->Swipes, 2);
    Swipe(Direction::Right); // against the wall: nothing moves, nothing counted
    EXPECT_EQ(Controller()->Swipes, 2);
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    RunFrames(1);
    EXPECT_EQ(Picture(), fresh);
    EXPECT_EQ(Controller()->Swipes, 0);
    EXPECT_TRUE(BoardSession::Proven()) << "the same board keeps its proof";
    EXPECT_EQ(BoardSession::Source(), BoardSource::Link);
    EXPECT_EQ(LevelLabel(), "SHARED LEVEL");
}

// The designer's test plays at once, and MENU goes back to the scene the session names.
TEST_F(OutsideBoardTest, ADesignersTestIsNotHeldAndMenuGoesToItsBackScene) {
    BoardSession::PlayBoard(BoardSource::Designer, LevelDrawing::LevelOf({"...", "X..", "p.."}), "EditorScene");
    LoadGame();
    RunFrames(30);
    EXPECT_TRUE(Proof()->Done());
    EXPECT_FALSE(Proof()->Refused());
    EXPECT_EQ(ParLabel(), "NO SOLUTION");
    EXPECT_TRUE(Engine::Button::PressBound("StartGame")) << "a board under design is played as it is";
    ASSERT_TRUE(Engine::Button::PressBound("LoadHome"));
    RunFrames(1);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "EditorScene");
}

// SHARE on a campaign board: its link, encoded from the level, reaches the sharer, and the
// sharer's note takes the notice line.
TEST_F(OutsideBoardTest, ShareHandsTheBoardsLinkToTheSharer) {
    WriteLevel(0, {"...E", "X...", "P..."});
    Play(0);
    Start();
    Manager()->ShareLevel();
    ASSERT_EQ(shared->Shared().size(), 1u);
    const Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(shared->Shared()[0]);
    ASSERT_TRUE(decoded.level) << decoded.error;
    // The board the link carries is the board played: the same cells, enemies and start.
    std::string problem;
    const auto sent = Levels::Board::FromLevel(*decoded.level, problem);
    const auto played = Levels::Board::FromLevel(*Board()->CurrentLevel, problem);
    ASSERT_TRUE(sent && played) << problem;
    EXPECT_EQ(sent->isCell, played->isCell);
    EXPECT_EQ(sent->enemyCells, played->enemyCells);
    EXPECT_EQ(sent->start, played->start);
    RunFrames(2);
    const ScreenshotNotice* notice = Engine::FindObjectOfType<ScreenshotNotice>();
    ASSERT_TRUE(notice && notice->lineBacking->ActiveSelf());
    EXPECT_EQ(notice->line->text, Engine::RecordingLinkSharer().Share("", ""));
}
