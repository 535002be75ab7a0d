// Helpers for interface tests: a screen size that is put back afterwards, and small builders
// for canvases, panels and buttons laid out in reference units.
#pragma once

#include <string>
#include <vector>

#include "Engine/Input.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "EngineFixture.h"

class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _width = Engine::Screen::width;
        _height = Engine::Screen::height;
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        Engine::Screen::width = _width;
        Engine::Screen::height = _height;
        EngineTest::TearDown();
    }

    static void SetScreen(int width, int height) {
        Engine::Screen::width = width;
        Engine::Screen::height = height;
    }

    static Engine::Canvas* MakeCanvas(const std::string& name, int order, bool raycaster = true) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto* canvas = object->AddComponent<Engine::Canvas>();
        canvas->sortingOrder = order;
        if (raycaster) object->AddComponent<Engine::GraphicRaycaster>();
        return canvas;
    }

    // A child rectangle anchored at the bottom-left of its parent: min corner and size in units.
    static Engine::SceneObject* MakeRect(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 min,
                                         Engine::Vector2 size) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->Transform().SetParent(&parent.Transform(), false);
        object->AddComponent<Engine::RectTransform>(Engine::Vector2(0.0f), Engine::Vector2(0.0f), min, size,
                                                    Engine::Vector2(0.0f));
        return object;
    }

    // A button with a background image; clicks, presses and releases are written to `events`.
    Engine::Button* MakeButton(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 min,
                               Engine::Vector2 size) {
        Engine::SceneObject* object = MakeRect(parent, name, min, size);
        object->AddComponent<Engine::Image>(Engine::Color::White());
        auto* button = object->AddComponent<Engine::Button>();
        button->onPress.AddListener([this, name] { events.push_back(name + ":press"); });
        button->onClick.AddListener([this, name] { events.push_back(name + ":click"); });
        button->onRelease.AddListener([this, name] { events.push_back(name + ":release"); });
        return button;
    }

    static Engine::EventSystem* MakeEventSystem() {
        return Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    // One frame with the first finger going down, moving or lifting at a point (pixels).
    void Down(Engine::Vector2 at) {
        Engine::Input::QueueTouchDown(0, at);
        RunFrames(1);
    }
    void Move(Engine::Vector2 at) {
        Engine::Input::QueueTouchMove(0, at);
        RunFrames(1);
    }
    void Up(Engine::Vector2 at) {
        Engine::Input::QueueTouchUp(0, at);
        RunFrames(1);
    }

    std::vector<std::string> events;

private:
    int _width = 0, _height = 0;
};
