// The input state a frame sees from the touch events a backend queued before it: every touch
// that began is seen as begun, moved where it moved, and ended, in that order, even when the
// events of several of those steps arrived between the same two frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Input.h"

using namespace Engine;

namespace {

// One queued touch event.
struct Event {
    // Frame is no touch but a mark between frames: Play stops queueing at it, and its finger and
    // position stay at their defaults and go unread.
    enum Kind { Down, Move, Up, Frame } kind;
    int finger = 0;
    Vector2 at{0.0f};
};

// The switch has no default, so a compiler that checks enum switches can point out a phase missing
// here; a value outside the listed ones shows as "?".
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

// What each frame shows: "<finger> <phase> <x>,<y> d<dx>,<dy>" per touch, " | " between frames.
std::string Play(const std::vector<Event>& events, int frames) {
    // Input keeps its state in statics, so touches left down or steps still waiting from an
    // earlier case would show up in this one.
    Input::Reset();
    auto queue = [](const Event& event) {
        if (event.kind == Event::Down) Input::QueueTouchDown(event.finger, event.at);
        if (event.kind == Event::Move) Input::QueueTouchMove(event.finger, event.at);
        if (event.kind == Event::Up) Input::QueueTouchUp(event.finger, event.at);
    };
    size_t next = 0;
    std::string seen;
    // There may be more frames than marks. In the first case, with two marks and four frames, the
    // down, the move and the lift are queued before frames 0, 1 and 2, and frame 3 gets nothing
    // new.
    for (int frame = 0; frame < frames; ++frame) {
        // Everything up to the next frame mark arrives before this frame.
        for (; next < events.size() && events[next].kind != Event::Frame; ++next) queue(events[next]);
        // Steps over the mark that ended the loop; without this, every later frame would stop at
        // the same mark and queue nothing.
        if (next < events.size()) ++next;
        Input::BeginFrame();
        if (frame > 0) seen += " | ";
        bool first = true;
        for (const Touch& touch : Input::Touches()) {
            if (!first) seen += "; ";
            first = false;
            // The casts drop any fraction, so a case has to use whole coordinates for its text to
            // show exactly where the touch is.
            seen += std::to_string(touch.fingerId) + " " + PhaseName(touch.phase) + " " +
                    std::to_string(static_cast<int>(touch.position.x)) + "," +
                    std::to_string(static_cast<int>(touch.position.y)) + " d" +
                    std::to_string(static_cast<int>(touch.deltaPosition.x)) + "," +
                    std::to_string(static_cast<int>(touch.deltaPosition.y));
        }
        // No touch was listed, so the frame still gets a visible entry.
        if (first) seen += "-";
    }
    return seen;
}

} // namespace

TEST(InputTest, EveryTouchIsSeenBegunMovedAndEndedInOrderAcrossFramesIfNeedBe) {
    using E = Event;
    const Event frame{E::Frame};
    struct Case {
        const char* name;
        std::vector<Event> events;
        // Has to leave room for steps that are held back: two taps queued together take four
        // frames to show, and a fifth shows that nothing is left.
        int frames;
        std::string seen;
    };
    // A delta is measured from where the same touch was last shown. The second tap at 20,20 begins
    // with d0,0 although the first ended at 10,10, while a lift at 12,10 after resting at 10,10
    // ends with d2,0.
    const Case cases[] = {
        {"one step per frame, as the events came",
         {{E::Down, 0, {10, 10}}, frame, {E::Move, 0, {50, 10}}, frame, {E::Up, 0, {50, 10}}},
         4,
         "0 began 10,10 d0,0 | 0 moved 50,10 d40,0 | 0 ended 50,10 d0,0 | -"},
        {"a tap between two frames",
         {{E::Down, 0, {10, 10}}, {E::Up, 0, {10, 10}}},
         3,
         "0 began 10,10 d0,0 | 0 ended 10,10 d0,0 | -"},
        {"a flick between two frames: its moves add up in one frame",
         {{E::Down, 0, {10, 10}}, {E::Move, 0, {30, 10}}, {E::Move, 0, {60, 12}}, {E::Up, 0, {60, 12}}},
         4,
         "0 began 10,10 d0,0 | 0 moved 60,12 d50,2 | 0 ended 60,12 d0,0 | -"},
        {"a move and the lift in the same frame",
         {{E::Down, 0, {10, 10}}, frame, {E::Move, 0, {50, 10}}, {E::Up, 0, {50, 10}}},
         4,
         "0 began 10,10 d0,0 | 0 moved 50,10 d40,0 | 0 ended 50,10 d0,0 | -"},
        {"two taps of the same finger number between two frames",
         {{E::Down, 0, {10, 10}}, {E::Up, 0, {10, 10}}, {E::Down, 0, {20, 20}}, {E::Up, 0, {20, 20}}},
         5,
         "0 began 10,10 d0,0 | 0 ended 10,10 d0,0 | 0 began 20,20 d0,0 | 0 ended 20,20 d0,0 | -"},
        {"another finger is not held back by the first",
         {{E::Down, 0, {10, 10}}, {E::Up, 0, {10, 10}}, {E::Down, 1, {90, 90}}},
         3,
         "0 began 10,10 d0,0; 1 began 90,90 d0,0 | 0 ended 10,10 d0,0; 1 stationary 90,90 d0,0 | "
         "1 stationary 90,90 d0,0"},
        {"a lift with no move after it was held",
         {{E::Down, 0, {10, 10}}, frame, frame, {E::Up, 0, {12, 10}}},
         4,
         "0 began 10,10 d0,0 | 0 stationary 10,10 d0,0 | 0 ended 12,10 d2,0 | -"},
    };
    for (const Case& c : cases) EXPECT_EQ(Play(c.events, c.frames), c.seen) << c.name;
    // The case before may leave a finger down, which a later test in the same process would
    // otherwise see.
    Input::Reset();
}
