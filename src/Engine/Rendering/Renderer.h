// Base of the components that draw something in the world: a shared material and a visible
// flag. The shared material may be used by many renderers (a recolour reaches them all);
// GetMaterial() gives this renderer its own copy on first use and keeps it, like asking an
// object for "its" material. Hiding a renderer (isVisible = false) keeps the object and its
// colliders working; only drawing stops.
#pragma once

#include "Engine/Component.h"
#include "Engine/Rendering/Material.h"

namespace Engine {

class Renderer : public Component {
public:
    // Drawn when true, the component is enabled and its object active (see IsShown).
    bool isVisible = true;
    // Draw order among renderers of the same kind; higher draws later (sprites, overlays).
    int sortingOrder = 0;

    bool IsShown() const { return isVisible && IsActiveAndEnabled(); }

    const MaterialPtr& SharedMaterial() const { return _material; }
    void SetSharedMaterial(const MaterialPtr& material) {
        _material = material;
        _ownsMaterial = false;
    }
    // This renderer's own material: on first call a clone of the shared material (or a new
    // white one) replaces the shared one for this renderer only. Later calls return it.
    const MaterialPtr& GetMaterial();
    bool HasOwnMaterial() const { return _ownsMaterial; }

private:
    MaterialPtr _material;
    bool _ownsMaterial = false;
};

} // namespace Engine
