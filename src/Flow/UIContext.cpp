/*
 * Rebuilds the shared element list on request, and once by itself when it is first read.
 */
#include "Flow/UIContext.h"

#include "Engine/Find.h"

void UIContext::UpdateElements() {
    elements.clear();
    for (UIElement* element : Engine::FindObjectsOfType<UIElement>(true)) elements.emplace_back(element);
    _gathered = true;
}

std::vector<Engine::Ref<UIElement>>& UIContext::GetAll() {
    if (!_gathered) UpdateElements();
    return elements;
}
