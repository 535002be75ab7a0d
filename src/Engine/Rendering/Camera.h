// A camera: where the world is seen from. It looks along its object's forward axis (+z of its
// rotation; the world is left-handed, so a camera at negative z with no rotation looks toward
// +z at the board), with x to the right and y up on screen. Perspective cameras take a vertical
// field of view in degrees; orthographic ones a half height in world units. The aspect is the
// screen's (Engine::Screen). Screen points are in pixels, origin bottom-left; their z is the
// distance in front of the camera along its forward axis.
// Main() is the first enabled camera, in creation order, whose object is tagged "MainCamera".
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Rendering/LiveList.h"

namespace Engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f}; // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static inline const char* MainCameraTag = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60.0f;     // degrees, vertical; perspective only
    float orthographicSize = 5.0f; // half the view's height in world units; orthographic only
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    static const std::vector<Camera*>& All() { return LiveList<Camera>::All(); }

    float Aspect() const;

    // World point to screen pixels; z is the distance in front of the camera (negative when
    // the point is behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Screen pixels plus a distance in front of the camera (z) to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // The ray from the camera through a screen pixel (from the near plane for perspective).
    Ray ScreenPointToRay(const Vector2& screen) const;

    // Matrices for a backend: left-handed view (camera looks along +z) and a projection to
    // clip space with depth in −1..1.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

private:
    LiveList<Camera> _live{this};
};

} // namespace Engine
