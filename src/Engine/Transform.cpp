#include "Engine/Transform.h"

#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/SceneObject.h"

namespace Engine {

void Transform::MarkStale() {
    if (_stale) return;
    _stale = true;
    ++_version;
    _matrixStale = true;
    _inverseStale = true;
    if (_moveListeners > 0 && moveListener) moveListener(*this);
    for (Transform* child : _children) child->MarkStale();
}

// The same arithmetic, in the same order, as walking up the chain on every read did.
void Transform::Refresh() const {
    if (_parent) {
        if (_parent->_stale) _parent->Refresh();
        _worldPosition = _parent->_worldPosition + _parent->_worldRotation * (_parent->_worldScale * _localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _stale = false;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_stale) Refresh();
    if (_matrixStale) {
        _worldMatrix =
            glm::scale(glm::translate(glm::mat4(1.0f), _worldPosition) * glm::mat4_cast(_worldRotation), _worldScale);
        _matrixStale = false;
    }
    return _worldMatrix;
}

const Quaternion& Transform::InverseRotation() const {
    if (_stale) Refresh();
    if (_inverseStale) {
        _inverseRotation = glm::inverse(_worldRotation);
        _inverseStale = false;
    }
    return _inverseRotation;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Changed();
}

namespace {

// A turn with no axis part (w = 1 or -1) turns a vector by adding a signed zero to each
// coordinate, which gives back every finite coordinate except -0 as it was. Its inverse has no
// axis part either.
// Read on the bits: both are asked of every rising top every frame.
using Math::Bits;
bool Unturned(const Quaternion& turn) {
    return ((Bits(turn.x) | Bits(turn.y) | Bits(turn.z)) & 0x7FFFFFFFu) == 0 &&
           (Bits(turn.w) & 0x7FFFFFFFu) == Bits(1.0f);
}
// Transform::KeptByUnturned for every coordinate.
bool AllKeptByUnturned(const Vector3& v) {
    auto kept = [](uint32_t bits) { return ((bits & 0x7F800000u) != 0x7F800000u) & (bits != 0x80000000u); };
    return kept(Bits(v.x)) & kept(Bits(v.y)) & kept(Bits(v.z));
}

} // namespace

void Transform::SetPositionAxisExactly(int axis, float value) {
    if (!_parent) {
        // Position() reads the local position itself.
        _localPosition[axis] = value;
        Changed();
        return;
    }
    const Transform& parent = *_parent;
    if (parent._stale) parent.Refresh();
    // A transform that something listens to goes the general way, so that its listener hears
    // this move as SetPosition would tell it.
    if (_moveListeners != 0) return SetPositionAxisThroughWorld(axis, value);
    auto safeDivide = [](float v, float by) { return by != 0.0f ? v / by : 0.0f; };
    const int first = axis == 0 ? 1 : 0, second = axis == 2 ? 1 : 2;
    if (Unturned(parent._worldRotation)) {
        // The world position as Refresh would work it out (or has), and back into the parent's
        // terms as InverseTransformPoint would: both turns leave these coordinates as they are.
        const Vector3 offset = parent._worldScale * _localPosition;
        const bool offsetKept = AllKeptByUnturned(offset);
        if (!_stale || offsetKept) {
            Vector3 world = _stale ? parent._worldPosition + offset : _worldPosition;
            world[axis] = value;
            const Vector3 unturned = world - parent._worldPosition;
            if (AllKeptByUnturned(unturned)) {
                const Vector3 scale = parent._worldScale;
                const Vector3 local = {safeDivide(unturned.x, scale.x), safeDivide(unturned.y, scale.y),
                                       safeDivide(unturned.z, scale.z)};
                // The other two came back as they were: they will again, while nothing above
                // changes (the offset's check makes the clean and the stale reading agree).
                const bool steady = offsetKept && Bits(local[first]) == Bits(_localPosition[first]) &&
                                    Bits(local[second]) == Bits(_localPosition[second]);
                _steadyAxis = steady ? axis : -1;
                _steadyParentVersion = parent._version;
                _steadyOthers[0] = Bits(local[first]);
                _steadyOthers[1] = Bits(local[second]);
                _localPosition = local;
                Changed();
                return;
            }
        }
    }
    SetPositionAxisThroughWorld(axis, value);
}

void Transform::SetPositionAxisThroughWorld(int axis, float value) {
    Vector3 position = Position();
    position[axis] = value;
    SetPosition(position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    _localRotation = _parent ? _parent->InverseRotation() * rotation : rotation;
    Changed();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Position() + Rotation() * (LossyScale() * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 scale = LossyScale();
    const Vector3 unrotated = InverseRotation() * (world - Position());
    auto safeDivide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
    return {safeDivide(unrotated.x, scale.x), safeDivide(unrotated.y, scale.y), safeDivide(unrotated.z, scale.z)};
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    ++SceneObject::structureChanges;
    _steadyAxis = -1;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    ++changeCount;
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    MarkStale();
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1.0f);
        auto safeDivide = [](float value, float by) { return by != 0.0f ? value / by : value; };
        _localScale = {safeDivide(scale.x, parentScale.x), safeDivide(scale.y, parentScale.y),
                       safeDivide(scale.z, parentScale.z)};
        MarkStale();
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
