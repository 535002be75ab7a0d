// A sprite: a named picture drawn by sprite renderers and UI images. Sprites are plain values
// naming a picture in Assets/Resources/Sprites (the name) and the texture that holds it (the
// same name unless an atlas is used); backends load pictures by these names. An empty name is
// "no sprite".
#pragma once

#include <string>

namespace Engine {

struct Sprite {
    std::string name;
    std::string texture; // empty: the texture has the sprite's name

    Sprite() = default;
    Sprite(std::string spriteName, std::string textureName = {})
        : name(std::move(spriteName)), texture(std::move(textureName)) {}

    bool IsEmpty() const { return name.empty(); }
    const std::string& TextureName() const { return texture.empty() ? name : texture; }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

} // namespace Engine
