// Utility: the game's general helpers outside namespace Vorl: one-component vector copies,
// list picks and shuffles, list swaps and colour brightness.
// Threads: GetRandom uses the engine's random generator and belongs on the main thread;
// Shuffle uses ThreadSafeRandom (one generator per thread) and may run on any thread.
#pragma once

#include "Engine/Math.h"
#include "Engine/Random.h"

#include <cstddef>
#include <random>
#include <ranges>
#include <stdexcept>
#include <utility>

struct Utility {
    Utility() = delete;

    // A copy of the vector with one component replaced.
    static Engine::Vector3 SetX(Engine::Vector3 vector, float x);
    static Engine::Vector3 SetY(Engine::Vector3 vector, float y);
    static Engine::Vector3 SetZ(Engine::Vector3 vector, float z);
    static Engine::Vector2 SetX(Engine::Vector2 vector, float x);
    static Engine::Vector2 SetY(Engine::Vector2 vector, float y);

    // A copy of the element at an index drawn uniformly from 0..count-1 by the engine's random
    // generator. For an empty list the result is "nothing": a value-initialised element, that is
    // 0 for numbers, nullptr or an empty Ref for handles, an empty text for strings. Callers for
    // which such a value could also be a real element test the list's emptiness first.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static std::ranges::range_value_t<R> GetRandom(const R& list) {
        const auto count = std::ranges::size(list);
        if (count == 0) return std::ranges::range_value_t<R>{};
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        return std::ranges::begin(list)[index];
    }

    // The calling thread's own generator, created on its first use in that thread and seeded
    // with (milliseconds since the system started * 31 + the thread's number), the thread's
    // number counting threads in the order they first ask, from 1. Do not hand it to another
    // thread.
    static std::mt19937& ThreadSafeRandom();

    // Fisher-Yates from the end: for n from count down to 2, k is drawn uniformly in 0..n-1 by
    // the calling thread's generator and entries k and n-1 are swapped.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static void Shuffle(R& list) {
        std::mt19937& random = ThreadSafeRandom();
        auto first = std::ranges::begin(list);
        for (auto n = static_cast<std::ptrdiff_t>(std::ranges::size(list)); n > 1; --n) {
            const auto k = std::uniform_int_distribution<std::ptrdiff_t>(0, n - 1)(random);
            using std::swap;
            swap(first[k], first[n - 1]);
        }
    }

    // Swaps two entries; nothing when the indices are equal. An index outside the list is a
    // programmer's error and throws std::out_of_range.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static void SwapItems(R& list, std::size_t idxX, std::size_t idxY) {
        const auto count = std::ranges::size(list);
        if (idxX >= count || idxY >= count) throw std::out_of_range("Utility::SwapItems: index outside the list");
        if (idxX == idxY) return;
        auto first = std::ranges::begin(list);
        using std::swap;
        swap(first[static_cast<std::ptrdiff_t>(idxX)], first[static_cast<std::ptrdiff_t>(idxY)]);
    }

    // Lighter (factor > 0, 1 gives white) or darker (factor < 0, -1 gives black) colour: for
    // r, g, b taken on the 0..255 scale, c + (255 - c) * factor when factor >= 0, else
    // c * (1 + factor); then back to 0..1. Alpha becomes 1.
    static Engine::Color ChangeColorBrightness(Engine::Color color, float correctionFactor);
};
