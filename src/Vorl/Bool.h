// Vorl::Bool: yes/no tests used across the toolkit: "is this handle empty", colour equality at
// a chosen precision, and "is a point inside a circle" on the board plane. Stateless; any thread.
// (The user-interface hit test of the pointer belongs here too; it waits for the UI ray cast.)
#pragma once

#include "Engine/Math.h"

#include <concepts>
#include <iterator>
#include <ranges>
#include <type_traits>

namespace Engine {
class EventSystem;
}

namespace Vorl {

struct Bool {
    Bool() = delete;

    // Whether a value is absent.
    // - A handle (raw or smart pointer, Engine::Ref, std::optional, nullptr): true when it is
    //   empty; an Engine::Ref whose target was destroyed counts as empty.
    // - A sequence (std::vector, std::string, std::span, a C array ...): true when it is empty.
    // - A pointer to a sequence: true when the pointer is null or the sequence is empty.
    template <class T>
    static bool nullPtr(const T& value) {
        if constexpr (IsSequencePointer<T>) return value == nullptr || std::ranges::empty(*value);
        else if constexpr (std::ranges::range<T>)
            return std::ranges::empty(value);
        else {
            static_assert(std::is_constructible_v<bool, const T&>,
                          "Vorl::Bool::nullPtr needs a handle that tests as bool, or a sequence");
            return !static_cast<bool>(value);
        }
    }

    // The same test, then a callback: for a handle, callback() is always invoked; for a
    // sequence (or a pointer to one), callback(result) receives the test's result.
    template <class T, class Callback>
    static bool nullPtr(const T& value, Callback&& callback) {
        const bool result = nullPtr(value);
        if constexpr (IsSequencePointer<T> || std::ranges::range<T>) callback(result);
        else
            callback();
        return result;
    }

    // Each of the four channels of both colours multiplied by accuracy and truncated toward
    // zero; true when all four pairs are equal (accuracy 100 compares to two decimals).
    static bool ColorCompare(Engine::Color a, Engine::Color b, float accuracy);

    // Whether `to` lies strictly inside the circle of `radius` about `from` in the x-y plane;
    // z takes no part and a point on the boundary is outside.
    static bool insideCircle(float radius, Engine::Vector3 from, Engine::Vector3 to);

    // Whether an interface ray cast at the current pointer position (first touch, else the
    // mouse) hits at least one element. Without an event system nothing is hit.
    static bool IsPointerOverUIObject(const Engine::EventSystem* eventSystem);

private:
    template <class T>
    static constexpr bool IsSequencePointer = std::is_pointer_v<T>&& std::ranges::range<std::remove_pointer_t<T>>;
};

} // namespace Vorl
