// Removes its own object three seconds (scaled time) after the object starts, however long
// after the scene's load that is.
#pragma once

#include "Engine/Component.h"

class SelfDestroyScript : public Engine::Component {
public:
    static constexpr float Lifetime = 3.0f;

    void OnStart() override;
};
