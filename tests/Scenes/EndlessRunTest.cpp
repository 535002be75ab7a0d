// The endless run in the game, through the runner's commands as a script would play it: the
// menu's ENDLESS entry, boards that are proven before they show, won by the maker's own
// solution, never easier than the board before and never alike, and a run that goes on where
// it stood after the game is quit and started again.
#include <gtest/gtest.h>

#include <sstream>

#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"
#include "Engine/JsonInstances.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"
#include "Flow/EndlessDirector.h"
#include "Flow/EndlessProgress.h"
#include "Flow/EndlessRecord.h"
#include "Levels/BoardRules.h"
#include "Levels/Generator.h"
#include "Scenes/GameFixture.h"
#include "Vorl/FileDelegate.h"

namespace {

class EndlessRunTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        EndlessProgress::Unload();
    }
    void TearDown() override {
        BoardSession::PlayCampaign();
        EndlessProgress::Unload();
        EndlessRecord::Unload();
        GameTest::TearDown();
    }

    // Runs runner commands; the `dump state` lines they print are parsed into states.
    void Run(const std::string& script) {
        std::ostringstream out, err;
        App::ScriptRunner runner(App::HeadlessHost(), out, err);
        std::istringstream lines(script);
        ASSERT_EQ(runner.Run(lines), App::ExitStatus::Ok) << script << err.str();
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);)
            if (line.rfind("{\"scene\"", 0) == 0) states.push_back(nlohmann::json::parse(line));
    }
    nlohmann::json State() {
        Run("dump state\n");
        return states.back();
    }

    // The menu, ENDLESS, and frames until the game scene shows the board's start prompt.
    void OpenRun() {
        Scenes::RegisterAll();
        Engine::SceneManager::LoadSceneNow("MHome");
        RunFrames(1);
        Run("press StartEndless\n");
        WaitForPrompt();
        WaitForProof();
    }
    // The first board of a session is proven by the game scene itself, after the menu made it.
    void WaitForProof() {
        for (int i = 0; i < 600 && !BoardSession::Proven(); ++i) RunFrames(1);
        ASSERT_TRUE(BoardSession::Proven()) << "the board was never proven";
    }
    void WaitForPrompt() {
        for (int i = 0; i < 600 && !(Manager() && Shown(Manager()->touchStartUI)); ++i) RunFrames(1);
        ASSERT_TRUE(Manager() && Shown(Manager()->touchStartUI)) << "the board's start prompt never showed";
    }
    // The board in play, played by the maker's solution to the level-complete panel.
    void WinByItsSolution() {
        Run("press StartGame\n");
        for (const char letter : Director().Current().solution) {
            Run(std::string("swipe ") + Way(letter) + "\n");
            Settle();
        }
        for (int i = 0; i < 600 && !Shown(Manager()->levelcomplteui); ++i) RunFrames(1);
        ASSERT_TRUE(Shown(Manager()->levelcomplteui))
            << "the solution " << Director().Current().solution << " did not win board " << Director().Current().step;
    }

    static const char* Way(char letter) { return Levels::SwipeWord(Levels::SwipesOfLetters({&letter, 1}).front()); }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }
    static EndlessDirector& Director() {
        EndlessDirector* director = EndlessDirector::instance.Get();
        EXPECT_NE(director, nullptr) << "the game scene plays the endless run without its director";
        return *director;
    }
    std::vector<nlohmann::json> states;
};

} // namespace

TEST_F(EndlessRunTest, ThirtyBoardsAreEachProvenWonByTheirSolutionNeverEasierAndNeverAlike) {
    const std::string campaign = GameData::instance() ? Engine::Json::Write(*GameData::instance()) : "";
    OpenRun();
    std::vector<Levels::EndlessBoard> played;
    Levels::Hardness floorBefore;
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE("board " + std::to_string(step));
        // Every board after the first comes already proven for its fewest swipes, made while
        // the one before was played.
        const nlohmann::json state = State();
        const Levels::EndlessBoard& board = Director().Current();
        EXPECT_EQ(state["source"], "endless");
        EXPECT_EQ(state["step"], step);
        EXPECT_EQ(state["proven"], true) << "shown before it was proven";
        EXPECT_GT(state["par"].get<int>(), 0);
        EXPECT_LE(state["par"].get<int>(), board.par) << "the par is more swipes than the maker's own solution";
        EXPECT_EQ(Board()->leveltext->text, "ENDLESS " + std::to_string(step + 1));
        ASSERT_EQ(board.step, step);
        EXPECT_EQ(static_cast<int>(board.solution.size()), board.par);
        EXPECT_EQ(Board()->Width(), board.level.Dimensions.x) << "the board built is not the board made";
        EXPECT_EQ(Board()->Height(), board.level.Dimensions.y);
        // The curve's measure: at least what its step asks, which is at least what the step
        // before asked.
        const Levels::Hardness floor = Levels::PlanHardness(Levels::EndlessPlan(step));
        EXPECT_TRUE(Levels::BoardHardness(board.level, board.par) >= floor) << "easier than its step asks";
        EXPECT_TRUE(Levels::BoardHardness(board.level, board.par) >= floorBefore) << "easier than the step before";
        EXPECT_TRUE(floor >= floorBefore);
        floorBefore = floor;
        for (const Levels::EndlessBoard& earlier : played)
            EXPECT_FALSE(Levels::TooAlike(board.level, earlier.level)) << "like board " << earlier.step;
        played.push_back(board);

        ASSERT_NO_FATAL_FAILURE(WinByItsSolution());
        EXPECT_EQ(EndlessProgress::Step(), step + 1) << "the win did not move the run on";
        EXPECT_TRUE(Director().NextReady()) << "the next board was not made while this one was played";
        Run("press nextbutton\nframes 1\n");
        EXPECT_TRUE(BoardSession::Proven()) << "the next board was proven again instead of taking its proof";
        ASSERT_NO_FATAL_FAILURE(WaitForPrompt());
    }
    EXPECT_EQ(CountLog("The next endless board was not ready at NEXT; it is finished now."), 0);
    EXPECT_EQ(Engine::Json::Write(*GameData::instance()), campaign) << "the run moved the campaign";
}

TEST_F(EndlessRunTest, AfterAQuitTheRunGoesOnAtItsSavedStepWithTheSameBoard) {
    OpenRun();
    const uint64_t seed = EndlessProgress::Seed();
    for (int step = 0; step < 2; ++step) {
        ASSERT_NO_FATAL_FAILURE(WinByItsSolution());
        Run("press nextbutton\n");
        ASSERT_NO_FATAL_FAILURE(WaitForPrompt());
    }
    const Levels::EndlessBoard third = Director().Current();
    Run("press StartGame\nswipe " + std::string(Way(third.solution.front())) + "\n");
    Settle();

    // Quit mid-board: the records are saved as at a quit, and the next session reads them.
    Vorl::FileDelegate::instance()->onQuit.Invoke();
    EndlessProgress::Unload();
    EndlessRecord::Unload();
    GameData::Unload();
    BoardSession::PlayCampaign();
    OpenRun();
    EXPECT_EQ(EndlessProgress::Seed(), seed);
    EXPECT_EQ(EndlessProgress::Step(), 2);
    const nlohmann::json state = State();
    EXPECT_EQ(state["step"], 2);
    EXPECT_EQ(state["source"], "endless");
    EXPECT_EQ(Director().Current().solution, third.solution);
    EXPECT_EQ(LevelFile::Write(Director().Current().level), LevelFile::Write(third.level)) << "not the same board";
    EXPECT_EQ(Board()->leveltext->text, "ENDLESS 3");
    // It plays from its start again, and its solution wins it.
    ASSERT_NO_FATAL_FAILURE(WinByItsSolution());
    EXPECT_EQ(EndlessProgress::Step(), 3);
}
