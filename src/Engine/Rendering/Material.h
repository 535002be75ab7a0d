// A material: a colour, a main texture and named float properties that a backend's shader
// reads. Materials are shared by pointer: every renderer holding the same Material sees a
// recolour at once (the game recolours its board by changing six shared materials). A renderer
// that needs its own copy asks for its material instance (Renderer::GetMaterial).
// Version() grows with every change so a backend can cache what it uploaded.
#pragma once

#include <map>
#include <string>

#include "Engine/Counted.h"
#include "Engine/Math.h"

namespace Engine {

class Material;
using MaterialPtr = Counted<Material>;

class Material final : public CountedObject {
public:
    static MaterialPtr Create(std::string name, Color color = Color::White());
    // A new material with the same colour, texture and properties; named "<name> (Instance)"
    // unless another name is given.
    MaterialPtr Clone(std::string name = {}) const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    Color GetColor() const { return _color; }
    void SetColor(const Color& color);

    // Name of the texture (a sprite's TextureName); empty for none.
    const std::string& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::string texture);

    void SetFloat(const std::string& property, float value);
    // The property's value, or `fallback` when it was never set.
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasFloat(const std::string& property) const { return _floats.contains(property); }
    const std::map<std::string, float>& Floats() const { return _floats; }

    unsigned long long Version() const { return _version; }

    explicit Material(std::string name, Color color) : _name(std::move(name)), _color(color) {}

private:
    std::string _name;
    Color _color;
    std::string _mainTexture;
    std::map<std::string, float> _floats;
    unsigned long long _version = 0;
};

} // namespace Engine
