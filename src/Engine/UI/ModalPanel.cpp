/*
 * Decides whether a panel blocks the game from its own state and its canvas's, read afresh;
 * AnyShown stops at the first shown panel.
 */
#include "Engine/UI/ModalPanel.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

bool ModalPanel::IsShown() const {
    if (!IsActiveAndEnabled() || Object().IsBeingDestroyed()) return false;
    const Canvas* canvas = Canvas::Of(Object());
    return canvas && canvas->IsShown();
}

bool ModalPanel::AnyShown() {
    for (const ModalPanel* panel : LiveList<ModalPanel>::All())
        if (panel->IsShown()) return true;
    return false;
}

} // namespace Engine
