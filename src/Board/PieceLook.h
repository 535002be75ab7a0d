// How the piece stands out from the paint it lays: its body is the level's paint colour in a
// darker shade (its own material, following the shared piece material every frame, so a new
// paint colour shows at once), on a light disc that lies on the board around it. Purely for the
// eye: it changes no rule and no collider.
#pragma once

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/Material.h"

namespace Engine {
class MeshRenderer;
} // namespace Engine

class PieceLook : public Engine::Component {
public:
    // How much of the paint colour's brightness the body keeps.
    static constexpr float ShadeFactor = 0.55f;

    Engine::MaterialPtr paint;                                          // the shared piece material (the paint colour)
    Engine::MaterialPtr shade = Engine::Material::Create("PieceShade"); // the body's own material
    Engine::Ref<Engine::MeshRenderer> body;

    // The body's colour for a paint colour: the same hue, darker.
    static Engine::Color ShadeOf(const Engine::Color& paint);
    // The contrast ratio of two colours as a reader sees them (relative luminance, 1 to 21).
    static float Contrast(const Engine::Color& a, const Engine::Color& b);

    void OnLateUpdate() override;
};
