// A panel that stands in front of the game while it shows (settings, a level's end, a refusal):
// put it on the panel's root object. While the object is active under a shown canvas the game
// beneath takes no swipes, and a touch that begins then belongs to the interface for as long
// as it lasts (see EventSystem::BeganOnInterface). The panel's own controls still take taps.
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Rendering/LiveList.h"

namespace Engine {

class ModalPanel : public Component {
public:
    // Active and enabled, and its canvas shown.
    bool IsShown() const;

    // Whether any modal panel shows now.
    static bool AnyShown();

private:
    LiveList<ModalPanel> _live{this};
};

} // namespace Engine
