// Touches through the event system: which canvas answers, the press / click / release order,
// the runner's lookup of a bound control, and input fields.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Input.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/ModalPanel.h"
#include "Engine/UI/Text.h"
#include "UIFixture.h"
#include "Vorl/Bool.h"

using namespace Engine;

namespace {

// Records whether the game saw a touch begin in the same frames as the interface.
class TouchWatcher : public Component {
public:
    int began = 0;
    void OnUpdate() override {
        for (const Touch& touch : Input::Touches()) began += touch.phase == TouchPhase::Began;
    }
};

} // namespace

TEST_F(UITest, HigherCanvasesHideLowerButtonsUnlessTheyCannotBeHit) {
    // A button on a low canvas, and a higher canvas with a full-screen image over it.
    struct Case {
        const char* name;
        bool upperCanvasEnabled, upperRaycasterEnabled, coverIsRaycastTarget, coverActive;
        bool expectClick;
    };
    const Case cases[] = {
        {"cover on a higher canvas hides the button", true, true, true, true, false},
        {"disabled higher canvas is skipped", false, true, true, true, true},
        {"higher canvas without a working raycaster is skipped", true, false, true, true, true},
        {"cover that takes no touches lets them through", true, true, false, true, true},
        {"inactive cover lets them through", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        Application::ResetForTests();
        events.clear();
        MakeEventSystem();
        Canvas* lower = MakeCanvas("lower", 0);
        MakeButton(lower->Object(), "play", {400, 100}, {280, 120});
        Canvas* upper = MakeCanvas("upper", 5);
        SceneObject* cover = MakeRect(upper->Object(), "cover", {0, 0}, {1080, 1920});
        cover->AddComponent<Image>(Color(0, 0, 0, 0.5f))->raycastTarget = c.coverIsRaycastTarget;
        cover->SetActive(c.coverActive);
        upper->SetEnabled(c.upperCanvasEnabled);
        upper->GetComponent<GraphicRaycaster>()->SetEnabled(c.upperRaycasterEnabled);

        Down({500, 150});
        Up({500, 150});
        const bool clicked = std::find(events.begin(), events.end(), "play:click") != events.end();
        EXPECT_EQ(clicked, c.expectClick) << c.name;
    }
}

TEST_F(UITest, CanvasOrderNotCreationOrderDecidesAndRaycastAllListsTopmostFirst) {
    Canvas* top = MakeCanvas("top", 10);
    Canvas* bottom = MakeCanvas("bottom", -1); // created later, still below
    MakeButton(top->Object(), "a", {0, 0}, {500, 500});
    MakeButton(bottom->Object(), "b", {0, 0}, {500, 500});
    // Within a canvas a later sibling lies over an earlier one.
    SceneObject* over = MakeRect(bottom->Object(), "over", {100, 100}, {50, 50});
    over->AddComponent<Image>();

    const std::vector<UIRaycastResult> hits = EventSystem::RaycastAll({120, 120});
    std::vector<std::string> names;
    for (const UIRaycastResult& hit : hits) names.push_back(hit.object->Name());
    // Each button object answers twice: its image and its own rectangle.
    ASSERT_EQ(names, (std::vector<std::string>{"a", "a", "over", "b", "b"}));
    EXPECT_EQ(hits.front().canvas, top);
    EXPECT_TRUE(EventSystem::RaycastAll({700, 700}).empty());

    MakeEventSystem();
    Down({120, 120});
    Up({120, 120});
    EXPECT_EQ(events, (std::vector<std::string>{"a:press", "a:click", "a:release"}));
}

TEST_F(UITest, PressClickReleaseFollowWhereTheFingerGoesAndTheGameStillSeesTheTouch) {
    MakeEventSystem();
    MakeEventSystem(); // a second one must not send every touch twice
    Canvas* canvas = MakeCanvas("canvas", 0);
    Button* play = MakeButton(canvas->Object(), "play", {100, 100}, {200, 200});
    MakeButton(canvas->Object(), "other", {600, 100}, {200, 200});
    auto* watcher = SceneObject::Create("game")->AddComponent<TouchWatcher>();

    // A tap: press on the way down, click then release on the way up.
    Down({150, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"play:press"}));
    EXPECT_TRUE(play->IsPressedLook());
    EXPECT_EQ(watcher->began, 1) << "the interface must not hide the touch from the game";
    Move({160, 170});
    Up({160, 170});
    EXPECT_EQ(events, (std::vector<std::string>{"play:press", "play:click", "play:release"}));
    EXPECT_FALSE(play->IsPressedLook());

    // Sliding off the button drops the pressed look, and lifting elsewhere is no click, even
    // over another button.
    events.clear();
    Down({150, 150});
    Move({700, 150});
    EXPECT_TRUE(play->IsHeld());
    EXPECT_FALSE(play->IsPressedLook());
    Up({700, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"play:press", "play:release"}));

    // Starting off every button and lifting over one does nothing.
    events.clear();
    Down({500, 1000});
    Up({150, 150});
    EXPECT_TRUE(events.empty());

    // A button switched off while held is released without a click.
    Down({150, 150});
    play->interactable = false;
    Up({150, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"play:press", "play:release"}));

    // The mouse works the same way when there is no touch.
    events.clear();
    play->interactable = true;
    Input::QueueMousePosition({650, 150});
    Input::QueueMouseButton(0, true);
    RunFrames(1);
    Input::QueueMouseButton(0, false);
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"other:press", "other:click", "other:release"}));
}

TEST_F(UITest, PressBoundFindsTheVisibleInteractableControlForAHandler) {
    Canvas* canvas = MakeCanvas("canvas", 0);
    Canvas* hidden = MakeCanvas("hidden", 3);
    hidden->SetEnabled(false);
    int right = 0, wrong = 0;
    auto bind = [&](SceneObject& parent, const char* name, Vector2 size, int& counter) {
        Button* button = MakeButton(parent, name, {0, 0}, size);
        button->Bind("StartGame", [&counter] { ++counter; });
        return button;
    };
    bind(canvas->Object(), "inactive", {100, 100}, wrong)->Object().SetActive(false);
    bind(canvas->Object(), "switched off", {100, 100}, wrong)->interactable = false;
    bind(canvas->Object(), "no size", {0, 100}, wrong);
    bind(hidden->Object(), "on a hidden canvas", {100, 100}, wrong);
    bind(canvas->Object(), "good", {100, 100}, right);
    MakeButton(canvas->Object(), "unbound", {0, 0}, {100, 100});

    EXPECT_EQ(Button::FindBound("StartGame")->Object().Name(), "good");
    EXPECT_TRUE(Button::PressBound("StartGame"));
    EXPECT_EQ(right, 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"good:press", "good:click", "good:release"}));

    EXPECT_FALSE(Button::PressBound("nextbutton"));
    Button::FindBound("StartGame")->Object().SetActive(false);
    EXPECT_EQ(Button::FindBound("StartGame"), nullptr);
}

TEST_F(UITest, IntegerFieldKeepsDigitsAndEndsItsEditWhenTheFingerGoesElsewhere) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("canvas", 0);
    SceneObject* fieldObject = MakeRect(canvas->Object(), "level", {100, 100}, {400, 100});
    fieldObject->AddComponent<Image>();
    auto* field = fieldObject->AddComponent<InputField>();
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 3;
    SceneObject* label = MakeRect(*fieldObject, "label", {0, 0}, {400, 100});
    field->textComponent = label->AddComponent<Text>();
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
    field->onEndEdit.AddListener([&](const std::string& text) { ends.push_back(text); });

    Down({150, 150});
    Up({150, 150});
    ASSERT_TRUE(field->IsFocused());
    field->Type("-1a2-34");
    EXPECT_EQ(field->GetText(), "-12");
    EXPECT_EQ(label->GetComponent<Text>()->text, "-12");
    EXPECT_EQ(changes, (std::vector<std::string>{"-12"}));

    Down({800, 1500});
    Up({800, 1500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));
}

TEST_F(UITest, ToolkitPointerTestAsksTheEventSystemAtTheFingersPosition) {
    Canvas* canvas = MakeCanvas("canvas", 0);
    MakeButton(canvas->Object(), "a", {0, 0}, {500, 500});
    EXPECT_FALSE(Vorl::Bool::IsPointerOverUIObject(nullptr));
    EventSystem* events = MakeEventSystem();
    Down({120, 120});
    EXPECT_TRUE(Vorl::Bool::IsPointerOverUIObject(events));
    Move({700, 700});
    EXPECT_FALSE(Vorl::Bool::IsPointerOverUIObject(events));
}

// Which touches belong to the interface, for as long as they last: one that began on an
// interactable control (a button, a text field, the topmost thing hit), or anywhere while a
// modal panel or a canvas that holds the game back shows. A label, a plain picture or a
// control that is switched off leaves the touch to the game, and so does a later touch of the
// same finger number that begins on the board.
TEST_F(UITest, ATouchThatBeganOnTheInterfaceStaysTheInterfaces) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("canvas", 0);
    MakeButton(canvas->Object(), "button", {100, 100}, {200, 200});
    Button* off = MakeButton(canvas->Object(), "off", {400, 100}, {200, 200});
    off->interactable = false;
    MakeRect(canvas->Object(), "picture", {700, 100}, {200, 200})->AddComponent<Image>(Color::White());
    SceneObject* field = MakeRect(canvas->Object(), "field", {100, 400}, {300, 100});
    field->AddComponent<Image>(Color::White());
    field->AddComponent<InputField>();
    Canvas* top = MakeCanvas("top", 5);
    SceneObject* panel = MakeRect(top->Object(), "panel", {0, 1500}, {100, 100});
    panel->AddComponent<ModalPanel>();
    panel->SetActive(false);
    Canvas* cover = MakeCanvas("cover", 6);
    cover->blocksGameInput = true;
    cover->SetEnabled(false);

    struct Case {
        const char* name;
        Vector2 at;
        std::function<void()> before; // what shows as the finger goes down
        bool interfaces;
    };
    const Case cases[] = {
        {"on the button", {150, 150}, nullptr, true},
        {"on a button switched off", {450, 150}, nullptr, false},
        {"on a picture", {750, 150}, nullptr, false},
        {"on the text field", {150, 450}, nullptr, true},
        {"on the board", {540, 1000}, nullptr, false},
        {"on the board while a panel shows", {540, 1000}, [&] { panel->SetActive(true); }, true},
        {"on the board while a cover shows", {540, 1000}, [&] { cover->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetActive(false);
        cover->SetEnabled(false);
        if (c.before) c.before();
        Down(c.at);
        EXPECT_EQ(EventSystem::BeganOnInterface(0), c.interfaces);
        // What shows afterwards changes nothing for a touch under way.
        panel->SetActive(!panel->ActiveSelf());
        Move(c.at + Vector2(400, 300));
        EXPECT_EQ(EventSystem::BeganOnInterface(0), c.interfaces);
        Up(c.at + Vector2(400, 300));
        panel->SetActive(false);
        cover->SetEnabled(false);
        Down({540, 1000});
        EXPECT_FALSE(EventSystem::BeganOnInterface(0)) << "the next touch of that finger begins on the board";
        Up({540, 1000});
    }
}

// The hit test keeps each canvas's list of elements from one touch to the next. Whatever
// changes between two presses on the same scene must show in the second one: a button shown,
// hidden, moved, resized, scaled with its panel, covered, handed to another canvas, destroyed,
// a canvas raised over another, the screen turned.
TEST_F(UITest, APressAfterTheInterfaceChangedSeesItAsItIsNow) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("canvas", 0);
    SceneObject* panel = MakeRect(canvas->Object(), "panel", {0, 0}, {1080, 1920});
    Button* play = MakeButton(*panel, "play", {100, 100}, {200, 200});
    Canvas* upper = MakeCanvas("upper", 5);
    MakeButton(upper->Object(), "top", {100, 100}, {200, 200})->Object().SetActive(false);
    Canvas* other = MakeCanvas("other", 1);
    other->SetEnabled(false);

    auto pressed = [&](Vector2 at) {
        events.clear();
        Down(at);
        Up(at);
        return events.empty() ? std::string("nothing") : events.front();
    };
    RectTransform* rect = play->GetComponent<RectTransform>();
    SceneObject* cover = nullptr;
    struct Case {
        const char* name;
        std::function<void()> change, undo;
        Vector2 at;
        const char* expected; // the first event of a tap there
    };
    const Case cases[] = {
        {"as built", nullptr, nullptr, {150, 150}, "play:press"},
        {"hidden",
         [&] { play->Object().SetActive(false); },
         [&] { play->Object().SetActive(true); },
         {150, 150},
         "nothing"},
        {"its panel hidden", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }, {150, 150}, "nothing"},
        {"moved away",
         [&] {
             rect->anchoredPosition = {500, 500};
         },
         [&] {
             rect->anchoredPosition = {100, 100};
         },
         {150, 150},
         "nothing"},
        {"moved under the finger",
         [&] {
             rect->anchoredPosition = {500, 500};
         },
         [&] {
             rect->anchoredPosition = {100, 100};
         },
         {550, 550},
         "play:press"},
        {"grown under the finger",
         [&] {
             rect->sizeDelta = {600, 600};
         },
         [&] {
             rect->sizeDelta = {200, 200};
         },
         {650, 650},
         "play:press"},
        {"its panel scaled down about the centre",
         [&] {
             panel->Transform().SetLocalScale({0.5f, 0.5f, 1});
         },
         [&] {
             panel->Transform().SetLocalScale({1, 1, 1});
         },
         {150, 150},
         "nothing"},
        {"the screen turned wide (0.5625 pixels a unit)",
         [&] { SetScreen(1920, 1080); },
         [&] { SetScreen(1080, 1920); },
         {250, 250},
         "nothing"},
        {"a button shown on a higher canvas",
         [&] { upper->Object().Transform().Find("top")->Object().SetActive(true); },
         [&] { upper->Object().Transform().Find("top")->Object().SetActive(false); },
         {150, 150},
         "top:press"},
        {"a picture put over it",
         [&] {
             cover = MakeRect(canvas->Object(), "cover", {0, 0}, {1080, 1920});
             cover->AddComponent<Image>();
         },
         [&] { Destroy(cover); },
         {150, 150},
         "nothing"},
        {"its picture no longer hit, its own rectangle still",
         [&] { play->GetComponent<Image>()->raycastTarget = false; },
         [&] { play->GetComponent<Image>()->raycastTarget = true; },
         {150, 150},
         "play:press"},
        {"switched off", [&] { play->SetEnabled(false); }, [&] { play->SetEnabled(true); }, {150, 150}, "nothing"},
        {"handed to a canvas that is off",
         [&] { play->Transform().SetParent(&other->Transform(), false); },
         [&] { play->Transform().SetParent(&panel->Transform(), false); },
         {150, 150},
         "nothing"},
        {"its canvas switched off",
         [&] { canvas->SetEnabled(false); },
         [&] { canvas->SetEnabled(true); },
         {150, 150},
         "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pressed({150, 150}), "play:press") << "before the change";
        if (c.change) c.change();
        EXPECT_EQ(pressed(c.at), c.expected);
        if (c.undo) c.undo();
        RunFrames(1); // a destroyed cover is gone at the end of the frame
    }
    ASSERT_EQ(pressed({150, 150}), "play:press");

    // A raised canvas answers first, and a destroyed button is missed.
    Button* lower = MakeButton(other->Object(), "lower", {100, 100}, {200, 200});
    other->SetEnabled(true);
    EXPECT_EQ(pressed({150, 150}), "lower:press");
    other->sortingOrder = -1;
    EXPECT_EQ(pressed({150, 150}), "play:press");
    other->sortingOrder = 0; // as high: the later created answers
    EXPECT_EQ(pressed({150, 150}), "lower:press");
    Destroy(&lower->Object());
    RunFrames(1);
    EXPECT_EQ(pressed({150, 150}), "play:press");
}
