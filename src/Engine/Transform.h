// Where an object sits: local position, rotation and scale relative to its parent, and the
// world values derived from them. Owned by its SceneObject; the parent/child links are plain
// pointers because the hierarchy is structural (destroying a parent destroys its children).
#pragma once

#include <string>
#include <vector>

#include "Engine/Math.h"

namespace Engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    // Grows whenever any transform anywhere is changed or re-parented; caches of world
    // positions (the physics grid) compare it to know when they are stale.
    static inline unsigned long long changeCount = 0;

    SceneObject& Object() const { return _owner; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) {
        _localPosition = position;
        ++changeCount;
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) {
        _localRotation = rotation;
        ++changeCount;
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) {
        _localScale = scale;
        ++changeCount;
    }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    // World scale as the product of the local scales up the chain (no skew).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }

    Transform* Parent() const { return _parent; }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they are.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(index); }
    // The first descendant (depth first) whose object has this name.
    Transform* Find(const std::string& name) const;

private:
    friend class SceneObject;
    friend struct WorldInternal;
    void DetachChild(Transform* child);

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale{1.0f};
};

} // namespace Engine
