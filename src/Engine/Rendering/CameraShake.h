// Camera shake: shakes the local position of its object (a camera or a camera rig) around
// where it is, and puts it back exactly when the shake ends. Shakes add up; each one grows
// over its fade-in, then dies away over its fade-out. Runs in real time in the late update, so
// a paused game (time scale 0) still ends its shake. Code that places the object meanwhile
// wins: when the position is not the one the shake left, the new position becomes the centre.
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace Engine {

class CameraShake : public Component {
public:
    // How far each axis may move (world units per unit of magnitude).
    Vector3 positionInfluence{0.15f, 0.15f, 0.0f};

    // One shake: `magnitude` scales the offset, `roughness` its speed (about the number of
    // wobbles per second); it fades in over fadeInTime and out over fadeOutTime seconds.
    void ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    // A shake at full strength at once, fading out over `duration` seconds.
    void Shake(float duration, float strength, float roughness = 10.0f);
    // Ends every shake now and puts the object back.
    void StopAll();
    bool IsShaking() const { return !_shakes.empty(); }
    // The offset currently added to the local position.
    Vector3 CurrentOffset() const { return _applied; }

    void OnLateUpdate() override; // advances the shakes and applies the new offset
    void OnDisable() override;

private:
    struct Instance {
        float magnitude, roughness, fadeIn, fadeOut, age = 0.0f, seed = 0.0f;
    };
    void Unapply();

    std::vector<Instance> _shakes;
    Vector3 _applied{0.0f};
    Vector3 _centre{0.0f}; // where the object is when unshaken
    Vector3 _leftAt{0.0f}; // local position after the last offset was applied
    float _seedCounter = 0.0f;
};

} // namespace Engine
