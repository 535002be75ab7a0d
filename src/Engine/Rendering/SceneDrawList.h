// What one frame draws in the world, gathered from the rendering model with no graphics API:
// the main camera's matrices, mesh instances grouped by mesh and material (one group is one
// instanced draw call), trail ribbons as triangle strips, and particle flakes. A backend uploads
// and draws it; tests read it to see what would be drawn. Trails lie flat in the board's
// plane, lifted a little toward the camera. Meshes under a body with interpolation on are
// drawn at its interpolated pose (BodyInterpolation.h). Colours are read from the materials
// at every Gather, so a recolour of a shared material shows in the next frame.
// The list keeps its storage between frames (Gather reuses it); material pointers in it are
// only valid until the next frame step.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Rendering/BodyInterpolation.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Engine {

class Camera;
class Material;

struct DrawInstance {
    glm::mat4 model{1.0f};
    Color color = Color::White();
};

// Instances of one mesh with one material (or, for particle flakes, with none).
struct DrawBatch {
    MeshKind mesh = MeshKind::Box;
    const Material* material = nullptr;
    std::string texture;      // sprites: the picture's texture name; empty for plain colour
    bool transparent = false; // drawn after the opaque batches, blended, without depth writes
    bool lit = true;          // false: flat colour (sprites)
    std::vector<DrawInstance> instances;
};

struct RibbonVertex {
    Vector3 position{0.0f};
    Color color = Color::White();
};

// One trail: `count` vertices from `first` in ribbonVertices, a triangle strip.
struct RibbonRange {
    size_t first = 0;
    size_t count = 0;
};

struct DrawView {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vector3 eye{0.0f};
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
};

class SceneDrawList {
public:
    // Trails are lifted this far toward the camera so they never fight with surfaces in the
    // plane the piece moves in (painted tops end exactly there).
    static constexpr float RibbonLift = 0.02f;

    DrawView view;
    std::vector<RibbonVertex> ribbonVertices;
    std::vector<RibbonRange> ribbons;

    // Reads the main camera (Camera::Main) and every shown renderer.
    void Gather();
    // The same through another camera (nullptr: no view, nothing in the world is gathered).
    void Gather(const Camera* camera);

    // This frame's batches: opaque ones first, then transparent ones, each kind in the order
    // its first renderer was created.
    std::span<const DrawBatch> Batches() const { return {_batches.data(), _used}; }
    size_t InstanceCount() const;
    // The batch of `material` with `mesh`, or nullptr.
    const DrawBatch* FindBatch(const Material* material, MeshKind mesh) const;

private:
    DrawBatch& BatchFor(MeshKind mesh, const Material* material, const std::string& texture, bool transparent,
                        bool lit);
    void AddMeshes();
    void AddSprites();
    void AddParticles();
    void AddTrails();

    std::vector<DrawBatch> _batches;
    std::vector<BodyInterpolation::Shift> _shifts; // bodies drawn between fixed steps this frame
    size_t _used = 0; // batches in use this frame; the rest keep their storage for later frames
};

} // namespace Engine
