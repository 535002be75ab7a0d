#include "Flow/BGFiller.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/RectTransform.h"

void BGFiller::OnStart() { self = GetComponent<Engine::RectTransform>(); }

void BGFiller::OnUpdate() {
    if (!self || !reference) return;
    // The size delta adds to the span of the anchors: take that span off the wanted size.
    const Engine::Vector2 span = self->LayoutRect().Size() - self->sizeDelta;
    self->sizeDelta = reference->LayoutRect().Size() - span;
}
