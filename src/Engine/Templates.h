// Object templates: named functions that build an object tree (a cell, a wall, the piece).
// Instantiate builds the tree in the active scene with every creation hook held back
// until the whole tree exists, so a component's OnCreate can rely on its siblings.
#pragma once

#include <functional>
#include <string>

#include "Engine/Math.h"

namespace Engine {

class SceneObject;

// Fills in `root` (already created, named after the template) with components and children.
using TemplateBuilder = std::function<void(SceneObject& root)>;

class Templates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool Has(const std::string& name);
    // Forgets every template (for tests).
    static void Clear();
};

// Builds the named template at a position and rotation; nullptr (and an error line) when no
// template has that name.
SceneObject* Instantiate(const std::string& templateName, const Vector3& position = Vector3(0.0f),
                         const Quaternion& rotation = Math::Identity());
SceneObject* Instantiate(const TemplateBuilder& builder, const std::string& name,
                         const Vector3& position = Vector3(0.0f), const Quaternion& rotation = Math::Identity());

// Holds back creation hooks of everything made while it lives; they run, in creation order,
// when the outermost scope ends. Scene builders and templates run inside one.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace Engine
