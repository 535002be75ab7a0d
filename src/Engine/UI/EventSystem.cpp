/*
 * Turns the first touch, or the mouse, into press, click and release calls on one button and focus
 * on one input field. OnUpdate first notes which touches began on the interface, then feeds typed
 * text to the focused field, then either follows the pointer already down or looks for a new
 * press. _pointerId selects that last branch: Press fills _held and Release empties it. Hit tests
 * go through CanvasesTopDown, and handlers may run inside Press and Release, so state is settled
 * before they are called.
 */
#include "Engine/UI/EventSystem.h"

#include <algorithm>

#include "Engine/Input.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/InputField.h"

namespace Engine {
namespace {

// Both sentinels are negative because OnUpdate treats any _pointerId of 0 or more as a finger id.
constexpr int MousePointer = -1;
constexpr int NoPointer = -2;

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

namespace {

// Ready canvases from the top down: highest sorting order first, then the later created.
// The list is kept from one hit test to the next (they run at every touch and call no game
// code), so a touch that hits nothing allocates nothing.
const std::vector<std::pair<Canvas*, const GraphicRaycaster*>>& CanvasesTopDown() {
    static std::vector<std::pair<Canvas*, const GraphicRaycaster*>> canvases;
    canvases.clear();
    for (const GraphicRaycaster* raycaster : GraphicRaycaster::All()) {
        if (!raycaster->IsReady()) continue;
        Canvas* canvas = raycaster->GetCanvas();
        // A canvas with several ready raycasters is listed once, with the first of them; otherwise
        // its elements would be tested more than once.
        const bool seen =
            std::any_of(canvases.begin(), canvases.end(), [&](const auto& entry) { return entry.first == canvas; });
        if (!seen) canvases.emplace_back(canvas, raycaster);
    }
    if (canvases.size() < 2) return canvases;
    const std::vector<Canvas*>& order = Canvas::All();
    auto creation = [&](const Canvas* canvas) { return std::find(order.begin(), order.end(), canvas) - order.begin(); };
    // Orders 5, 0, 5 in creation order come out as third, first, second: higher sortingOrder
    // first, and the later created one ahead on a tie.
    std::sort(canvases.begin(), canvases.end(), [&](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder > b.first->sortingOrder;
        return creation(a.first) > creation(b.first);
    });
    return canvases;
}

// The object of the topmost hit at `screenPoint` (RaycastAll's first), or nullptr.
SceneObject* TopmostAt(const Vector2& screenPoint) {
    UIRaycastResult hit;
    for (const auto& entry : CanvasesTopDown())
        if (GraphicRaycaster::TopmostOf(*entry.first, screenPoint, hit)) return hit.object;
    return nullptr;
}

Button* ButtonAt(const Vector2& screenPoint) {
    SceneObject* object = TopmostAt(screenPoint);
    return object ? object->GetComponentInParent<Button>() : nullptr;
}

} // namespace

std::vector<UIRaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<UIRaycastResult> results;
    for (const auto& [canvas, raycaster] : CanvasesTopDown()) raycaster->Raycast(screenPoint, results);
    return results;
}

Vector2 EventSystem::PointerPosition() {
    if (Input::TouchCount() > 0) return Input::GetTouch(0).position;
    return Input::MousePosition();
}

bool EventSystem::IsPointerOverUI() { return TopmostAt(PointerPosition()) != nullptr; }

bool EventSystem::BeganOnInterface(int fingerId) {
    const EventSystem* system = Current();
    return system && std::find(system->_interfaceTouches.begin(), system->_interfaceTouches.end(), fingerId) !=
                         system->_interfaceTouches.end();
}

void EventSystem::FollowInterfaceTouches() {
    // The noted hit is a raw pointer, so it must not survive into a later frame.
    _began = {};
    const std::vector<Touch>& touches = Input::Touches();
    if (touches.empty() && _interfaceTouches.empty()) return; // nothing held, nothing begun
    // Ids whose touch is gone are dropped here, while an ended touch that is still listed keeps
    // its mark, so BeganOnInterface stays true for it in that frame.
    std::erase_if(_interfaceTouches, [](int fingerId) { return !FindTouch(fingerId); });
    for (const Touch& touch : touches) {
        if (touch.phase != TouchPhase::Began) continue;
        std::erase(_interfaceTouches, touch.fingerId); // a new touch of a finger number seen before
        bool onInterface = Canvas::IsGameInputBlocked();
        if (!onInterface) {
            SceneObject* hit = TopmostAt(touch.position);
            // Only the first touch is kept, as it is the one Press handles. When game input is
            // blocked no test is made, tested stays false and Press does its own.
            if (&touch == &touches.front()) _began = {true, touch.position, hit};
            const Button* button = hit ? hit->GetComponentInParent<Button>() : nullptr;
            const InputField* field = hit ? hit->GetComponentInParent<InputField>() : nullptr;
            onInterface = (button && button->IsInteractable()) || (field && field->IsInteractable());
        }
        if (onInterface) _interfaceTouches.push_back(touch.fingerId);
    }
}

void EventSystem::OnUpdate() {
    if (Current() != this) return; // one event system serves the interface
    FollowInterfaceTouches();

    if (InputField* field = _focused.Get(); field && field->IsFocused()) {
        _began = {}; // the field's edit may change the interface before the press below
        if (!Input::TypedText().empty()) field->Type(Input::TypedText());
        if (Input::GetKeyDown(KeyCode::Backspace)) field->Backspace();
        if (Input::GetKeyDown(KeyCode::Return)) {
            // Cleared before EndEdit, so FocusedField already returns nullptr while the edit ends.
            _focused.Reset();
            field->EndEdit();
        }
    }

    if (_pointerId >= 0) { // following a finger
        const Touch* touch = FindTouch(_pointerId);
        // The touch vanished without an end phase, so this counts as cancelled; the empty point is
        // never read, since Release tests cancelled first.
        if (!touch) return Release({}, true);
        if (touch->phase == TouchPhase::Ended) return Release(touch->position, false);
        if (touch->phase == TouchPhase::Canceled) return Release(touch->position, true);
        if (Button* held = _held.Get()) held->SetPointerInside(ButtonAt(touch->position) == held);
        return;
    }
    if (_pointerId == MousePointer) {
        if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) return Release(Input::MousePosition(), false);
        if (Button* held = _held.Get()) held->SetPointerInside(ButtonAt(Input::MousePosition()) == held);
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
    // The first touch's hit test of this frame, when it was made at this point with nothing
    // run since that could have changed the interface, is this one's.
    SceneObject* hit = _began.tested && _began.point == point ? _began.hit : TopmostAt(point);
    // Dropped before any handler below can run and make the stored hit stale.
    _began = {};
    InputField* field = hit ? hit->GetComponentInParent<InputField>() : nullptr;
    // The old field ends its edit before the new one takes focus; pressing the same field again
    // does not end it.
    if (InputField* focused = _focused.Get(); focused && focused != field) focused->EndEdit();
    _focused.Reset();
    if (field && field->IsInteractable()) {
        field->Focus();
        _focused = field;
    }
    Button* button = hit ? hit->GetComponentInParent<Button>() : nullptr;
    if (button && button->TakesTouchNow()) {
        // Set before the handler runs, so HeldButton is already right inside it, and OnDisable can
        // still send the release if the handler disables this system.
        _held = button;
        button->OnPointerDown();
    }
}

void EventSystem::Release(const Vector2& point, bool cancelled) {
    // Pointer and held button are cleared before any handler runs. If a click handler disables
    // this system, OnDisable then finds nothing held and the button gets one OnPointerUp, not two.
    _pointerId = NoPointer;
    Button* button = _held.Get();
    _held.Reset();
    if (!button) return;
    Ref<Button> alive(button);
    if (!cancelled && button->IsInteractable() && ButtonAt(point) == button) button->OnPointerClick();
    if (alive) button->OnPointerUp();
}

void EventSystem::OnDisable() {
    // A held button still gets its release, without a click, so its held state and pressed look do
    // not stick.
    if (Button* button = _held.Get()) button->OnPointerUp();
    _held.Reset();
    _pointerId = NoPointer;
    _interfaceTouches.clear();
}

} // namespace Engine
