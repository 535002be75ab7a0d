/*
 * Maps points between world space and screen pixels and builds the matrices a backend draws with.
 * Both directions use the camera's own axes and the half extent of its view, so WorldToScreenPoint
 * and ScreenToWorldPoint undo each other, except at z = 0 in perspective. ScreenPointToRay is
 * built on the second. Nothing is cached here: each call works from the current transform, fields
 * and screen size.
 */
#include "Engine/Rendering/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/Transform.h"

namespace Engine {
namespace {

// Half the view's extent at one unit of distance (perspective) or in world units (orthographic).
Vector2 HalfExtent(const Camera& camera, float aspect) {
    const float halfHeight =
        camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * 0.5f * Math::Deg2Rad);
    return {halfHeight * aspect, halfHeight};
}

} // namespace

Camera* Camera::Main() {
    // The list also holds disabled cameras and those whose object is being destroyed, so both are
    // passed over here.
    for (Camera* camera : All())
        if (camera->IsActiveAndEnabled() && !camera->Object().IsBeingDestroyed() &&
            camera->Object().CompareTag(MainCameraTag))
            return camera;
    return nullptr;
}

float Camera::Aspect() const { return Screen::Aspect(); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Engine::Transform& transform = Transform();
    const Vector3 offset = world - transform.Position();
    const float x = glm::dot(offset, transform.Right());
    const float y = glm::dot(offset, transform.Up());
    const float z = glm::dot(offset, transform.Forward());
    const Vector2 half = HalfExtent(*this, Aspect());
    const float scale = orthographic ? 1.0f : z;
    Vector2 ndc{0.0f};
    // Orthographic size 5 at aspect 1.6 gives half extents 8 and 5, so a point 4 to the right has
    // ndc.x 0.5 and lands at 75% of the width. In perspective a negative z mirrors x and y, so
    // callers must check its sign; at z = 0 the division is skipped and the point reads as the
    // screen's centre.
    if (scale != 0.0f) ndc = Vector2(x / (half.x * scale), y / (half.y * scale));
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height), z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Engine::Transform& transform = Transform();
    const Vector2 ndc{screen.x / static_cast<float>(Screen::width) * 2.0f - 1.0f,
                      screen.y / static_cast<float>(Screen::height) * 2.0f - 1.0f};
    const Vector2 half = HalfExtent(*this, Aspect());
    const float scale = orthographic ? 1.0f : screen.z;
    return transform.Position() + transform.Right() * (ndc.x * half.x * scale) +
           transform.Up() * (ndc.y * half.y * scale) + transform.Forward() * screen.z;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    if (orthographic) {
        const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        return {origin, Transform().Forward()};
    }
    const Vector3 near = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // Perspective rays spread from the camera's position, so the direction is taken from there to
    // the near-plane point; this needs a near distance other than 0.
    return {near, glm::normalize(near - Transform().Position())};
}

glm::mat4 Camera::ViewMatrix() const {
    const Engine::Transform& transform = Transform();
    // Only position and rotation go in: the object's scale must not stretch the view.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float halfWidth = orthographicSize * Aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Math::Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

} // namespace Engine
