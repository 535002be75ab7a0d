// Non-owning handles to engine objects that read as empty once the target is destroyed.
// Every object or component a piece of game code keeps a hold on is held by a Ref, so that
// "is it set and still alive" is one exact test. A Ref never keeps its target alive.
//
// Each live object holds a slot in one table of generations; its death moves its slot's
// generation on, and a Ref remembers the slot and the generation it saw. Copying a Ref is a
// plain copy and asking it for its target reads one entry of a dense table, so the board's
// thousands of handles (cells, the ground, the rise) cost no counted block each. Objects and
// Refs belong to the main thread.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Engine {

namespace LifeTable {
// generations[slot]: the slot's current generation. Grows, never shrinks, never moves a
// generation once handed out (a slot is only ever reused with a later generation).
inline uint32_t* generations = nullptr;

// A free slot for a new object, with its generation.
uint32_t Take(uint32_t& generation);
// The object in `slot` died: every Ref to it reads as empty from now on.
void Release(uint32_t slot);
} // namespace LifeTable

// Base of everything a Ref can point at: carries the slot that Refs watch.
class Trackable {
public:
    Trackable() : _slot(LifeTable::Take(_generation)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { LifeTable::Release(_slot); }

    uint32_t LifeSlot() const { return _slot; }
    uint32_t LifeGeneration() const { return _generation; }

private:
    uint32_t _generation = 0;
    uint32_t _slot;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (!target) return;
        const Trackable* tracked = static_cast<const Trackable*>(target);
        _slot = tracked->LifeSlot();
        _generation = tracked->LifeGeneration();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return _target && LifeTable::generations[_slot] == _generation ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

} // namespace Engine
