// Non-owning handles to engine objects that read as empty once the target is destroyed.
// Every object or component a piece of game code keeps a hold on is held by a Ref, so that
// "is it set and still alive" is one exact test. A Ref never keeps its target alive.
#pragma once

#include <memory>
#include <type_traits>

namespace Engine {

// Base of everything a Ref can point at: carries the life token that Refs watch.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    const std::shared_ptr<const bool>& LifeToken() const { return _life; }

private:
    std::shared_ptr<const bool> _life = std::make_shared<const bool>(true);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = static_cast<const Trackable*>(target)->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::weak_ptr<const bool> _life;
};

} // namespace Engine
