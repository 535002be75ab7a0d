// The interface's own components: the toolkit button's pointer events around a real touch,
// the stepped progress bar, and the element registry with its elements' canvases.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/UI/Text.h"
#include "Engine/UIFixture.h"
#include "Flow/UIContext.h"
#include "Flow/UILevelProgress.h"
#include "Flow/UiIngame.h"
#include "Vorl/UI/Button.h"

namespace {

class InterfaceElementsTest : public UITest {
protected:
    // A canvas object carrying an in-game element.
    static UiIngame* MakeElement(const std::string& name) {
        Engine::Canvas* canvas = MakeCanvas(name, 0);
        return canvas->Object().AddComponent<UiIngame>();
    }
};

} // namespace

TEST_F(InterfaceElementsTest, AHeldToolkitButtonHoversOncePerFrameBetweenItsDownAndUpEvents) {
    MakeEventSystem(); // before the button: a press is seen by the button's update of that frame
    Engine::Canvas* canvas = MakeCanvas("UI", 0);
    Engine::SceneObject* object = MakeRect(canvas->Object(), "Hold", {100, 100}, {400, 200});
    object->AddComponent<Engine::Image>(Engine::Color::White());
    auto* button = object->AddComponent<Vorl::UI::Button>();
    button->onPointerDown.AddListener([this] { events.push_back("down"); });
    button->onPointerHover.AddListener([this] { events.push_back("hover"); });
    button->onPointerUp.AddListener([this] { events.push_back("up"); });
    button->onPress.AddListener([this] { events.push_back("press"); });
    button->onClick.AddListener([this] { events.push_back("click"); });
    button->onRelease.AddListener([this] { events.push_back("release"); });

    const Engine::Vector2 inside(300.0f, 200.0f); // pixels: the screen is the reference size
    Down(inside);
    RunFrames(3);
    EXPECT_TRUE(button->isPointerDown);
    Up(inside);
    RunFrames(3);
    EXPECT_FALSE(button->isPointerDown);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "press", "hover", "hover", "hover", "hover", "click", "up",
                                                "release"}));

    // Switched off while held, it does not hover again when it comes back.
    events.clear();
    Down(inside);
    object->SetActive(false);
    RunFrames(2);
    object->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "press", "hover"}));
}

TEST_F(InterfaceElementsTest, TheProgressBarStepsEvenlyBetweenItsStartFillAndFull) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Progress");
    auto* bar = object->AddComponent<UILevelProgress>();
    bar->FillImage = MakeRect(MakeCanvas("UI", 0)->Object(), "Fill", {0, 0}, {600, 40})->AddComponent<Engine::Image>();
    bar->TotalStates = 6;
    const float expected[] = {0.17f, 0.335f, 0.5f, 0.665f, 1.0f};
    for (int state = 0; state < 5; ++state) {
        bar->SetState(state);
        RunFrames(30); // 0.5 s: the 0.4 s tween has ended
        EXPECT_NEAR(bar->FillImage->FillAmount(), expected[state], 1e-5f) << "state " << state;
    }

    // A new state stops the running tween where it is, without finishing it.
    bar->SetState(0);
    RunFrames(30);
    bar->SetState(4);
    RunFrames(6);
    const float midway = bar->FillImage->FillAmount();
    bar->SetState(1);
    float highest = midway;
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        highest = std::max(highest, bar->FillImage->FillAmount());
    }
    EXPECT_GT(midway, 0.17f);
    EXPECT_LT(midway, 1.0f);
    EXPECT_FLOAT_EQ(highest, midway) << "never on to full";
    EXPECT_NEAR(bar->FillImage->FillAmount(), 0.335f, 1e-5f);

    // Two states have nothing between empty and full: no division by zero, just full.
    bar->TotalStates = 2;
    bar->SetState(1);
    RunFrames(30);
    EXPECT_EQ(bar->FillImage->FillAmount(), 1.0f);

    bar->SetLevelTexts("4", "5");
    EXPECT_FALSE(bar->FirstLevelText) << "absent labels are passed over";
}

TEST_F(InterfaceElementsTest, TheRegistryFindsInactiveElementsAndForgetsDestroyedOnes) {
    UIContext::UpdateElements();
    EXPECT_EQ(UIContext::GetElement<UiIngame>(), nullptr);

    UiIngame* first = MakeElement("First");
    UiIngame* second = MakeElement("Second");
    second->Object().SetActive(false);
    EXPECT_EQ(UIContext::GetElement<UiIngame>(), nullptr) << "gathered before they existed";
    UIContext::UpdateElements();
    EXPECT_EQ(UIContext::GetElement<UiIngame>(), first);
    EXPECT_EQ(UIContext::GetElements<UiIngame>(), (std::vector<UiIngame*>{first, second}));

    // An element switches its canvas and the canvas's hit-tester with itself.
    EXPECT_FALSE(first->IsCanvasActive()) << "no canvas looked up yet";
    first->Deactivate();
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(first->GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_FALSE(first->GetComponent<Engine::GraphicRaycaster>()->Enabled());
    EXPECT_FALSE(first->IsCanvasActive());
    first->Activate();
    EXPECT_TRUE(first->Enabled());
    EXPECT_TRUE(first->GetComponent<Engine::GraphicRaycaster>()->Enabled());
    EXPECT_TRUE(first->IsCanvasActive());

    Engine::Destroy(&first->Object());
    RunFrames(1);
    EXPECT_EQ(UIContext::GetElement<UiIngame>(), second);
    EXPECT_EQ(UIContext::GetAll().size(), 2u) << "kept until gathered again";
    UIContext::UpdateElements();
    EXPECT_EQ(UIContext::GetAll().size(), 1u);
}
