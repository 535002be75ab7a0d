#include "Engine/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace Engine {
namespace {

struct Event {
    enum class Kind { TouchDown, TouchMove, TouchUp, MouseButton, MousePosition, Key, Text } kind;
    int id = 0;
    Vector2 position{0.0f};
    bool down = false;
    KeyCode key = KeyCode::None;
    std::string text{};
};

struct InputState {
    std::vector<Event> queue;
    std::vector<Event> applying; // the events of the frame being begun (see BeginFrame)
    std::vector<int> waiting;    // fingers whose events wait for the next frame (BeginFrame)
    std::vector<Touch> touches;
    std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
    Vector2 mousePosition{0.0f};
    std::set<KeyCode> keys, keysDown, keysUp;
    std::string typed;
};

InputState& State() {
    static InputState state;
    return state;
}

constexpr std::array<std::pair<KeyCode, const char*>, 16> KeyNames{{
    {KeyCode::Left, "Left"}, {KeyCode::Right, "Right"}, {KeyCode::Up, "Up"}, {KeyCode::Down, "Down"},
    {KeyCode::W, "W"}, {KeyCode::A, "A"}, {KeyCode::S, "S"}, {KeyCode::D, "D"}, {KeyCode::I, "I"},
    {KeyCode::Escape, "Escape"}, {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"},
    {KeyCode::F1, "F1"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"}, {KeyCode::Backspace, "Backspace"},
}};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

Touch* FindTouch(int fingerId) {
    for (Touch& touch : State().touches)
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled)
            return &touch;
    return nullptr;
}

// Whether finger `fingerId` already took a step this frame (began, moved, ended or was cut off).
bool SteppedThisFrame(int fingerId) {
    for (const Touch& touch : State().touches)
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Stationary) return true;
    return false;
}

// Whether a touch event can be shown in this frame without hiding a step of the same finger
// that this frame already shows: a touch that began is seen as begun before it moves or ends,
// and one that moved is seen as moved before it ends. Moves add up within a frame.
bool FitsThisFrame(const Event& event) {
    switch (event.kind) {
    case Event::Kind::TouchDown: return !SteppedThisFrame(event.id);
    case Event::Kind::TouchMove:
        if (const Touch* touch = FindTouch(event.id)) return touch->phase != TouchPhase::Began;
        return true;
    case Event::Kind::TouchUp:
        if (const Touch* touch = FindTouch(event.id))
            return touch->phase != TouchPhase::Began && touch->phase != TouchPhase::Moved;
        return true;
    default: return true;
    }
}

bool IsTouchEvent(const Event& event) {
    return event.kind == Event::Kind::TouchDown || event.kind == Event::Kind::TouchMove ||
           event.kind == Event::Kind::TouchUp;
}

void Apply(const Event& event) {
    InputState& state = State();
    switch (event.kind) {
    case Event::Kind::TouchDown:
        if (Touch* existing = FindTouch(event.id)) existing->phase = TouchPhase::Canceled;
        state.touches.push_back({event.id, event.position, Vector2(0.0f), TouchPhase::Began});
        break;
    case Event::Kind::TouchMove:
        if (Touch* touch = FindTouch(event.id)) {
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        break;
    case Event::Kind::TouchUp:
        if (Touch* touch = FindTouch(event.id)) {
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
        }
        break;
    case Event::Kind::MouseButton:
        if (event.id < 0 || event.id >= 3) break;
        if (event.down && !state.mouse[event.id]) state.mouseDown[event.id] = true;
        if (!event.down && state.mouse[event.id]) state.mouseUp[event.id] = true;
        state.mouse[event.id] = event.down;
        break;
    case Event::Kind::MousePosition: state.mousePosition = event.position; break;
    case Event::Kind::Key:
        if (event.down && !state.keys.contains(event.key)) state.keysDown.insert(event.key);
        if (!event.down && state.keys.contains(event.key)) state.keysUp.insert(event.key);
        if (event.down) state.keys.insert(event.key);
        else state.keys.erase(event.key);
        break;
    case Event::Kind::Text: state.typed += event.text; break;
    }
}

} // namespace

KeyCode KeyFromName(const std::string& name) {
    const std::string wanted = Lower(name);
    for (const auto& [key, keyName] : KeyNames)
        if (Lower(keyName) == wanted) return key;
    return KeyCode::None;
}

const char* KeyName(KeyCode key) {
    for (const auto& [candidate, keyName] : KeyNames)
        if (candidate == key) return keyName;
    return "None";
}

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) { return State().touches.at(index); }
const std::vector<Touch>& Input::Touches() { return State().touches; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && State().mouse[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && State().mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && State().mouseUp[button]; }
Vector2 Input::MousePosition() { return State().mousePosition; }

bool Input::GetKey(KeyCode key) { return State().keys.contains(key) || State().keysDown.contains(key); }
bool Input::GetKeyDown(KeyCode key) { return State().keysDown.contains(key); }
bool Input::GetKeyUp(KeyCode key) { return State().keysUp.contains(key); }

void Input::QueueTouchDown(int fingerId, Vector2 position) {
    State().queue.push_back({Event::Kind::TouchDown, fingerId, position});
}
void Input::QueueTouchMove(int fingerId, Vector2 position) {
    State().queue.push_back({Event::Kind::TouchMove, fingerId, position});
}
void Input::QueueTouchUp(int fingerId, Vector2 position) {
    State().queue.push_back({Event::Kind::TouchUp, fingerId, position});
}
void Input::QueueMouseButton(int button, bool down) {
    State().queue.push_back({Event::Kind::MouseButton, button, Vector2(0.0f), down});
}
void Input::QueueMousePosition(Vector2 position) {
    State().queue.push_back({Event::Kind::MousePosition, 0, position});
}
void Input::QueueKey(KeyCode key, bool down) {
    State().queue.push_back({Event::Kind::Key, 0, Vector2(0.0f), down, key});
}

const std::string& Input::TypedText() { return State().typed; }

void Input::QueueText(const std::string& utf8) {
    Event event{Event::Kind::Text};
    event.text = utf8;
    State().queue.push_back(std::move(event));
}

void Input::BeginFrame() {
    InputState& state = State();
    state.typed.clear();
    // Most frames of play bring no event, no key and at most one touch: the work below is
    // done only where there is something to forget or to apply.
    if (!state.touches.empty()) {
        std::erase_if(state.touches, [](const Touch& touch) {
            return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        });
        for (Touch& touch : state.touches) {
            touch.phase = TouchPhase::Stationary;
            touch.deltaPosition = Vector2(0.0f);
        }
    }
    state.mouseDown = {};
    state.mouseUp = {};
    if (!state.keysDown.empty()) state.keysDown.clear();
    if (!state.keysUp.empty()) state.keysUp.clear();
    if (state.queue.empty()) return;
    // A finger's events that do not fit this frame wait, with every later event of that
    // finger, for the next one; other fingers, the mouse and the keys go on.
    // The events are taken into a list kept from frame to frame, so queueing allocates
    // nothing once both lists have grown.
    std::vector<Event>& events = state.applying;
    events.swap(state.queue);
    state.queue.clear();
    std::vector<int>& waiting = state.waiting;
    waiting.clear();
    for (const Event& event : events) {
        if (IsTouchEvent(event) &&
            (std::find(waiting.begin(), waiting.end(), event.id) != waiting.end() || !FitsThisFrame(event))) {
            if (std::find(waiting.begin(), waiting.end(), event.id) == waiting.end()) waiting.push_back(event.id);
            state.queue.push_back(event);
            continue;
        }
        Apply(event);
    }
    events.clear();
}

void Input::Reset() { State() = InputState{}; }

} // namespace Engine
