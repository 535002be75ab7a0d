// The installed Android bridge and the handle owner. See AndroidBridge.h.
#include "Engine/Platform/AndroidBridge.h"

namespace Engine {

JavaRef& JavaRef::operator=(JavaRef&& other) noexcept {
    if (this != &other) {
        Reset();
        _bridge = other._bridge;
        _object = other._object;
        other._object = {};
    }
    return *this;
}

void JavaRef::Reset() {
    if (_bridge && _object) _bridge->Release(_object);
    _object = {};
}

namespace AndroidBridge {
namespace {

std::unique_ptr<IAndroidBridge>& Slot() {
    static std::unique_ptr<IAndroidBridge> bridge;
    return bridge;
}

} // namespace

IAndroidBridge* Current() { return Slot().get(); }

void Install(std::unique_ptr<IAndroidBridge> bridge) { Slot() = std::move(bridge); }

} // namespace AndroidBridge
} // namespace Engine
