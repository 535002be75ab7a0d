// The toolkit's button: an interface button that also reports the pointer going down, coming
// up, and being held. onPointerDown and onPointerUp run before the base button's own press and
// release handling; onPointerHover runs once per frame, in the update, for as long as the
// pointer is held down on it. Clicks work as for the base button.
#pragma once

#include "Engine/UI/Button.h"
#include "Engine/UI/UIEvent.h"

namespace Vorl::UI {

class Button : public Engine::Button {
public:
    bool isPointerDown = false;
    Engine::UIEvent<> onPointerDown;
    Engine::UIEvent<> onPointerUp;
    Engine::UIEvent<> onPointerHover;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnUpdate() override;
    // A button switched off while held is no longer held: it does not hover again when it
    // comes back (its release, if it comes, still reaches it).
    void OnDisable() override;
};

} // namespace Vorl::UI
