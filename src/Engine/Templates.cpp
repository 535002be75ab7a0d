/*
 * Keeps template builders in one process-wide table and runs them to make object trees; the
 * by-name Instantiate only looks a builder up and hands it to the other overload, which builds
 * inside a BuildScope.
 */
#include "Engine/Templates.h"

#include <unordered_map>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/World.h"

namespace Engine {
namespace {
// Constructed on the first call, so a Register made during another file's static initialization
// still finds a live map.
std::unordered_map<std::string, TemplateBuilder>& Registry() {
    static std::unordered_map<std::string, TemplateBuilder> templates;
    return templates;
}
} // namespace

// Registering a name again replaces its earlier builder.
void Templates::Register(const std::string& name, TemplateBuilder builder) { Registry()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return Registry().contains(name); }
void Templates::Clear() { Registry().clear(); }

SceneObject* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation) {
    auto found = Registry().find(templateName);
    if (found == Registry().end()) {
        Log::Error("No object template named \"" + templateName + "\".");
        return nullptr;
    }
    return Instantiate(found->second, templateName, position, rotation);
}

SceneObject* Instantiate(const TemplateBuilder& builder, const std::string& name, const Vector3& position,
                         const Quaternion& rotation) {
    // Declared before Create so that root's own hooks are held too; an outermost scope releases
    // them after the builder returns, before the caller receives root.
    BuildScope scope;
    SceneObject* root = SceneObject::Create(name);
    root->Transform().SetPosition(position);
    root->Transform().SetRotation(rotation);
    builder(*root);
    return root;
}

BuildScope::BuildScope() { World::BeginBuild(); }
BuildScope::~BuildScope() { World::EndBuild(); }

} // namespace Engine
