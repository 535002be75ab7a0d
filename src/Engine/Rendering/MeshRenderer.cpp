/*
 * Finds a material's users by scanning the whole live list, so disabled renderers are included;
 * null matches none.
 */
#include "Engine/Rendering/MeshRenderer.h"

namespace Engine {

std::vector<MeshRenderer*> MeshRenderer::UsersOf(const Material* material) {
    std::vector<MeshRenderer*> users;
    if (!material) return users;
    for (MeshRenderer* renderer : All())
        if (renderer->SharedMaterial().get() == material) users.push_back(renderer);
    return users;
}

} // namespace Engine
