// The first level's swipe hint: an arrow beside the piece that glides again and again the way
// the piece can slide, with the word SWIPE, from the moment the attempt starts until the
// player's first swipe sets the piece moving. Shown only on the first level of the saved
// progress (currentLevel 0) and, once the player has swiped, never again in the run. Purely
// for the eye: it takes no touches and changes nothing in play.
#pragma once

#include "Board/Direction.h"
#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

class SwipeHint : public Engine::Component {
public:
    Engine::Ref<Engine::Image> arrow;   // on this object, whose rectangle is anchored bottom-left
    Engine::Ref<Engine::Image> backing; // the label's dark backing
    Engine::Ref<Engine::Text> label;
    float glideUnits = 230.0f;  // how far the arrow glides, reference units
    float periodSeconds = 1.2f; // one glide, real seconds

    void OnUpdate() override;

    // Whether the hint is showing now.
    bool Showing() const { return _showing; }
    // The way the hint points: the first of right, up, left and down in which the piece can
    // slide at least one cell (None when it cannot move at all).
    static Direction FreeWay();

    // Forgets that the player has swiped (tests; a new run starts with the hint).
    static void ResetForTests() { _swiped = false; }

private:
    bool Wanted() const;
    void Place(Direction way, float phase);
    void SetShown(bool shown);

    bool _showing = false;
    Direction _way = Direction::None;
    float _clock = 0.0f;
    static inline bool _swiped = false;
};
