#include "Engine/Transform.h"

#include <algorithm>

#include "Engine/SceneObject.h"

namespace Engine {

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    ++changeCount;
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * rotation : rotation;
    ++changeCount;
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Position() + Rotation() * (LossyScale() * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 scale = LossyScale();
    const Vector3 unrotated = glm::inverse(Rotation()) * (world - Position());
    auto safeDivide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
    return {safeDivide(unrotated.x, scale.x), safeDivide(unrotated.y, scale.y), safeDivide(unrotated.z, scale.z)};
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    ++changeCount;
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1.0f);
        auto safeDivide = [](float value, float by) { return by != 0.0f ? value / by : value; };
        _localScale = {safeDivide(scale.x, parentScale.x), safeDivide(scale.y, parentScale.y),
                       safeDivide(scale.z, parentScale.z)};
    }
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : _children) {
        if (child->Object().Name() == name) return child;
        if (Transform* found = child->Find(name)) return found;
    }
    return nullptr;
}

void Transform::DetachChild(Transform* child) { std::erase(_children, child); }

} // namespace Engine
