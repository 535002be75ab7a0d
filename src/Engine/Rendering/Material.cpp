/*
 * Creates and copies materials and changes their drawn values. Each setter here raises the version
 * even when the value stays the same, so a repeated set also looks like a change to a cache.
 */
#include "Engine/Rendering/Material.h"

namespace Engine {

MaterialPtr Material::Create(std::string name, Color color) { return MaterialPtr::Make(std::move(name), color); }

MaterialPtr Material::Clone(std::string name) const {
    // The copy's fields are filled directly, so its version starts at 0 whatever the source's.
    auto copy = MaterialPtr::Make(name.empty() ? _name + " (Instance)" : std::move(name), _color);
    copy->_mainTexture = _mainTexture;
    copy->_floats = _floats;
    return copy;
}

void Material::SetColor(const Color& color) {
    _color = color;
    ++_version;
}

void Material::SetMainTexture(std::string texture) {
    _mainTexture = std::move(texture);
    ++_version;
}

void Material::SetFloat(const std::string& property, float value) {
    _floats[property] = value;
    ++_version;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto found = _floats.find(property);
    return found == _floats.end() ? fallback : found->second;
}

} // namespace Engine
