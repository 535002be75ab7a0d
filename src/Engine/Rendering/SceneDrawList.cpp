/*
 * Turns the live renderers into one frame's draw data. Gather resets the per-frame state, copies
 * the camera, then runs the mesh, sprite, particle and trail passes in turn. The first three find
 * or open a batch through BatchFor and append instances to it, while trails write straight into
 * ribbonVertices and ribbons. Only the first _used entries of _batches belong to the current
 * frame, so lookups and counts must stop there. The eye has to be copied before the trail pass,
 * which lifts its ribbons toward it.
 */
#include "Engine/Rendering/SceneDrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Rendering/BodyInterpolation.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TrailRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Transform.h"

namespace Engine {
namespace {

// Colours at or above this alpha are drawn opaque.
constexpr float OpaqueAlpha = 0.999f;

const glm::mat4& ModelMatrix(const Transform& transform) {
    return transform.LocalToWorldMatrix();
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

void SceneDrawList::Gather() { Gather(Camera::Main()); }

void SceneDrawList::Gather(const Camera* camera) {
    // Only the count is reset: old batches stay allocated, and BatchFor empties each one when it
    // is taken into use again.
    _used = 0;
    ribbonVertices.clear();
    ribbons.clear();
    view = DrawView{};
    if (camera) {
        view.hasCamera = true;
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix();
        view.eye = camera->Transform().Position();
        view.background = camera->backgroundColor;
        AddMeshes();
        AddSprites();
        AddParticles();
        AddTrails();
    }
    // Opaque before transparent, each kind keeping its first-seen order.
    std::stable_partition(_batches.begin(), _batches.begin() + static_cast<std::ptrdiff_t>(_used),
                          [](const DrawBatch& batch) { return !batch.transparent; });
}

// The reference points into _batches, so a later call that grows the vector can leave it dangling.
// Callers either use it at once or make no further call while they hold it.
DrawBatch& SceneDrawList::BatchFor(MeshKind mesh, const Material* material, const std::string& texture,
                                   bool transparent, bool lit) {
    // Searches from the newest batch back. The index is tested before it is decremented, so the
    // unsigned value never wraps inside the body, even when _used is 0.
    for (size_t i = _used; i-- > 0;) {
        DrawBatch& batch = _batches[i];
        if (batch.mesh == mesh && batch.material == material && batch.transparent == transparent &&
            batch.lit == lit && batch.texture == texture)
            return batch;
    }
    if (_used == _batches.size()) _batches.emplace_back();
    DrawBatch& batch = _batches[_used++];
    batch.mesh = mesh;
    batch.material = material;
    batch.texture = texture;
    batch.transparent = transparent;
    batch.lit = lit;
    // A reused slot still holds an earlier frame's instances; clearing drops them but keeps their
    // capacity.
    batch.instances.clear();
    return batch;
}

void SceneDrawList::AddMeshes() {
    // Must run before the loop, since OffsetFor looks each transform up in these shifts.
    BodyInterpolation::Gather(_shifts);
    // Stays valid across iterations because the only BatchFor call in this loop overwrites it.
    DrawBatch* last = nullptr;
    for (MeshRenderer* renderer : MeshRenderer::All()) {
        if (!renderer->IsShown() || renderer->Object().IsBeingDestroyed()) continue;
        const Material* material = renderer->SharedMaterial().get();
        const Color color = material ? material->GetColor() : Color::White();
        // Written as a negation so that a NaN alpha is skipped along with zero and negative ones.
        if (!(color.a > 0.0f)) continue;
        const bool transparent = color.a < OpaqueAlpha;
        // Neighbouring renderers mostly share a batch (a board is built cell by cell).
        if (!last || last->mesh != renderer->mesh || last->material != material || last->transparent != transparent)
            last = &BatchFor(renderer->mesh, material, std::string(), transparent, true);
        const Vector3 shift = BodyInterpolation::OffsetFor(renderer->Transform(), _shifts);
        // Multiplying the shift on the left moves the finished pose in world space, unaffected by
        // the object's own rotation and scale.
        if (shift == Vector3(0.0f)) last->instances.push_back({ModelMatrix(renderer->Transform()), color});
        else last->instances.push_back({glm::translate(glm::mat4(1.0f), shift) * ModelMatrix(renderer->Transform()), color});
    }
}

void SceneDrawList::AddSprites() {
    for (SpriteRenderer* renderer : SpriteRenderer::All()) {
        if (!renderer->IsShown() || renderer->Object().IsBeingDestroyed()) continue;
        const Material* material = renderer->SharedMaterial().get();
        const Color color = Multiply(renderer->color, material ? material->GetColor() : Color::White());
        if (!(color.a > 0.0f)) continue;
        glm::mat4 model = ModelMatrix(renderer->Transform());
        // Scaling on the right mirrors the quad in its own axes, before rotation and position
        // apply. One flip reverses the winding of its triangles; two cancel out.
        model = glm::scale(model, Vector3(renderer->flipX ? -1.0f : 1.0f, renderer->flipY ? -1.0f : 1.0f, 1.0f));
        // Sprites go to the transparent group whatever their alpha. The texture is part of the
        // key, so two pictures sharing a material still get separate batches.
        BatchFor(MeshKind::Quad, material, renderer->sprite.TextureName(), true, false).instances.push_back({model, color});
    }
}

void SceneDrawList::AddParticles() {
    for (ParticleSystem* system : ParticleSystem::All()) {
        if (!system->IsShown() || system->Particles().empty()) continue;
        // One batch with no material serves all systems, because each instance carries its
        // particle's colour. The empty check above keeps a frame without particles from opening
        // it.
        DrawBatch& batch = BatchFor(MeshKind::Box, nullptr, std::string(), true, true);
        const bool confetti = system->kind == BurstKind::Confetti;
        for (size_t i = 0; i < system->Particles().size(); ++i) {
            const ParticleSystem::Particle& particle = system->Particles()[i];
            if (!(particle.color.a > 0.0f)) continue;
            // Each flake tumbles about its own axis; confetti are thin cards, debris chunky.
            const float phase = static_cast<float>(i) * 2.399963f; // golden angle: well spread axes
            // The fixed z part keeps the axis away from zero length, and its direction depends
            // only on the particle's index.
            const Vector3 axis = glm::normalize(Vector3(std::cos(phase), std::sin(phase), 0.7f));
            const float spin = particle.age * (confetti ? 7.0f : 4.0f) + phase;
            glm::mat4 model = glm::translate(glm::mat4(1.0f), particle.position);
            model = glm::rotate(model, spin, axis);
            // Scale applies first, in the flake's own axes, then spin, then position. A confetti
            // size of 0.15 gives a card of 0.15 by 0.09 by 0.012.
            model = glm::scale(model, confetti ? Vector3(particle.size, particle.size * 0.6f, particle.size * 0.08f)
                                                : Vector3(particle.size));
            batch.instances.push_back({model, particle.color});
        }
    }
}

void SceneDrawList::AddTrails() {
    std::vector<Vector3> path;
    for (TrailRenderer* trail : TrailRenderer::All()) {
        if (!trail->IsShown() || trail->Points().empty()) continue;
        // Head first: the object itself, then the recorded points from the newest back.
        path.clear();
        const Vector3 head = trail->Transform().Position();
        path.push_back(head);
        for (size_t i = trail->Points().size(); i-- > 0;) {
            const Vector3& point = trail->Points()[i].position;
            // Measured against the last point kept, so a run of nearly coincident points collapses
            // into one and no segment has zero length.
            if (glm::distance(point, path.back()) > 1e-4f) path.push_back(point);
        }
        if (path.size() < 2) continue;
        float total = 0.0f;
        for (size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i], path[i - 1]);
        if (!(total > 0.0f)) continue;

        const Material* material = trail->SharedMaterial().get();
        const Color tint = material ? material->GetColor() : Color::White();
        // Taken before any vertex is added, so `first` is where this trail begins. The loop below
        // adds exactly two vertices per point: 3 points make 6.
        const RibbonRange range{ribbonVertices.size(), path.size() * 2};
        float along = 0.0f;
        for (size_t i = 0; i < path.size(); ++i) {
            if (i > 0) along += glm::distance(path[i], path[i - 1]);
            // Share of the length, not of the point count: points at distances 0, 1 and 4 get 0,
            // 0.25 and 1, so widths from 1 to 0 become 1, 0.75 and 0.
            const float t = along / total;
            // Direction between the two neighbours; at either end the missing neighbour is
            // replaced by the point itself.
            const Vector3 tangent = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
            // Flat in the board's plane (across the travel, no depth), so neither edge sinks
            // behind the painted tops a trail runs over; a trail along z faces the camera.
            const Vector3 toEye = view.eye - path[i];
            Vector3 side = glm::cross(tangent, Vector3(0.0f, 0.0f, -1.0f));
            if (glm::length(side) < 1e-6f) side = glm::cross(tangent, toEye);
            // Reached when the path doubles back so that both neighbours coincide, or when travel
            // and eye both lie along z. Any fixed direction avoids normalising a zero vector.
            if (glm::length(side) < 1e-6f) side = Vector3(1.0f, 0.0f, 0.0f);
            side = glm::normalize(side);
            const float width = trail->startWidth + (trail->endWidth - trail->startWidth) * t;
            const Color color = Multiply(Lerp(trail->startColor, trail->endColor, t), tint);
            // With the eye exactly on the point there is no direction to lift in, and normalising
            // would give NaN.
            const float lift = glm::length(toEye) > 0.0f ? RibbonLift : 0.0f;
            const Vector3 centre = path[i] + (lift > 0.0f ? glm::normalize(toEye) * lift : Vector3(0.0f));
            // The two edges must keep this order at every point, or the strip would cross over
            // itself.
            ribbonVertices.push_back({centre + side * (width * 0.5f), color});
            ribbonVertices.push_back({centre - side * (width * 0.5f), color});
        }
        ribbons.push_back(range);
    }
}

size_t SceneDrawList::InstanceCount() const {
    size_t count = 0;
    for (size_t i = 0; i < _used; ++i) count += _batches[i].instances.size();
    return count;
}

// Texture, transparency and lighting are not compared, so the first of several matching batches
// wins. The pointer is only good until the next Gather.
const DrawBatch* SceneDrawList::FindBatch(const Material* material, MeshKind mesh) const {
    for (size_t i = 0; i < _used; ++i)
        if (_batches[i].material == material && _batches[i].mesh == mesh) return &_batches[i];
    return nullptr;
}

} // namespace Engine
