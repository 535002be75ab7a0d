// Input state for one frame: touches, mouse buttons and position, keys. Backends (and the
// headless runner) queue raw events between frames; the frame loop applies them at the start
// of a frame, so a whole frame sees one consistent state. Each finger takes at most one step
// of its touch per frame (begin, move, end): when a backend delivers a tap or a flick between
// two frames, the frames that follow show it began, moved where it moved, and ended, in that
// order; moves within one frame add up. Backends just queue what they receive. Positions are
// in screen pixels with the origin at the bottom left.
#pragma once

#include <string>
#include <vector>

#include "Engine/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None, Left, Right, Up, Down, W, A, S, D, I, Escape, Space, Return, F1, F11, F12, Backspace,
};

// Parses names such as "Left", "I", "F1", "Escape" (case-insensitive); None when unknown.
KeyCode KeyFromName(const std::string& name);
const char* KeyName(KeyCode key);

class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The text typed during the last frame (UTF-8), for the focused text field.
    static const std::string& TypedText();

    // -- fed by backends between frames --
    static void QueueTouchDown(int fingerId, Vector2 position);
    static void QueueTouchMove(int fingerId, Vector2 position);
    static void QueueTouchUp(int fingerId, Vector2 position);
    static void QueueMouseButton(int button, bool down);
    static void QueueMousePosition(Vector2 position);
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(const std::string& utf8);

    // Applies the queued events; called once at the start of each frame.
    static void BeginFrame();
    // Forgets all state (tests, scene tools).
    static void Reset();
};

} // namespace Engine
