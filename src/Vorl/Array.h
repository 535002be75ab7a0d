// Vorl::Array: helpers over sequences (any std::ranges range: std::vector, std::array, spans,
// lists ...): a random pick, filling, and visiting with or without the index.
// GetRandomElement draws from the engine's random generator and belongs on the main thread;
// the other helpers are free of state.
#pragma once

#include "Engine/Random.h"

#include <algorithm>
#include <concepts>
#include <iterator>
#include <ranges>
#include <stdexcept>

namespace Vorl {

struct Array {
    Array() = delete;

    // A copy of the element at an index drawn uniformly from 0..count-1 by the engine's random
    // generator, reached by walking the sequence (so lists work too). An empty sequence is a
    // programmer's error and throws std::out_of_range.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(const R& sequence) {
        const auto count = std::ranges::distance(sequence);
        if (count <= 0) throw std::out_of_range("Vorl::Array::GetRandomElement: the sequence is empty");
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        return *std::ranges::next(std::ranges::begin(sequence), index);
    }

    // Sets every element to dflt and returns the same sequence, for chaining.
    template <std::ranges::forward_range R, class T>
    static R& clear(R& array, const T& dflt) {
        std::ranges::fill(array, dflt);
        return array;
    }

    // callback(element) for each element in order; a callback that takes two arguments is
    // called as callback(element, index) with the index counting from 0.
    template <std::ranges::input_range R, class Callback>
    static void forEach(R&& sequence, Callback&& callback) {
        int index = 0;
        for (auto&& element : sequence) {
            if constexpr (std::invocable<Callback&, decltype(element), int>) callback(element, index);
            else
                callback(element);
            ++index;
        }
    }
};

} // namespace Vorl
