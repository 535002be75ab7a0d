// Snaps an authored object onto whole world units each time it is enabled: its position, and
// optionally its local scale, rounded with halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// For objects placed by hand in a scene or the level editor.
#pragma once

#include "Engine/Component.h"

class GridObject : public Engine::Component {
public:
    bool applyPosition = false;
    bool applyScale = false;

    void OnEnable() override;
};
