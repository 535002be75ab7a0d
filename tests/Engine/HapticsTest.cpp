// The haptics service as the game reaches it: the manager holds the installed service ready
// while it lives and is enabled, plays the two patterns as asked, and a copy of the manager
// cannot take feedback away from the one that survives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Find.h"
#include "Engine/Platform/Haptics.h"
#include "Engine/Platform/RecordingHaptics.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "EngineFixture.h"
#include "Vorl/HapticsManager.h"

using namespace Engine;
using Vorl::HapticsManager;

namespace Engine {
// Readable pattern names in failure messages.
void PrintTo(HapticPattern pattern, std::ostream* out) { *out << ToString(pattern); }
} // namespace Engine

namespace {

class HapticsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto recorder = std::make_unique<RecordingHaptics>();
        haptics = recorder.get();
        Haptics::Install(std::move(recorder));
    }
    void TearDown() override {
        EngineTest::TearDown(); // destroys the managers, which release the recorder
        Haptics::Install(nullptr);
        haptics = nullptr;
    }

    static HapticsManager* MakeManager(const std::string& name = "Haptics") {
        return SceneObject::Create(name)->AddComponent<HapticsManager>();
    }

    RecordingHaptics* haptics = nullptr;
};

} // namespace

TEST_F(HapticsTest, ManagerReadiesTheServiceAndPlaysEachRequestAsItsOwnPattern) {
    HapticsManager* manager = MakeManager();
    EXPECT_TRUE(haptics->IsReady());
    EXPECT_EQ(haptics->InitializeCount(), 1);

    manager->PlayLightImpact();
    manager->PlayDefaultVibration();
    manager->PlayLightImpact();
    manager->PlayLightImpact();

    const std::vector<HapticPattern> expected{HapticPattern::LightImpact, HapticPattern::DefaultVibration,
                                              HapticPattern::LightImpact, HapticPattern::LightImpact};
    EXPECT_EQ(haptics->Played(), expected);
    EXPECT_EQ(haptics->IgnoredCount(), 0);
}

// Each way a manager stops releases the service once, drops requests made while it is gone,
// and the way back readies the service again.
TEST_F(HapticsTest, StoppingReleasesTheServiceAndComingBackReadiesItAgain) {
    struct Case {
        const char* name;
        std::function<void(HapticsManager*&)> stop;
        std::function<void(HapticsManager*&)> restore;
    };
    const std::vector<Case> cases{
        {"component disabled", [](HapticsManager*& m) { m->SetEnabled(false); },
         [](HapticsManager*& m) { m->SetEnabled(true); }},
        {"object deactivated", [](HapticsManager*& m) { m->Object().SetActive(false); },
         [](HapticsManager*& m) { m->Object().SetActive(true); }},
        {"object destroyed, a new manager made",
         [](HapticsManager*& m) {
             Destroy(&m->Object());
             Application::Frame(); // destruction happens at the end of the frame
             m = nullptr;
         },
         [](HapticsManager*& m) { m = MakeManager("Haptics again"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::ResetForTests();
        Haptics::Install(std::make_unique<RecordingHaptics>());
        haptics = static_cast<RecordingHaptics*>(&Haptics::Current());

        HapticsManager* manager = MakeManager();
        c.stop(manager);
        EXPECT_FALSE(haptics->IsReady());
        EXPECT_EQ(haptics->ReleaseCount(), 1);
        if (manager) manager->PlayLightImpact(); // asked of a stopped manager: nothing plays
        EXPECT_TRUE(haptics->Played().empty());

        c.restore(manager);
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(haptics->IsReady());
        EXPECT_EQ(haptics->InitializeCount(), 2);
        manager->PlayDefaultVibration();
        EXPECT_EQ(haptics->Played(), std::vector<HapticPattern>{HapticPattern::DefaultVibration});
        EXPECT_EQ(haptics->IgnoredCount(), 0);
    }
}

TEST_F(HapticsTest, CopyFromAReloadedSceneGoesWithoutTakingFeedbackFromTheSurvivor) {
    SceneManager::Register("Game", [] { MakeManager(); });
    SceneManager::Register("Menu", [] {});
    SceneManager::LoadSceneNow("Game");
    HapticsManager* survivor = HapticsManager::instance.Get();
    ASSERT_NE(survivor, nullptr);

    SceneManager::LoadSceneNow("Menu");
    SceneManager::LoadSceneNow("Game"); // brings a second manager, which destroys itself
    RunFrames(1);

    EXPECT_EQ(FindObjectsOfType<HapticsManager>().size(), 1u);
    EXPECT_EQ(HapticsManager::instance.Get(), survivor);
    EXPECT_TRUE(haptics->IsReady());
    EXPECT_EQ(haptics->InitializeCount(), 1);
    EXPECT_EQ(haptics->ReleaseCount(), 0);
    survivor->PlayLightImpact();
    EXPECT_EQ(haptics->Played(), std::vector<HapticPattern>{HapticPattern::LightImpact});
}

TEST_F(HapticsTest, WithNothingInstalledHeadlessRunsRecordTheFeedback) {
    Haptics::Install(nullptr);
    auto* recorder = dynamic_cast<RecordingHaptics*>(&Haptics::Current());
    ASSERT_NE(recorder, nullptr);

    MakeManager()->PlayDefaultVibration();
    EXPECT_EQ(recorder->Played(), std::vector<HapticPattern>{HapticPattern::DefaultVibration});
}

TEST(RecordingHapticsTest, AHeadlessRunThatPlaysForHoursRemembersOnlyTheLatestPatterns) {
    RecordingHaptics recorder;
    recorder.Initialize();
    const long long plays = 3 * RecordingHaptics::KeptPatterns + 7;
    for (long long i = 0; i < plays; ++i)
        recorder.Play(i % 3 == 0 ? HapticPattern::DefaultVibration : HapticPattern::LightImpact);
    EXPECT_EQ(recorder.PlayedCount(), plays);
    ASSERT_LE(recorder.Played().size(), RecordingHaptics::KeptPatterns);
    ASSERT_GE(recorder.Played().size(), RecordingHaptics::KeptPatterns / 2);
    // The remembered ones are the last ones played, in order.
    const long long first = plays - static_cast<long long>(recorder.Played().size());
    for (size_t i = 0; i < recorder.Played().size(); ++i)
        ASSERT_EQ(recorder.Played()[i], (first + static_cast<long long>(i)) % 3 == 0 ? HapticPattern::DefaultVibration
                                                                                     : HapticPattern::LightImpact)
            << "at " << i;
}
