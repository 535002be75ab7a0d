/*
 * Turns browser events into calls on the engine's input queue. A touch or mouse event is first
 * converted to drawing-buffer pixels, then its browser identifier is looked up in a shared table
 * of finger slots that hands out small ids, and the result is queued as a down, move or up. Key
 * events take a shorter path through a fixed table. Every handler that needs a position reads the
 * canvas pointer, so that pointer is set before the callbacks are registered. The focused text
 * field is handled apart from events, by a call from the frame loop.
 */
#include "App/Web/WebInput.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "App/Web/WebCanvas.h"
#include "App/Web/WebLibrary.h"
#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/Ref.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/InputField.h"

namespace App {
namespace {

const WebCanvas* g_canvas = nullptr;

// The browser names fingers by identifiers that may grow without bound; the mouse gets a slot
// of its own under MouseFinger.
constexpr long MouseFinger = -1;

struct FingerSlot {
    long browserId;
    int id;
};

// The table holds only fingers that are down now: a slot is added on a press and erased on the
// release, so its length is the number of touches held.
std::vector<FingerSlot>& Fingers() {
    static std::vector<FingerSlot> fingers;
    return fingers;
}

// Gives the lowest id no held finger uses. With ids 0 and 1 down, lifting 0 leaves only 1 in the
// table, so the next finger gets 0 again; a third finger pressed while both are held gets 2. An
// identifier already in the table keeps its id.
int AcquireFinger(long browserId) {
    auto& fingers = Fingers();
    for (const FingerSlot& slot : fingers)
        if (slot.browserId == browserId) return slot.id;
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [id](const FingerSlot& slot) { return slot.id == id; })) ++id;
    fingers.push_back({browserId, id});
    return id;
}

int FindFinger(long browserId) {
    for (const FingerSlot& slot : Fingers())
        if (slot.browserId == browserId) return slot.id;
    return -1;
}

void ReleaseFinger(int id) {
    std::erase_if(Fingers(), [id](const FingerSlot& slot) { return slot.id == id; });
}

// CSS pixels from the canvas's top left become drawing-buffer pixels from its bottom left.
Engine::Vector2 CanvasPosition(double cssX, double cssY) {
    // Sizes are held to at least 1 so that a canvas with no layout size cannot cause a division by
    // zero.
    const double cssWidth = std::max(g_canvas->CssWidth(), 1.0), cssHeight = std::max(g_canvas->CssHeight(), 1.0);
    const double x = cssX * g_canvas->DrawableWidth() / cssWidth;
    // The vertical axis is flipped: on a canvas 400 CSS pixels high with an 800 pixel buffer, a
    // touch at cssY 100 gives (1 - 0.25) * 800 = 600 from the bottom.
    const double y = (1.0 - cssY / cssHeight) * g_canvas->DrawableHeight();
    return Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
}

void FingerDown(long browserId, Engine::Vector2 at) { Engine::Input::QueueTouchDown(AcquireFinger(browserId), at); }

void FingerMove(long browserId, Engine::Vector2 at) {
    // A move for a finger with no slot is dropped, such as a pointer whose press did not begin on
    // the canvas.
    if (const int id = FindFinger(browserId); id >= 0) Engine::Input::QueueTouchMove(id, at);
}

void FingerUp(long browserId, Engine::Vector2 at) {
    const int id = FindFinger(browserId);
    if (id < 0) return;
    // The release is queued under the id before the slot is erased; after that the id is free for
    // the next press.
    Engine::Input::QueueTouchUp(id, at);
    ReleaseFinger(id);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that did not change. Without this check, one finger's
        // touchend would lift the others still held.
        if (!touch.isChanged) continue;
        const Engine::Vector2 at =
            CanvasPosition(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: FingerDown(touch.identifier, at); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: FingerMove(touch.identifier, at); break;
        default: FingerUp(touch.identifier, at); break; // touchend, touchcancel
        }
    }
    return EM_TRUE; // no scrolling, zooming, or mouse events made up from the touch
}

// Where the canvas sits in the page's viewport, for events followed on the whole page.
EM_JS(double, CanvasClientLeft, (), { return document.querySelector('#canvas').getBoundingClientRect().left; });
EM_JS(double, CanvasClientTop, (), { return document.querySelector('#canvas').getBoundingClientRect().top; });

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    const bool onCanvas = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // Presses are registered on the canvas, so their target coordinates are already relative to
    // it. Moves and releases come from the document, so the canvas's own place in the viewport is
    // subtracted.
    const double x = onCanvas ? static_cast<double>(event->targetX) : event->clientX - CanvasClientLeft();
    const double y = onCanvas ? static_cast<double>(event->targetY) : event->clientY - CanvasClientTop();
    const Engine::Vector2 at = CanvasPosition(x, y);
    Engine::Input::QueueMousePosition(at);
    // Other buttons only update the position and stay with the browser. Moves pass regardless,
    // since their button field does not tell what is held; the buttons mask below does.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        Engine::Input::QueueMouseButton(0, true);
        FingerDown(MouseFinger, at);
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (event->buttons & 1) FingerMove(MouseFinger, at);
        break;
    default:
        // Also reached when the press began off the canvas; then no slot exists and the touch
        // release does nothing.
        Engine::Input::QueueMouseButton(0, false);
        FingerUp(MouseFinger, at);
        break;
    }
    return EM_TRUE;
}

// Keys by their place on the keyboard (KeyboardEvent.code), as the desktop reads scancodes.
Engine::KeyCode GameKey(const char* code) {
    using Engine::KeyCode;
    struct Entry {
        const char* code;
        KeyCode key;
    };
    static constexpr Entry Keys[] = {
        {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right}, {"ArrowUp", KeyCode::Up},
        {"ArrowDown", KeyCode::Down}, {"KeyW", KeyCode::W},           {"KeyA", KeyCode::A},
        {"KeyS", KeyCode::S},         {"KeyD", KeyCode::D},           {"KeyI", KeyCode::I},
        {"Escape", KeyCode::Escape},  {"Space", KeyCode::Space},      {"Enter", KeyCode::Return},
        {"F1", KeyCode::F1},
    };
    for (const Entry& entry : Keys)
        if (std::strcmp(entry.code, code) == 0) return entry.key;
    return KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const Engine::KeyCode key = GameKey(event->code);
    // Keys outside the table are left to the browser, so its own shortcuts keep working.
    if (key == Engine::KeyCode::None) return EM_FALSE;
    // Auto-repeat is not queued, so a held key counts as one press, yet the event is still
    // consumed to keep the page from acting on it.
    if (!event->repeat) Engine::Input::QueueKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

bool g_pageHidden = false;

// A phone's home button and tab switch both hide the page: that is the game's pause.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetPageHidden(event->hidden != 0);
    return EM_FALSE;
}

} // namespace

bool PageHidden() { return g_pageHidden; }

void SetPageHidden(bool hidden) {
    g_pageHidden = hidden;
    Engine::Application::SetPaused(hidden);
}

void InstallWebInput(const WebCanvas& canvas) {
    // The pointer is kept for as long as the callbacks are, so the canvas must outlive them.
    g_canvas = &canvas;
    const char* target = WebCanvas::Selector;
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, OnMouse);
    // Moves and releases are followed on the whole page, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
}

// Remembers the field last asked about, so one stay in focus opens one prompt. The memory is
// cleared when no field is focused, and returning to the same field then asks again.
void AskForFocusedText() {
    static Engine::Ref<Engine::InputField> asked;
    Engine::EventSystem* events = Engine::EventSystem::Current();
    Engine::InputField* field = events ? events->FocusedField() : nullptr;
    if (!field || !field->IsFocused()) {
        asked.Reset();
        return;
    }
    if (asked.Get() == field) return;
    asked = field;
    // The answer is a string this code owns and must free. A cancelled prompt gives null and
    // leaves the text as it was; the edit ends either way.
    if (char* answer = slidepaint_prompt_text("Name", field->GetText().c_str())) {
        field->SetText(answer);
        std::free(answer);
    }
    field->EndEdit();
}

} // namespace App
