// The progression at each win and the level id it names.
#include <gtest/gtest.h>

#include <climits>

#include "Engine/SceneObject.h"
#include "EngineFixture.h"
#include "Flow/GameData.h"
#include "Flow/LevelProgression.h"
#include "Flow/RandomSeed.h"

using LevelProgression::Step;

namespace {

// Runs wins against a progression record and checks the step taken: a level is unlocked, an older
// one is repeated, or a record past the settings is left alone. A win raises the counter first,
// then AdvanceAfterWin moves the record by the rules, with RandomSeed turning the win number into
// a repeat pick. Record, rules and seed are shared by the helper and the test bodies, so a test
// sets them up before its first win.
class LevelProgressionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        seed = Engine::SceneObject::Create("seed")->AddComponent<RandomSeed>();
        // Set before the frame runs, because starting fills the noise table from this value.
        seed->seed = 2024;
        RunFrames(1);
    }
    // One win as the win sequence runs it: the counter first, then the step.
    Step Win() {
        // The counter is also the noise index of a repeat pick, so it goes up before the step: win
        // 22 picks with noise 22, not 21. It stops at INT_MAX, as one more would overflow.
        data.currentLevel = data.currentLevel == INT_MAX ? INT_MAX : data.currentLevel + 1;
        return LevelProgression::AdvanceAfterWin(data, rules, *seed);
    }

    GameData data;
    LevelProgression::Rules rules;
    RandomSeed* seed = nullptr;
};

} // namespace

TEST_F(LevelProgressionTest, TheWorkedSequenceFromWinOneToTwentyEight) {
    struct Row {
        int win;
        Step step;
        int unlocked, circle, repeat;
        int next; // -1: a repeat pick
    };
    // Win 22 starts a cycle because 21 levels are unlocked, more than the repeat level of 20, and
    // the circle has counted enough new ones. That win is itself a repeat and leaves 3 more, so
    // wins 22 to 25 repeat. Two unlocks later the circle is at 2, and win 28 starts the next
    // cycle.
    const Row rows[] = {
        {1, Step::Unlock, 1, 1, 0, 1},    {21, Step::Unlock, 21, 21, 0, 21}, {22, Step::NewCycle, 21, 0, 3, -1},
        {23, Step::Repeat, 21, 0, 2, -1}, {24, Step::Repeat, 21, 0, 1, -1},  {25, Step::Repeat, 21, 0, 0, -1},
        {26, Step::Unlock, 22, 1, 0, 22}, {27, Step::Unlock, 23, 2, 0, 23},  {28, Step::NewCycle, 23, 0, 3, -1},
    };
    EXPECT_EQ(LevelProgression::CurrentLevelId(data, rules.maxLevel), 0) << "a fresh record plays level 0 first";
    size_t row = 0;
    for (int win = 1; win <= 28; ++win) {
        logLines.clear();
        const Step step = Win();
        EXPECT_EQ(data.currentLevel, win);
        if (win >= 2 && win <= 20) {
            EXPECT_EQ(step, Step::Unlock) << win;
            EXPECT_EQ(data.targetLevel, win) << win << ": ids are played in order";
            continue;
        }
        ASSERT_LT(row, std::size(rows));
        const Row& r = rows[row++];
        ASSERT_EQ(r.win, win);
        EXPECT_EQ(step, r.step) << win;
        EXPECT_EQ(data.unlockedLevel, r.unlocked) << win;
        EXPECT_EQ(data.levelCircle, r.circle) << win;
        EXPECT_EQ(data.repeatAmount, r.repeat) << win;
        if (r.next >= 0) {
            EXPECT_EQ(data.targetLevel, r.next) << win;
            EXPECT_EQ(logLines, std::vector<std::string>{"Unlocked level: " + std::to_string(r.unlocked) +
                                                         ", Current level " + std::to_string(win)});
            EXPECT_EQ(logLevels.back(), Engine::LogLevel::Error);
        } else {
            // Asking again gives the same pick, since win numbers this low read a fixed table
            // entry.
            EXPECT_EQ(data.targetLevel, seed->GetSeed(win, data.unlockedLevel)) << win;
            EXPECT_LT(data.targetLevel, data.unlockedLevel) << win << ": never the newest level";
            EXPECT_GE(data.targetLevel, 0) << win;
            EXPECT_EQ(logLines, std::vector<std::string>{"Repeat level: " + std::to_string(data.targetLevel) +
                                                         ", Current level " + std::to_string(win)});
        }
        EXPECT_EQ(LevelProgression::CurrentLevelId(data, rules.maxLevel), data.targetLevel);
    }
}

TEST_F(LevelProgressionTest, RepeatCyclesStartOnlyPastTheRepeatLevelOnceEnoughNewLevelsCame) {
    struct Case {
        int unlocked, circle;
        Step expected;
    };
    const Case cases[] = {
        {20, 5, Step::Unlock},    // 20 is not greater than repeatLevel
        {21, 1, Step::Unlock},    // not enough new levels since the last cycle
        {21, 2, Step::NewCycle},  //
        {198, 0, Step::Unlock},   // unlocks the last level, 199
        {199, 0, Step::NewCycle}, // nothing left to unlock
    };
    for (const Case& c : cases) {
        // A fresh record clears repeatAmount too: the 3 repeats left by the case {21, 2} would
        // otherwise turn the next one, {198, 0}, into a Repeat.
        data = GameData();
        data.currentLevel = 40;
        data.unlockedLevel = c.unlocked;
        data.levelCircle = c.circle;
        EXPECT_EQ(Win(), c.expected) << c.unlocked << "/" << c.circle;
    }
}

TEST_F(LevelProgressionTest, OnceTheLastLevelIsUnlockedEveryWinRepeatsAnOlderOne) {
    data.unlockedLevel = 198;
    data.targetLevel = 198;
    data.currentLevel = 300;
    ASSERT_EQ(Win(), Step::Unlock);
    EXPECT_EQ(data.targetLevel, 199);
    // The unlock leaves the counter at 301, so these wins reach 6301. From 5000 on the table has
    // no entry and the pick comes from the generator, which must keep the same upper bound.
    for (int i = 0; i < 6000; ++i) { // past the end of the noise table too
        EXPECT_NE(Win(), Step::Unlock);
        EXPECT_EQ(data.unlockedLevel, 199);
        ASSERT_GE(data.targetLevel, 0);
        ASSERT_LT(data.targetLevel, 199) << "the last level is never picked again";
    }
}

// A save whose counters stand at the end of their range (damaged, or played for ever) wins on
// without any counter wrapping to a negative level.
TEST_F(LevelProgressionTest, CountersAtTheEndOfTheirRangeStayThere) {
    rules.maxLevel = INT_MAX;
    rules.repeatLevel = INT_MAX;
    // With maxLevel at INT_MAX the last id is INT_MAX - 1, so nothing is left to unlock.
    data.unlockedLevel = INT_MAX - 1;
    data.targetLevel = INT_MAX - 1;
    data.levelCircle = INT_MAX;
    data.currentLevel = INT_MAX;
    rules.repeatCircle = INT_MAX;
    for (int i = 0; i < 3; ++i) {
        Win();
        EXPECT_GE(data.unlockedLevel, INT_MAX - 1);
        EXPECT_GE(data.levelCircle, 0);
        EXPECT_GE(data.targetLevel, 0);
        EXPECT_GE(data.repeatAmount, 0);
    }
    data.unlockedLevel = INT_MIN;
    LevelProgression::DoRepeatLevel(data, *seed);
    EXPECT_EQ(data.targetLevel, 0);
}

// Settings with fewer levels than the record has unlocked (a damaged maxLevel read as 1) count
// the win and keep the rest of the record, so the progress is whole when the settings are.
TEST_F(LevelProgressionTest, ARecordPastTheLastLevelKeepsItsProgressionThroughAWin) {
    // Ids end at maxLevel - 1, so level 12 lies past both settings: far past 0, and just one past
    // 11.
    for (const int maxLevel : {1, 12}) {
        rules.maxLevel = maxLevel;
        data = GameData();
        data.currentLevel = 30;
        data.unlockedLevel = 12;
        data.targetLevel = 12;
        data.levelCircle = 12;
        data.repeatAmount = 0;
        EXPECT_EQ(Win(), Step::Beyond) << maxLevel;
        EXPECT_EQ(data.currentLevel, 31);
        EXPECT_EQ(data.unlockedLevel, 12);
        EXPECT_EQ(data.targetLevel, 12);
        EXPECT_EQ(data.levelCircle, 12);
        EXPECT_EQ(data.repeatAmount, 0);
        EXPECT_EQ(LevelProgression::CurrentLevelId(data, maxLevel), maxLevel - 1) << "the last level is played";
    }
    rules.maxLevel = 13; // the record's last level is this game's last: repeats as usual
    // The last id is now 12, the same as unlockedLevel. A cycle starts although 12 is below the
    // repeat level, because no level is left to unlock.
    EXPECT_EQ(Win(), Step::NewCycle);
}

TEST_F(LevelProgressionTest, ARepeatPickWithOneUnlockedLevelIsAlwaysLevelZero) {
    data.unlockedLevel = 1;
    for (int level = 0; level < 5100; level += 7) {
        data.currentLevel = level;
        // Put back to 3 in each round, so that finding 0 below shows this very call cleared it.
        data.levelCircle = 3;
        LevelProgression::DoRepeatLevel(data, *seed);
        EXPECT_EQ(data.targetLevel, 0) << level;
        EXPECT_EQ(data.levelCircle, 0);
    }
}

TEST(LevelProgressionIds, TheLevelIdIsTheTargetBoundedByTheLevelFiles) {
    struct Case {
        int target, maxLevel, expected;
    };
    // The range is 0 to maxLevel - 1, so 250 becomes 199 and -3 becomes 0. With maxLevel 0 the
    // upper end would be -1, and the lower end wins.
    const Case cases[] = {{5, 200, 5}, {199, 200, 199}, {250, 200, 199}, {-3, 200, 0}, {4, 0, 0}};
    for (const Case& c : cases) {
        GameData data;
        data.currentLevel = 11;
        data.targetLevel = c.target;
        EXPECT_EQ(LevelProgression::CurrentLevelId(data, c.maxLevel), c.expected) << c.target << "/" << c.maxLevel;
        EXPECT_EQ(LevelProgression::GetLevel(data), c.target);
        EXPECT_EQ(LevelProgression::GetRawLevel(data), 11);
    }
}
