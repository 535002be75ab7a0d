// A sprite drawn in the world on a quad of its object, facing −z, tinted by a colour, through
// a material (health bars pass their share to their material's shader this way).
#pragma once

#include <vector>

#include "Engine/Math.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/Sprite.h"

namespace Engine {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    static const std::vector<SpriteRenderer*>& All() { return LiveList<SpriteRenderer>::All(); }

private:
    LiveList<SpriteRenderer> _live{this};
};

} // namespace Engine
