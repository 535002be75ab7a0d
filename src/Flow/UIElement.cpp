/*
 * Switches an element together with the canvas and hit-tester on its own object, skipping
 * whichever is absent.
 */
#include "Flow/UIElement.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/GraphicRaycaster.h"

Engine::Canvas* UIElement::FindCanvas() {
    // An empty handle leads to a new lookup on each call until a canvas is found.
    if (!canvas) canvas = GetComponent<Engine::Canvas>();
    return canvas.Get();
}

Engine::GraphicRaycaster* UIElement::FindRaycaster() {
    if (!raycaster) raycaster = GetComponent<Engine::GraphicRaycaster>();
    return raycaster.Get();
}

void UIElement::Activate() {
    SetEnabled(true);
    ActivateCanvas();
}

void UIElement::Deactivate() {
    SetEnabled(false);
    DeactivateCanvas();
}

void UIElement::ActivateCanvas() {
    if (Engine::Canvas* own = FindCanvas()) own->SetEnabled(true);
    if (Engine::GraphicRaycaster* hits = FindRaycaster()) hits->SetEnabled(true);
}

void UIElement::DeactivateCanvas() {
    if (Engine::Canvas* own = FindCanvas()) own->SetEnabled(false);
    if (Engine::GraphicRaycaster* hits = FindRaycaster()) hits->SetEnabled(false);
}

// Does no lookup itself, so an enabled canvas whose handle is still empty counts as inactive.
bool UIElement::IsCanvasActive() const { return canvas && canvas->Enabled(); }
