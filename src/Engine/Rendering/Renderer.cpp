/*
 * Swaps in a private clone on the first request; the ownership flag prevents cloning again.
 */
#include "Engine/Rendering/Renderer.h"

namespace Engine {

const MaterialPtr& Renderer::GetMaterial() {
    if (!_ownsMaterial) {
        _material = _material ? _material->Clone() : Material::Create("Default (Instance)");
        _ownsMaterial = true;
    }
    return _material;
}

} // namespace Engine
