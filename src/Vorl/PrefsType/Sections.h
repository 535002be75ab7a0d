// The section types of Vorl::Prefs, one per value kind; each is a KeyValuePair of its kind with
// nothing added. Sprites and materials are kept by their resource path.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Math.h"
#include "Vorl/PrefsType/KeyValuePair.h"

namespace Vorl::PrefsType {

// A sprite or material, kept by its resource path (e.g. "Sprites/star").
using SpriteReference = std::string;
using MaterialReference = std::string;

class IntPrefs : public KeyValuePair<int32_t> {};
class StringPrefs : public KeyValuePair<std::string> {};
class FloatPrefs : public KeyValuePair<float> {};
class BoolPrefs : public KeyValuePair<bool> {};
class RotationPrefs : public KeyValuePair<Engine::Quaternion> {};
class Float2Prefs : public KeyValuePair<Engine::Vector2> {};
class Float3Prefs : public KeyValuePair<Engine::Vector3> {};
class SpritePrefs : public KeyValuePair<SpriteReference> {};
class ColorPrefs : public KeyValuePair<Engine::Color> {};
class ByteColorPrefs : public KeyValuePair<Engine::Color32> {};
class MaterialPrefs : public KeyValuePair<MaterialReference> {}; // not a section of Vorl::Prefs

} // namespace Vorl::PrefsType
