// An interface image: a sprite (or, with none, a plain rectangle) in the graphic's colour. A
// filled image shows only part of itself: fillAmount 0..1 along its fill method, from its fill
// origin (progress bars). The fill amount is clamped to 0..1 on every write.
#pragma once

#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, then
    // clockwise in quarters.
    int fillOrigin = 0;
    bool preserveAspect = false;

    Image() = default;
    explicit Image(Color tint) { color = tint; }
    explicit Image(Sprite picture, Color tint = Color::White()) : sprite(std::move(picture)) { color = tint; }

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
};

} // namespace Engine
