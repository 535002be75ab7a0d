// The start-up loader: its delayed move to the next scene, the policy popup and its buttons,
// and the address check in front of the browser.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Find.h"
#include "Engine/Platform/AddressOpener.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Scenes/InterfaceParts.h"
#include "Shell/Loader.h"
#include "Vorl/RecordFixture.h"

namespace {

using Engine::SceneManager;

class LoaderTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        Fresh();
    }
    // A new world, no loader, a fresh record and browser: the start of a run.
    void Fresh() {
        Engine::Application::ResetForTests();
        Loader::Data::Unload();
        Loader::instance = nullptr;
        auto opener = std::make_unique<Engine::RecordingAddressOpener>();
        browser = opener.get();
        Engine::AddressOpener::Install(std::move(opener));
        nextBuilds = 0;
        SceneManager::Register("Next", [this] { ++nextBuilds; });
    }
    void TearDown() override {
        Engine::AddressOpener::Install(nullptr);
        Loader::Data::Unload();
        RecordTest::TearDown();
    }

    // A start scene: a loader moving on to "Next", its popup with the two buttons held under the
    // loader's object (so that they outlive the first load, for the tests that need them later).
    void RegisterBoot(float delay, std::string policyUrl = "https://slidepaint.example/privacy") {
        SceneManager::Register("Boot", [delay, policyUrl] {
            Engine::SceneObject* object = Engine::SceneObject::Create("Loader");
            auto* loader = object->AddComponent<Loader>();
            Engine::SceneObject* popup = Scenes::MakeCanvas("PolicyPopup");
            popup->Transform().SetParent(&object->Transform(), false);
            loader->policyBtn = Scenes::MakeButton(*popup, "Policy", "POLICY", Scenes::Centred({0, 200}, {400, 120}),
                                                   Engine::Color::White());
            loader->acceptPolicyBtn = Scenes::MakeButton(
                *popup, "Accept", "ACCEPT", Scenes::Centred({0, -200}, {400, 120}), Engine::Color::White());
            popup->SetActive(false);
            loader->policyPopup = popup;
            loader->policyUrl = policyUrl;
            loader->delay = delay;
            loader->sceneToLoad = "Next";
        });
    }
    // Frames until `seconds` of real time have passed since the call.
    void RunRealSeconds(double seconds) {
        const double until = Engine::Time::realtimeSinceStartup + seconds;
        while (Engine::Time::realtimeSinceStartup + 1e-9 < until) RunFrames(1);
    }
    static std::string Scene() { return SceneManager::ActiveScene().Name(); }
    static bool PopupShown() { return Loader::instance && Loader::instance->policyPopup->ActiveSelf(); }

    Engine::RecordingAddressOpener* browser = nullptr;
    int nextBuilds = 0;
};

TEST_F(LoaderTest, StartLeavesAfterTheDelayWithoutAskingAboutThePolicy) {
    for (const bool accepted : {false, true}) {
        Fresh();
        Loader::Data::instance()->isPolicyAccepted = accepted;
        Engine::Time::timeScale = 0.0f; // a pause left over from before: the start undoes it
        RegisterBoot(2.0f);
        SceneManager::LoadSceneNow("Boot");
        RunFrames(1);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(PopupShown()) << "accepted " << accepted;
        RunRealSeconds(1.95);
        EXPECT_EQ(Scene(), "Boot") << "accepted " << accepted;
        RunRealSeconds(0.1);
        EXPECT_EQ(Scene(), "Next") << "accepted " << accepted;
        EXPECT_EQ(nextBuilds, 1);
        ASSERT_TRUE(Loader::instance) << "the loader survives the scene it loaded";
        EXPECT_FALSE(Loader::instance->policyPopup->ActiveSelf());
    }
}

TEST_F(LoaderTest, ZeroDelayLoadsAtTheNextResumptionNotInsideTheStartStep) {
    // Looks, in its own start step right after the loader's, whether a load is already asked for.
    struct Probe : Engine::Component {
        bool* pendingAtStart;
        explicit Probe(bool* flag) : pendingAtStart(flag) {}
        void OnStart() override { *pendingAtStart = SceneManager::HasPendingLoad(); }
    };
    bool pendingAtStart = true;
    RegisterBoot(0.0f);
    SceneManager::LoadSceneNow("Boot");
    Engine::SceneObject::Create("Probe")->AddComponent<Probe>(&pendingAtStart);
    RunFrames(1);
    EXPECT_FALSE(pendingAtStart);
    EXPECT_FALSE(SceneManager::HasPendingLoad());
    EXPECT_EQ(Scene(), "Boot");
    RunFrames(1);
    EXPECT_EQ(Scene(), "Next");
}

TEST_F(LoaderTest, ValidatePolicyShowsThePopupUntilAcceptedThenLoads) {
    RegisterBoot(1.0f);
    SceneManager::LoadSceneNow("Boot");
    RunRealSeconds(1.1); // the start's own load
    ASSERT_EQ(nextBuilds, 1);

    Loader::instance->ValidatePolicy();
    EXPECT_TRUE(PopupShown());
    RunRealSeconds(5.0);
    EXPECT_EQ(nextBuilds, 1) << "nothing loads while the popup waits";

    ASSERT_TRUE(Engine::Button::PressBound(Loader::AcceptPolicyHandler));
    EXPECT_TRUE(Loader::Data::instance()->isPolicyAccepted);
    EXPECT_FALSE(PopupShown());
    RunRealSeconds(0.9);
    EXPECT_EQ(nextBuilds, 1);
    RunRealSeconds(0.2);
    EXPECT_EQ(nextBuilds, 2);

    // Accepted now, the popup does not come back: the load follows at once.
    Loader::instance->ValidatePolicy();
    EXPECT_FALSE(PopupShown());
    RunRealSeconds(1.1);
    EXPECT_EQ(nextBuilds, 3);
    EXPECT_TRUE(Loader::Data::instance()->isPolicyAccepted);
}

TEST_F(LoaderTest, TheAcceptanceIsWrittenToItsRecordFile) {
    RegisterBoot(1.0f);
    SceneManager::LoadSceneNow("Boot");
    RunRealSeconds(1.1);
    Loader::instance->ValidatePolicy();
    ASSERT_TRUE(Engine::Button::PressBound(Loader::AcceptPolicyHandler));
    Engine::Application::Quit(); // a save point of the records
    Loader::Data::Unload();
    EXPECT_TRUE(Loader::Data::instance()->isPolicyAccepted) << "read back from (Loader+Data)";
}

TEST_F(LoaderTest, ThePolicyButtonHandsOnlyAPlainWebAddressToTheBrowser) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://slidepaint.example/privacy?lang=en#top", true},
        {"HTTP://slidepaint.example/privacy", true},
        {"https://slidepaint.example/a%20b", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"slidepaint.example/privacy", false},
        {"https://", false},
        {"https:///privacy", false},
        {"", false},
        {"https://slidepaint.example/a b", false},
        {"https://slidepaint.example/\";reboot;\"", false},
        {"https://slidepaint.example/`reboot`", false},
        {"https://slidepaint.example/a\nb", false},
        {"https://slidepaint.example/a\\b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::IsOpenableAddress(c.address), c.opened) << c.address;
        Fresh();
        RegisterBoot(30.0f, c.address);
        SceneManager::LoadSceneNow("Boot");
        RunFrames(1);
        Loader::instance->policyPopup->SetActive(true);
        logLines.clear();
        ASSERT_TRUE(Engine::Button::PressBound(Loader::OpenPolicyHandler)) << c.address;
        if (c.opened) {
            ASSERT_EQ(browser->Opened().size(), 1u) << c.address;
            EXPECT_EQ(browser->Opened().front(), c.address);
        } else {
            EXPECT_TRUE(browser->Opened().empty()) << c.address;
            EXPECT_TRUE(LogContains("Not opening")) << c.address;
        }
    }
}

} // namespace

// Each start scene brings its own loader, and the one of the last start goes: a run that comes
// back to the start scene again and again keeps one loader, not one per visit.
TEST_F(LoaderTest, StartingAgainLeavesOneLoader) {
    RegisterBoot(0.0f);
    for (int visit = 1; visit <= 4; ++visit) {
        SceneManager::LoadSceneNow("Boot");
        RunFrames(3);
        ASSERT_EQ(Scene(), "Next") << visit;
        EXPECT_EQ(nextBuilds, visit);
        EXPECT_EQ(Engine::FindObjectsOfType<Loader>(true).size(), 1u) << visit;
        ASSERT_TRUE(Loader::instance);
    }
}
