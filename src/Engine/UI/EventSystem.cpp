#include "Engine/UI/EventSystem.h"

#include <algorithm>

#include "Engine/Input.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/InputField.h"

namespace Engine {
namespace {

constexpr int MousePointer = -1;
constexpr int NoPointer = -2;

Button* ButtonOf(const std::vector<UIRaycastResult>& hits) {
    if (hits.empty()) return nullptr;
    return hits.front().object->GetComponentInParent<Button>();
}

const Touch* FindTouch(int fingerId) {
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

} // namespace

EventSystem* EventSystem::Current() {
    for (EventSystem* system : LiveList<EventSystem>::All())
        if (system->IsActiveAndEnabled() && !system->Object().IsBeingDestroyed()) return system;
    return nullptr;
}

std::vector<UIRaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    // Ready canvases from the top down: highest sorting order first, then the later created.
    std::vector<std::pair<Canvas*, const GraphicRaycaster*>> canvases;
    for (const GraphicRaycaster* raycaster : GraphicRaycaster::All()) {
        if (!raycaster->IsReady()) continue;
        Canvas* canvas = raycaster->GetCanvas();
        const bool seen =
            std::any_of(canvases.begin(), canvases.end(), [&](const auto& entry) { return entry.first == canvas; });
        if (!seen) canvases.emplace_back(canvas, raycaster);
    }
    const std::vector<Canvas*>& order = Canvas::All();
    auto creation = [&](const Canvas* canvas) { return std::find(order.begin(), order.end(), canvas) - order.begin(); };
    std::sort(canvases.begin(), canvases.end(), [&](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder > b.first->sortingOrder;
        return creation(a.first) > creation(b.first);
    });
    std::vector<UIRaycastResult> results;
    for (const auto& [canvas, raycaster] : canvases) raycaster->Raycast(screenPoint, results);
    return results;
}

Vector2 EventSystem::PointerPosition() {
    if (Input::TouchCount() > 0) return Input::GetTouch(0).position;
    return Input::MousePosition();
}

bool EventSystem::IsPointerOverUI() { return !RaycastAll(PointerPosition()).empty(); }

bool EventSystem::BeganOnInterface(int fingerId) {
    const EventSystem* system = Current();
    return system && std::find(system->_interfaceTouches.begin(), system->_interfaceTouches.end(), fingerId) !=
                         system->_interfaceTouches.end();
}

void EventSystem::FollowInterfaceTouches() {
    std::erase_if(_interfaceTouches, [](int fingerId) { return !FindTouch(fingerId); });
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        std::erase(_interfaceTouches, touch.fingerId); // a new touch of a finger number seen before
        bool onInterface = Canvas::IsGameInputBlocked();
        if (!onInterface) {
            const std::vector<UIRaycastResult> hits = RaycastAll(touch.position);
            const Button* button = ButtonOf(hits);
            const InputField* field = hits.empty() ? nullptr : hits.front().object->GetComponentInParent<InputField>();
            onInterface = (button && button->IsInteractable()) || (field && field->IsInteractable());
        }
        if (onInterface) _interfaceTouches.push_back(touch.fingerId);
    }
}

void EventSystem::OnUpdate() {
    if (Current() != this) return; // one event system serves the interface
    FollowInterfaceTouches();

    if (InputField* field = _focused.Get(); field && field->IsFocused()) {
        if (!Input::TypedText().empty()) field->Type(Input::TypedText());
        if (Input::GetKeyDown(KeyCode::Backspace)) field->Backspace();
        if (Input::GetKeyDown(KeyCode::Return)) {
            _focused.Reset();
            field->EndEdit();
        }
    }

    if (_pointerId >= 0) { // following a finger
        const Touch* touch = FindTouch(_pointerId);
        if (!touch) return Release({}, true);
        if (touch->phase == TouchPhase::Ended) return Release(touch->position, false);
        if (touch->phase == TouchPhase::Canceled) return Release(touch->position, true);
        if (Button* held = _held.Get()) held->SetPointerInside(ButtonOf(RaycastAll(touch->position)) == held);
        return;
    }
    if (_pointerId == MousePointer) {
        if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) return Release(Input::MousePosition(), false);
        if (Button* held = _held.Get()) held->SetPointerInside(ButtonOf(RaycastAll(Input::MousePosition())) == held);
        return;
    }

    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            _pointerId = touch.fingerId;
            Press(touch.position);
        } else if (touch.phase == TouchPhase::Ended && touch.deltaPosition == Vector2(0.0f)) {
            // Down and up between two frames: a whole tap in one frame.
            _pointerId = touch.fingerId;
            Press(touch.position);
            Release(touch.position, false);
        }
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        _pointerId = MousePointer;
        Press(Input::MousePosition());
        if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) Release(Input::MousePosition(), false);
    }
}

void EventSystem::Press(const Vector2& point) {
    const std::vector<UIRaycastResult> hits = RaycastAll(point);
    InputField* field = hits.empty() ? nullptr : hits.front().object->GetComponentInParent<InputField>();
    if (InputField* focused = _focused.Get(); focused && focused != field) focused->EndEdit();
    _focused.Reset();
    if (field && field->IsInteractable()) {
        field->Focus();
        _focused = field;
    }
    Button* button = ButtonOf(hits);
    if (button && button->TakesTouchNow()) {
        _held = button;
        button->OnPointerDown();
    }
}

void EventSystem::Release(const Vector2& point, bool cancelled) {
    _pointerId = NoPointer;
    Button* button = _held.Get();
    _held.Reset();
    if (!button) return;
    Ref<Button> alive(button);
    if (!cancelled && button->IsInteractable() && ButtonOf(RaycastAll(point)) == button) button->OnPointerClick();
    if (alive) button->OnPointerUp();
}

void EventSystem::OnDisable() {
    if (Button* button = _held.Get()) button->OnPointerUp();
    _held.Reset();
    _pointerId = NoPointer;
    _interfaceTouches.clear();
}

} // namespace Engine
