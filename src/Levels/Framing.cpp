/*
 * Finds a camera position that keeps a whole board inside the safe area on three tall screen
 * shapes, and says in words why a given camera fails. The board's corners are projected to screen
 * fractions, which are checked against the safe limits; the first breach becomes a message, and an
 * empty string means a fit. The camera search runs this same check, so the camera it returns has
 * passed it.
 */
#include "Levels/Framing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Board/CameraFraming.h"

namespace Levels {
namespace {

// Units of board kept clear below the cells and above the top wall on screen (the safe area's
// sides are border enough).
constexpr float Margin = 0.2f;

std::string Percent(float fraction) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(fraction * 100.0f));
    return buffer;
}

// Halves go away from zero, as in std::round: 6.26 with a step of 0.5 is 12.52 steps, rounded to
// 13, giving 6.5.
float RoundTo(float value, float step) { return std::round(value / step) * step; }

} // namespace

// Eight corners stand for the whole box: while it lies in front of the camera, its picture stays
// within their extent. A 14 x 20 board spans x -0.5 to 13.5 and y -0.7 to 20.7.
std::vector<Engine::Vector3> BoardCorners(int width, int height) {
    // Cells span -0.5 .. W - 0.5 and -0.5 .. H - 0.5; the top wall takes row H. In depth, from
    // the board plane to the near face of the walls (they are 3 units deep around z = 0).
    const float left = -0.5f, right = static_cast<float>(width) - 0.5f;
    const float bottom = -0.5f - Margin, top = static_cast<float>(height) + 0.5f + Margin;
    std::vector<Engine::Vector3> corners;
    for (float x : {left, right})
        for (float y : {bottom, top})
            for (float z : {0.0f, -1.5f}) corners.emplace_back(x, y, z);
    return corners;
}

// The extent is in screen fractions, 0 at the left or bottom edge and 1 at the right or top. The
// field of view is vertical, in degrees, so the aspect scales only x.
ScreenExtent Project(const std::vector<Engine::Vector3>& corners, const Engine::Vector3& position, float fieldOfView,
                     float tilt, float aspect) {
    const Engine::Quaternion rotation = Engine::Math::Euler(tilt, 0.0f, 0.0f);
    const Engine::Vector3 right = rotation * Engine::Vector3(1, 0, 0);
    const Engine::Vector3 up = rotation * Engine::Vector3(0, 1, 0);
    const Engine::Vector3 forward = rotation * Engine::Vector3(0, 0, 1);
    const float halfHeight = std::tan(fieldOfView * 0.5f * Engine::Math::Deg2Rad);
    ScreenExtent extent;
    // Inverted limits let the first corner in front set all four sides; with none in front they
    // stay inverted, so `behind` must be read first.
    extent.left = extent.bottom = std::numeric_limits<float>::max();
    extent.right = extent.top = std::numeric_limits<float>::lowest();
    for (const Engine::Vector3& corner : corners) {
        const Engine::Vector3 offset = corner - position;
        const float depth = glm::dot(offset, forward);
        // Dividing by a zero or negative depth would give no usable point or a mirrored one.
        if (depth <= 0.0f) {
            extent.behind = true;
            continue;
        }
        const float x = glm::dot(offset, right) / (halfHeight * aspect * depth);
        const float y = glm::dot(offset, up) / (halfHeight * depth);
        extent.left = std::min(extent.left, (x + 1.0f) * 0.5f);
        extent.right = std::max(extent.right, (x + 1.0f) * 0.5f);
        extent.bottom = std::min(extent.bottom, (y + 1.0f) * 0.5f);
        extent.top = std::max(extent.top, (y + 1.0f) * 0.5f);
    }
    return extent;
}

std::string SafeAreaProblem(const ScreenExtent& extent) {
    using namespace CameraFraming;
    // Lets a board that just touches a limit pass despite float rounding: 0.01% of the screen.
    constexpr float slack = 1e-4f;
    if (extent.behind) return "part of the board is behind the camera";
    if (extent.left < SafeLeft - slack)
        return "the board reaches " + Percent(extent.left) + " from the left edge (safe from " + Percent(SafeLeft) +
               ")";
    if (extent.right > SafeRight + slack)
        return "the board reaches " + Percent(extent.right) + " of the width (safe up to " + Percent(SafeRight) + ")";
    if (extent.bottom < SafeBottom - slack)
        return "the board reaches down to " + Percent(extent.bottom) + " of the height (the interface below needs " +
               Percent(SafeBottom) + ")";
    if (extent.top > SafeTop + slack)
        return "the board reaches up to " + Percent(extent.top) + " of the height (the interface above starts at " +
               Percent(SafeTop) + ")";
    return {};
}

// Zero at an aspect of 0.6 or wider; at 0.5625 it is (0.6 - 0.5625) * 5 = 0.1875 units.
float NarrowScreenPull(float aspect) { return std::clamp(960.0f / 1600.0f - aspect, 0.0f, 1.0f) * 5.0f; }

std::string FramingProblem(const CameraModel& camera, int width, int height, float tilt) {
    const std::vector<Engine::Vector3> corners = BoardCorners(width, height);
    struct Screen {
        const char* name;
        float aspect;
    };
    for (const Screen& screen :
         {Screen{"9:16", CameraFraming::Aspect9x16}, Screen{"9:19.5", CameraFraming::Aspect9x19_5},
          Screen{"9:21", CameraFraming::Aspect9x21}}) {
        // Added to z, the pull brings a camera that looks along +z closer and enlarges the board,
        // so the camera must fit both with and without it.
        for (float pull : {NarrowScreenPull(screen.aspect), 0.0f}) {
            const Engine::Vector3 eye = camera.Position + Engine::Vector3(0.0f, 0.0f, pull);
            const ScreenExtent extent = Project(corners, eye, camera.Size, tilt, screen.aspect);
            if (std::string problem = SafeAreaProblem(extent); !problem.empty())
                return std::string("on a ") + screen.name + " screen" +
                       (pull > 0.0f ? "" : " without the narrow-screen pull") + ", " + problem;
        }
    }
    return {};
}

CameraModel FrameBoard(int width, int height) {
    using namespace CameraFraming;
    const std::vector<Engine::Vector3> corners = BoardCorners(width, height);
    const Engine::Vector3 forward = Engine::Math::Euler(Tilt, 0.0f, 0.0f) * Engine::Vector3(0, 0, 1);
    const float centreX = static_cast<float>(width - 1) * 0.5f;
    const float middle = (SafeBottom + SafeTop) * 0.5f;

    // At a distance along the view, the height that puts the board's middle in the middle of
    // the safe band. Vertical fractions do not depend on the aspect, so one screen serves.
    auto centred = [&](float distance) {
        // Each pass halves the bracket, keeping the half where the board's middle crosses the
        // band's.
        float low = -10.0f * static_cast<float>(height) - 100.0f, high = 10.0f * static_cast<float>(height) + 100.0f;
        for (int i = 0; i < 60; ++i) {
            const float aim = (low + high) * 0.5f;
            const Engine::Vector3 eye = Engine::Vector3(centreX, aim, 0.0f) - forward * distance;
            const ScreenExtent extent = Project(corners, eye, FieldOfView, Tilt, Aspect9x16);
            // Aiming higher moves the board down on screen.
            ((extent.bottom + extent.top) * 0.5f > middle ? low : high) = aim;
        }
        return Engine::Vector3(centreX, (low + high) * 0.5f, 0.0f) - forward * distance;
    };
    auto fits = [&](const Engine::Vector3& eye) {
        return FramingProblem(CameraModel(eye, FieldOfView), width, height, Tilt).empty();
    };
    // Bisects for the nearest fit, relying on the board shrinking with distance: `far` moves only
    // to distances that passed, `near` only to ones that failed.
    float near = 1.0f, far = 2000.0f;
    for (int i = 0; i < 50; ++i) {
        const float distance = (near + far) * 0.5f;
        (fits(centred(distance)) ? far : near) = distance;
    }
    // The file keeps a few decimals; step back until the rounded record still fits.
    for (float distance = far;; distance *= 1.002f) {
        const Engine::Vector3 eye = centred(distance);
        // Rounding leaves x alone, since (width - 1) / 2 is already a multiple of 0.5, but y and z
        // can shift enough to break a tight fit. So the rounded camera is tested, and each retry
        // stands 0.2% farther away.
        const CameraModel camera({RoundTo(eye.x, 0.5f), RoundTo(eye.y, 0.001f), RoundTo(eye.z, 0.001f)}, FieldOfView);
        if (fits(camera.Position)) return camera;
    }
}

} // namespace Levels
