// A callable held in place: a move-only stand-in for std::function that keeps callables of up
// to InlineSize bytes (a lambda holding a few Refs and numbers) inside itself, where
// std::function takes anything that is not trivially copyable, a Ref among them, from the
// heap. Larger callables still go to the heap. Used where callbacks are made every frame
// (tweens), so that steady frames allocate nothing.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature>
class InlineFunction;

template <class R, class... Args>
class InlineFunction<R(Args...)> {
public:
    static constexpr std::size_t InlineSize = 48;

    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    // Leaves InlineFunction itself out, so that moving one reaches the move constructor instead of
    // wrapping it in another. The callable is tested as an lvalue because that is how it is called
    // later.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& callable) {
        using Stored = std::decay_t<F>;
        // Anything that converts to bool is asked first, so an empty std::function makes this
        // empty too, instead of a full one that fails when called.
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> ||
                      std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(callable)) return; // an empty std::function or a null pointer
        }
        // A callable that might throw while moving goes to the heap whatever its size, because the
        // moves of this class are noexcept and a heap move only copies a pointer. With 8-byte
        // pointers, a lambda capturing six of them (48 bytes) stays inline and one capturing seven
        // (56) does not.
        if constexpr (sizeof(Stored) <= InlineSize && alignof(Stored) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Stored>) {
            ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
            _ops = &InlineOps<Stored>;
        } else {
            *reinterpret_cast<Stored**>(_storage) = new Stored(std::forward<F>(callable));
            _ops = &HeapOps<Stored>;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this test, a move onto itself would destroy the callable before taking it.
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Must not be called while empty, as _ops is null then; test with operator bool first.
    R operator()(Args... args) const { return _ops->call(_storage, std::forward<Args>(args)...); }

private:
    // One table per stored type and placement. The pointer to it is the only record of what
    // _storage holds, and null means that it holds nothing.
    struct Ops {
        R (*call)(const unsigned char*, Args&&...);
        void (*move)(unsigned char* to, unsigned char* from); // and destroys `from`
        void (*destroy)(unsigned char*);
    };
    template <class Stored>
    static constexpr Ops InlineOps{[](const unsigned char* at, Args&&... args) -> R {
                                       return (*std::launder(reinterpret_cast<Stored*>(
                                           const_cast<unsigned char*>(at))))(std::forward<Args>(args)...);
                                   },
                                   [](unsigned char* to, unsigned char* from) {
                                       Stored* source = std::launder(reinterpret_cast<Stored*>(from));
                                       ::new (static_cast<void*>(to)) Stored(std::move(*source));
                                       source->~Stored();
                                   },
                                   [](unsigned char* at) { std::launder(reinterpret_cast<Stored*>(at))->~Stored(); }};
    // Here _storage holds just the pointer to the callable. The move leaves the old pointer in
    // place, and MoveFrom clears the source's _ops so that only one side deletes it.
    template <class Stored>
    static constexpr Ops HeapOps{[](const unsigned char* at, Args&&... args) -> R {
                                     return (**reinterpret_cast<Stored* const*>(at))(std::forward<Args>(args)...);
                                 },
                                 [](unsigned char* to, unsigned char* from) {
                                     *reinterpret_cast<Stored**>(to) = *reinterpret_cast<Stored**>(from);
                                 },
                                 [](unsigned char* at) { delete *reinterpret_cast<Stored**>(at); }};

    // Expects this object to be empty: whatever it held would be overwritten without being
    // destroyed.
    void MoveFrom(InlineFunction& other) {
        if (!other._ops) return;
        other._ops->move(_storage, other._storage);
        _ops = std::exchange(other._ops, nullptr);
    }
    void Reset() {
        // _ops is cleared before the destroy call, so a callable whose destructor comes back to
        // this object finds it empty and is not destroyed twice.
        if (_ops) std::exchange(_ops, nullptr)->destroy(_storage);
    }

    // Mutable because the const call operator runs the callable as non-const: a mutable lambda
    // keeps its changes between calls.
    alignas(std::max_align_t) mutable unsigned char _storage[InlineSize];
    const Ops* _ops = nullptr;
};

} // namespace Engine
