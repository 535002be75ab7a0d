// A mesh drawn with a material: a unit box (1 × 1 × 1), a unit quad in the object's x-y plane
// facing −z (toward a camera at negative z), or a sphere of diameter 1, all centred on the
// object and scaled by its world scale. Cells, walls, the piece and enemies are drawn this way.
#pragma once

#include <vector>

#include "Engine/Rendering/LiveList.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

enum class MeshKind { Box, Quad, Sphere };

class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Box;

    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind kind, MaterialPtr material = nullptr) : mesh(kind) {
        SetSharedMaterial(std::move(material));
    }

    // Every existing mesh renderer in creation order (the backend's draw list).
    static const std::vector<MeshRenderer*>& All() { return LiveList<MeshRenderer>::All(); }
    // The existing renderers whose current material is `material` (own or shared).
    static std::vector<MeshRenderer*> UsersOf(const Material* material);

private:
    LiveList<MeshRenderer> _live{this};
};

} // namespace Engine
