// Shared ownership of an object that belongs to the main thread, counted without atomic
// operations. Materials are held this way: every cell tile swaps its shared material when it
// is painted, and an atomic count is a full barrier on the processor that would stall each
// swap behind the memory traffic of the cells painted before it. The object lives until the
// last Counted to it lets go. Objects and their Counted belong to the main thread.
#pragma once

#include <cstddef>
#include <utility>

namespace Engine {

// Base of an object held by Counted: carries its count. A copy of the object starts uncounted.
class CountedObject {
public:
    CountedObject() = default;
    CountedObject(const CountedObject&) {}
    CountedObject& operator=(const CountedObject&) { return *this; }

protected:
    ~CountedObject() = default;

private:
    template <class>
    friend class Counted;
    mutable unsigned _uses = 0;
};

template <class T>
class Counted {
public:
    Counted() = default;
    Counted(std::nullptr_t) {}
    Counted(const Counted& other) : _target(other._target) { Hold(); }
    Counted(Counted&& other) noexcept : _target(std::exchange(other._target, nullptr)) {}
    ~Counted() { Release(); }

    Counted& operator=(const Counted& other) {
        if (other._target) ++other._target->_uses;
        Release();
        _target = other._target;
        return *this;
    }
    Counted& operator=(Counted&& other) noexcept {
        if (this != &other) {
            Release();
            _target = std::exchange(other._target, nullptr);
        }
        return *this;
    }
    Counted& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // A new object, owned by the Counted returned.
    template <class... Args>
    static Counted Make(Args&&... args) {
        Counted made;
        made._target = new T(std::forward<Args>(args)...);
        made.Hold();
        return made;
    }

    T* get() const { return _target; }
    T* operator->() const { return _target; }
    T& operator*() const { return *_target; }
    explicit operator bool() const { return _target != nullptr; }
    void reset() {
        Release();
        _target = nullptr;
    }

    friend bool operator==(const Counted& a, const Counted& b) { return a._target == b._target; }
    friend bool operator==(const Counted& a, std::nullptr_t) { return a._target == nullptr; }

private:
    void Hold() {
        if (_target) ++_target->_uses;
    }
    void Release() {
        if (_target && --_target->_uses == 0) delete _target;
    }

    T* _target = nullptr;
};

} // namespace Engine
