// Sequence helpers and random picks: picks follow the engine's generator (so a seeded run
// replays), shuffles are unbiased permutations, and each thread owns its generator.
#include "Engine/Random.h"
#include "Vorl/Array.h"
#include "Vorl/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// [SECTION] Picks through the engine's generator

TEST(UtilityAndArrayRandomPick, FollowsTheEngineGeneratorSoSeededRunsReplay) {
    const std::vector<int> seeds{11, 22, 33, 44, 55, 66, 77};
    const std::list<std::string> names{"a", "b", "c", "d"};
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // The expected index is drawn first, then the same seed is set again before the helper
        // runs. They agree only if the helper's first draw gives that same index, so an extra draw
        // ahead of it, or another range, breaks the match.
        Engine::Random::InitState(seed);
        const int expectedIndex = Engine::Random::Range(0, static_cast<int>(seeds.size()));
        Engine::Random::InitState(seed);
        EXPECT_EQ(Utility::GetRandom(seeds), seeds[static_cast<std::size_t>(expectedIndex)]) << seed;

        Engine::Random::InitState(seed);
        // The upper bound is exclusive: four names give 0 to 3. A std::list cannot be indexed, so
        // the expected element is reached by walking that many steps from the start.
        const int listIndex = Engine::Random::Range(0, static_cast<int>(names.size()));
        Engine::Random::InitState(seed);
        EXPECT_EQ(Vorl::Array::GetRandomElement(names), *std::next(names.begin(), listIndex)) << seed;
    }
}

TEST(UtilityAndArrayRandomPick, EveryElementCanComeUp) {
    Engine::Random::InitState(2024);
    // Each value equals its own index, so a picked value serves directly as the slot of its
    // counter. With 500 picks per helper, a count near 100 is normal, and zero would mean an
    // element out of reach.
    const std::array<int, 5> values{0, 1, 2, 3, 4};
    std::array<int, 5> countsList{}, countsArray{};
    for (int i = 0; i < 500; ++i) {
        ++countsList[static_cast<std::size_t>(Utility::GetRandom(values))];
        ++countsArray[static_cast<std::size_t>(Vorl::Array::GetRandomElement(values))];
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_GT(countsList[i], 0) << i;
        EXPECT_GT(countsArray[i], 0) << i;
    }
}

TEST(UtilityAndArrayRandomPick, EmptyListGivesNothingButEmptySequenceIsAnError) {
    // An empty list yields a default element: zero, a null pointer or an empty string. A caller
    // cannot tell that 0 from a picked 0, so where it matters the size must be checked first.
    EXPECT_EQ(Utility::GetRandom(std::vector<int>{}), 0);
    EXPECT_EQ(Utility::GetRandom(std::vector<int*>{}), nullptr);
    EXPECT_EQ(Utility::GetRandom(std::vector<std::string>{}), "");
    EXPECT_THROW(Vorl::Array::GetRandomElement(std::vector<int>{}), std::out_of_range);
    // The list repeats the check for a sequence without random access; it must throw the same
    // exception as the vector.
    EXPECT_THROW(Vorl::Array::GetRandomElement(std::list<int>{}), std::out_of_range);
}

// [SECTION] Shuffle and the per-thread generator

TEST(UtilityShuffle, GivesEveryOrderOfThreeEquallyOften) {
    // A swap range off by one (k in 0..n-2) would never leave an order unchanged; a draw over
    // the whole list at every step would favour some orders.
    Utility::ThreadSafeRandom().seed(7);
    std::map<std::vector<int>, int> seen;
    constexpr int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        // Each round starts again from the order 0, 1, 2. Shuffling the previous result instead
        // would hide a bias, since repeated shuffles even out.
        std::vector<int> list{0, 1, 2};
        Utility::Shuffle(list);
        ++seen[list];
    }
    // An order that did not come up has no entry in the map, so the loop below would pass over it.
    // The size check covers that case: three elements have 3 * 2 * 1 = 6 orders.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // 6000 rounds over 6 orders average 1000 each, and the fixed seed makes the counts the
        // same on each run with the same library.
        EXPECT_GT(count, 850) << order[0] << order[1] << order[2];
        EXPECT_LT(count, 1150) << order[0] << order[1] << order[2];
    }
}

TEST(UtilityShuffle, KeepsTheElementsAndHandlesShortLists) {
    Utility::ThreadSafeRandom().seed(99);
    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) list[static_cast<std::size_t>(i)] = i;
    std::vector<int> shuffled = list;
    Utility::Shuffle(shuffled);
    // A shuffle may leave a list unchanged, but for 50 elements the odds are 1 in 50 factorial,
    // and the seed above fixes the outcome.
    EXPECT_NE(shuffled, list);
    // Sorting brings back 0 to 49 only if no element was lost or doubled, so equality with the
    // start list proves a permutation.
    std::ranges::sort(shuffled);
    EXPECT_EQ(shuffled, list);

    std::vector<int> none, one{42};
    Utility::Shuffle(none);
    Utility::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(UtilityThreadSafeRandom, OneGeneratorPerThreadWithItsOwnSeed) {
    std::mt19937* mainA = &Utility::ThreadSafeRandom();
    std::mt19937* mainB = &Utility::ThreadSafeRandom();
    EXPECT_EQ(mainA, mainB);

    // Two threads started together still get different seeds (their numbers differ).
    std::mt19937* other[2] = {};
    // Each thread writes its own slot and the main thread reads after both joins, so no lock is
    // needed. The stored generator pointers outlive their threads and may be compared here but not
    // dereferenced.
    std::uint32_t first[2] = {};
    std::thread t0([&] {
        other[0] = &Utility::ThreadSafeRandom();
        first[0] = (*other[0])();
    });
    std::thread t1([&] {
        other[1] = &Utility::ThreadSafeRandom();
        first[1] = (*other[1])();
    });
    t0.join();
    t1.join();
    // The two workers' addresses are not compared with each other: if one thread ends before the
    // other starts, its storage may be used again.
    EXPECT_NE(other[0], mainA);
    EXPECT_NE(other[1], mainA);
    EXPECT_NE(first[0], first[1]);
}

// [SECTION] Other list helpers

TEST(UtilitySwapItems, SwapsChecksAndIgnoresEqualIndices) {
    std::vector<int> list{1, 2, 3};
    Utility::SwapItems(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    Utility::SwapItems(list, 1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    // Index 3 is one past the end of three elements, so the bounds check has to refuse it.
    EXPECT_THROW(Utility::SwapItems(list, 0, 3), std::out_of_range);
}

TEST(ArrayClearAndForEach, FillInPlaceAndVisitInOrder) {
    std::vector<int> values{1, 2, 3};
    // Despite its name, clear keeps the length and overwrites each element with the given value,
    // then returns the same container, not a copy.
    std::vector<int>& same = Vorl::Array::clear(values, 9);
    EXPECT_EQ(&same, &values);
    EXPECT_EQ(values, (std::vector<int>{9, 9, 9}));

    const std::list<std::string> names{"x", "y", "z"};
    std::string visited;
    Vorl::Array::forEach(names, [&](const std::string& n) { visited += n; });
    EXPECT_EQ(visited, "xyz");

    std::vector<std::pair<std::string, int>> indexed;
    // The same forEach also accepts a callback with a second parameter and passes it the position,
    // counted from 0. A list has no indices of its own, so the count comes from the walk.
    Vorl::Array::forEach(names, [&](const std::string& n, int i) { indexed.emplace_back(n, i); });
    EXPECT_EQ(indexed, (std::vector<std::pair<std::string, int>>{{"x", 0}, {"y", 1}, {"z", 2}}));

    // Elements are handed over by reference, so a callback may change them.
    Vorl::Array::forEach(values, [](int& v, int i) { v = i * 10; });
    EXPECT_EQ(values, (std::vector<int>{0, 10, 20}));
}

TEST(UtilityChangeColorBrightness, LightensTowardWhiteDarkensTowardBlack) {
    struct Case {
        Engine::Color in;
        float factor;
        Engine::Color out;
    };
    // A positive factor moves each channel that share of the way to 1: 0.2 with 0.5 gives 0.2 +
    // 0.8 * 0.5 = 0.6. A negative one scales it down: 0.2 with -0.5 gives 0.2 * 0.5 = 0.1. Factor
    // 0 keeps the colour, and alpha becomes 1 in all rows.
    const Case cases[] = {
        {{0.5f, 0.2f, 0.0f, 0.3f}, 0.5f, {0.75f, 0.6f, 0.5f, 1}},
        {{0.5f, 0.2f, 1.0f, 0.3f}, -0.5f, {0.25f, 0.1f, 0.5f, 1}},
        {{0.5f, 0.2f, 1.0f, 0.0f}, 1.0f, {1, 1, 1, 1}},
        {{0.5f, 0.2f, 1.0f, 0.0f}, -1.0f, {0, 0, 0, 1}},
        {{0.4f, 0.6f, 0.8f, 0.5f}, 0.0f, {0.4f, 0.6f, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        const Engine::Color got = Utility::ChangeColorBrightness(c.in, c.factor);
        SCOPED_TRACE(testing::Message() << "factor " << c.factor);
        // Values such as 0.2 and 0.6 have no exact binary form, hence the small tolerance. Alpha
        // is set rather than computed, so it is compared exactly.
        EXPECT_NEAR(got.r, c.out.r, 1e-6f);
        EXPECT_NEAR(got.g, c.out.g, 1e-6f);
        EXPECT_NEAR(got.b, c.out.b, 1e-6f);
        EXPECT_EQ(got.a, 1.0f);
    }
}

} // namespace
