// Where an object sits: local position, rotation and scale relative to its parent, and the
// world values derived from them. Owned by its SceneObject; the parent/child links are plain
// pointers because the hierarchy is structural (destroying a parent destroys its children).
// World values are cached: a change marks the transform and everything below it stale, and
// the next read recomputes them from the parent's (cached) values, so a read costs one step
// up the chain at most once per change. A clean transform always has a clean parent.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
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
        Changed();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) {
        _localRotation = rotation;
        Changed();
    }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) {
        _localScale = scale;
        Changed();
    }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const {
        if (_stale) Refresh();
        return _worldPosition;
    }
    void SetPosition(const Vector3& position);
    // Moves one coordinate of the world position (0 x, 1 y, 2 z), the others kept as Position()
    // reads them: bit for bit what SetPosition does with that one coordinate changed, without
    // refreshing this transform or dividing by a turn when the parent is not turned (the board's
    // cells, under which the painted tops rise every frame).
    void SetPositionAxis(int axis, float value) {
        if (!MoveSteadily(axis, value)) SetPositionAxisExactly(axis, value);
    }
    Quaternion Rotation() const {
        if (_stale) Refresh();
        return _worldRotation;
    }
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    // World scale as the product of the local scales up the chain (no skew).
    Vector3 LossyScale() const {
        if (_stale) Refresh();
        return _worldScale;
    }
    // Local to world: translation * rotation * scale of the world values (what is drawn).
    const glm::mat4& LocalToWorldMatrix() const;

    // Called when the world values of a transform go stale (it or a parent moved); one
    // listener for the whole engine (the physics index of static colliders), and only for
    // transforms that something listens to (ListenMoves(true) once per listener).
    static inline void (*moveListener)(Transform& moved) = nullptr;
    void ListenMoves(bool listen) {
        listen ? ++_moveListeners : --_moveListeners;
        _steadyAxis = -1; // a listened transform moves the general way
    }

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
    void Changed() {
        ++changeCount;
        if (!_stale) MarkStale(); // a stale transform's children are stale already
    }
    // Marks this transform and everything below it stale. A stale transform's children are
    // stale already (a child is refreshed only after its parent), so the walk stops there.
    void MarkStale();
    void Refresh() const;
    // SetPositionAxis's steady case, inline for the rising tops: the parent is as it was when
    // the other two local coordinates were last found to come back unchanged, and so are they,
    // so the same arithmetic would give them again and only the moved one is worked out. False
    // when it does not apply (nothing is changed then).
    bool MoveSteadily(int axis, float value) {
        const Transform* parent = _parent;
        if (_steadyAxis != axis || !parent || _steadyParentVersion != parent->_version) return false;
        const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
        if (Math::Bits(_localPosition[first]) != _steadyOthers[0] ||
            Math::Bits(_localPosition[second]) != _steadyOthers[1])
            return false;
        const float scale = parent->_worldScale[axis];
        const float unturned = value - parent->_worldPosition[axis];
        if (!KeptByUnturned(scale * _localPosition[axis]) || !KeptByUnturned(unturned)) return false;
        _localPosition[axis] = scale != 0.0f ? unturned / scale : 0.0f;
        ++changeCount;
        if (!_stale) MarkStale();
        return true;
    }
    // Whether turning by a rotation with no axis part leaves this coordinate as it is: it adds a
    // signed zero, which changes only -0, and a non-finite coordinate spoils the others.
    static bool KeptByUnturned(float value) {
        const uint32_t bits = Math::Bits(value);
        return ((bits & 0x7F800000u) != 0x7F800000u) & (bits != 0x80000000u);
    }
    // SetPositionAxis when the steady case does not apply.
    void SetPositionAxisExactly(int axis, float value);
    // SetPositionAxis the general way: Position(), then SetPosition.
    void SetPositionAxisThroughWorld(int axis, float value);
    // The inverse of the world rotation, kept until the transform goes stale again: a child
    // placed in world terms (a painted cell's rising top, every frame) divides by it.
    const Quaternion& InverseRotation() const;

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale{1.0f};
    mutable bool _stale = true;
    mutable bool _matrixStale = true;
    mutable bool _inverseStale = true;
    int _moveListeners = 0;
    // Grows each time this transform goes stale, so that a child can tell its parent has not
    // changed since it last looked.
    unsigned long long _version = 0;
    // SetPositionAxis's steady case: moving coordinate _steadyAxis (-1: none) under the parent
    // at _steadyParentVersion gave back the other two local coordinates as they were (bits).
    int _steadyAxis = -1;
    unsigned long long _steadyParentVersion = 0;
    uint32_t _steadyOthers[2] = {0, 0};
    mutable Vector3 _worldPosition{0.0f};
    mutable Quaternion _worldRotation = Math::Identity();
    mutable Vector3 _worldScale{1.0f};
    mutable glm::mat4 _worldMatrix{1.0f};
    mutable Quaternion _inverseRotation = Math::Identity();
};

} // namespace Engine
