// Number, vector and test helpers of the toolkit: the rounding rules that snap positions to
// cells, the step snapping of roundTo/floor, and the handle and colour tests.
#include "Engine/Ref.h"
#include "Vorl/Bool.h"
#include "Vorl/Float.h"
#include "Vorl/Int.h"
#include "Vorl/Vec2.h"
#include "Vorl/Vec3.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// NaN is unequal to itself, so EXPECT_EQ cannot check for it as a result; the tests use isnan or
// expect an ordinary value in its place.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// [SECTION] Rounding with halves to even

TEST(IntRound, HalvesGoToTheEvenNeighbourAndOthersToTheNearest) {
    struct Case {
        float value;
        int expected;
    };
    // 2.5 and 3.5 go to 2 and 4, so neither "half up" nor "half down" passes. Converting a float
    // outside the int range, or NaN, is undefined in C++; the expected results are the nearest end
    // of the range and 0.
    const Case cases[] = {
        {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-1.5f, -2}, {0.5f, 0},        {-0.5f, 0},        {1.5f, 2},
        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7.0f, 7},   {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {NaN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Vorl::Int::round(c.value), c.expected) << "value " << c.value;
}

TEST(IntRound, DoesNotFollowTheFloatingPointRoundingMode) {
    // Another library may leave the rounding mode changed; cell snapping must not move.
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    // A rounding function that obeys the current mode, such as std::nearbyint, would give 3 here.
    const int up = Vorl::Int::round(2.5f);
    const auto snapped = Vorl::Vec3::round({2.5f, -1.5f, 0.4f});
    std::fesetround(FE_DOWNWARD);
    // Downward mode needs a tie whose even neighbour lies above: a mode-dependent result would be
    // 3, the right one is 4.
    const int down = Vorl::Int::round(3.5f);
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 4);
    EXPECT_EQ(snapped, Engine::Vector3(2, -2, 0));
}

TEST(FloatAndIntPowAndLog, RoundedFormsUseHalvesToEven) {
    // Two float arguments select the form that returns a rounded int. The exponent 1 leaves the
    // base unchanged, so these two lines test the tie rule alone.
    EXPECT_EQ(Vorl::Float::pow(2.5f, 1.0f), 2);
    EXPECT_EQ(Vorl::Float::pow(3.5f, 1.0f), 4);
    EXPECT_EQ(Vorl::Float::pow(2.0f, 0.5f), 1); // 1.414...
    // The true result 1e12 does not fit an int and stops at the end of the range.
    EXPECT_EQ(Vorl::Float::pow(1e6f, 2.0f), INT_MAX);
    // An int exponent selects the form that keeps the fraction; rounded, 2 to the power -2 would
    // be 0 instead of 0.25.
    EXPECT_FLOAT_EQ(Vorl::Float::pow(2.0f, 10), 1024.0f);
    EXPECT_FLOAT_EQ(Vorl::Float::pow(2.0f, -2), 0.25f);

    // This form returns a float but already rounded to a whole number.
    EXPECT_FLOAT_EQ(Vorl::Float::log2(3.0f), 2.0f); // 1.58
    EXPECT_FLOAT_EQ(Vorl::Float::log2(6.0f), 3.0f); // 2.58
    EXPECT_NEAR(Vorl::Float::log(1000.0f, 10), 3.0f, 1e-5f);
    // log(1000) / log(10) is a hair under 3 in binary: the rounded form must still give 3.
    EXPECT_EQ(Vorl::Int::log(1000.0f, 10), 3);
    // Negative exponents must survive the rounding: 1/8 is 2 to the power -3.
    EXPECT_EQ(Vorl::Int::log(1.0f / 8.0f, 2), -3);
    EXPECT_EQ(Vorl::Int::log2(1024.0f), 10);
    // The logarithm of 0 is minus infinity, which the int form turns into the lowest int.
    EXPECT_EQ(Vorl::Int::log2(0.0f), INT_MIN);
}

// [SECTION] Step snapping: roundTo, floor, floorTo

TEST(FloatSteps, RoundToFloorAndFloorToAgreeWithTheirIntegerForms) {
    struct Case {
        int value, step, roundTo, floor;
    };
    // The floor column is the value minus its C++ remainder, so it goes toward zero: -7 by 5 gives
    // -5, not -10. The roundTo column adds one step to that unless the remainder is 0: 7 by 5 is 7
    // - 2 + 5 = 10, -7 by 5 is -7 + 2 + 5 = 0, and 10 by 5 stays 10. A negative step therefore
    // moves down: 7 by -5 is 7 - 2 - 5 = 0.
    const Case cases[] = {
        {7, 5, 10, 5},  {10, 5, 10, 10},    {0, 5, 0, 0},  {12, 5, 15, 10},
        {-7, 5, 0, -5}, {-10, 5, -10, -10}, {7, -5, 0, 5}, {13, 1, 13, 13},
    };
    for (const Case& c : cases) {
        // These small integers are exact as floats, so one table can serve both the float and the
        // int forms.
        const auto v = static_cast<float>(c.value);
        const auto s = static_cast<float>(c.step);
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
        EXPECT_FLOAT_EQ(Vorl::Float::roundTo(v, s), static_cast<float>(c.roundTo));
        EXPECT_EQ(Vorl::Float::roundTo(c.value, c.step), c.roundTo);
        EXPECT_FLOAT_EQ(Vorl::Float::floor(v, s), static_cast<float>(c.floor));
        EXPECT_EQ(Vorl::Int::floor(c.value, c.step), c.floor);
        EXPECT_FLOAT_EQ(Vorl::Float::floorTo(v, s), static_cast<float>(c.floor));
    }
}

TEST(FloatSteps, ZeroStepAndIntegerEdges) {
    // A zero step means no snapping for roundTo and floorTo: the value comes back unchanged.
    EXPECT_FLOAT_EQ(Vorl::Float::roundTo(7.5f, 0.0f), 7.5f);
    EXPECT_FLOAT_EQ(Vorl::Float::floorTo(7.5f, 0.0f), 7.5f);
    // The int form needs the zero case handled before any remainder is taken, since 7 % 0 is
    // undefined.
    EXPECT_EQ(Vorl::Float::roundTo(7, 0), 7);
    // Steps need not be whole: 1.25 leaves a remainder of 0.25 at step 0.5, so floor gives 1.0 and
    // roundTo 1.5.
    EXPECT_FLOAT_EQ(Vorl::Float::roundTo(1.25f, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(Vorl::Float::floor(1.25f, 0.5f), 1.0f);
    // This is where floor and floorTo part: floor by a zero step gives NaN, floorTo returns the
    // value.
    EXPECT_TRUE(std::isnan(Vorl::Float::floor(7.0f, 0.0f)));
    // An int has no NaN to return, so the integer floor reports the zero step by throwing.
    EXPECT_THROW(Vorl::Int::floor(7, 0), std::invalid_argument);
    // INT_MIN % -1 overflows in C++; every int is a multiple of -1.
    EXPECT_EQ(Vorl::Float::roundTo(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Vorl::Int::floor(INT_MIN, -1), INT_MIN);
    // The next multiple beyond the range stops at its end instead of wrapping around.
    EXPECT_EQ(Vorl::Float::roundTo(INT_MAX, 2), INT_MAX);
    // INT_MAX - 5 leaves a remainder of 642, and 2147483000 + 1000 is past INT_MAX, 2147483647.
    EXPECT_EQ(Vorl::Float::roundTo(INT_MAX - 5, 1000), INT_MAX);
    // The same limit at the lower end, reached with a negative step.
    EXPECT_EQ(Vorl::Float::roundTo(INT_MIN + 2, -1000), INT_MIN);
}

// [SECTION] Other number helpers

TEST(FloatNumbers, DistanceClampAbsAndLimits) {
    // Swapping the arguments must not change the distance or its sign.
    EXPECT_FLOAT_EQ(Vorl::Float::distance(3.0f, -1.0f), 4.0f);
    EXPECT_FLOAT_EQ(Vorl::Float::distance(-1.0f, 3.0f), 4.0f);
    // The square is taken in double precision: in single precision it would overflow to
    // infinity for large distances and underflow to 0 for tiny ones.
    EXPECT_FLOAT_EQ(Vorl::Float::distance(-1e20f, 1e20f), 2e20f);
    // 3e38 is close to the largest float, so the result still fits although its square is far
    // outside float range.
    EXPECT_FLOAT_EQ(Vorl::Float::distance(0.0f, 3e38f), 3e38f);
    EXPECT_FLOAT_EQ(Vorl::Float::distance(1e-30f, 3e-30f), 2e-30f);

    struct Case {
        float value, min, max, expected;
    };
    // Below, above and inside the range, then a range of a single point.
    const Case clamps[] = {{-1, 0, 1, 0}, {2, 0, 1, 1}, {0.5f, 0, 1, 0.5f}, {0, 0, 0, 0}};
    for (const Case& c : clamps) {
        EXPECT_FLOAT_EQ(Vorl::Float::clamp(c.value, c.min, c.max), c.expected);
        // The double form of Int::clamp must agree with the float one on the same rows.
        EXPECT_DOUBLE_EQ(Vorl::Int::clamp(double{c.value}, double{c.min}, double{c.max}), c.expected);
    }
    EXPECT_EQ(Vorl::Int::clamp(-5, 0, 10), 0);
    EXPECT_EQ(Vorl::Int::clamp(15, 0, 10), 10);

    EXPECT_FLOAT_EQ(Vorl::Float::abs(-2.5f), 2.5f);
    // -0.0f equals 0, so a comparison of values would miss a sign left behind; signbit sees it.
    EXPECT_FALSE(std::signbit(Vorl::Float::abs(-0.0f)));
    EXPECT_EQ(Vorl::Int::abs(-7), 7);
    // The magnitude of INT_MIN is one more than INT_MAX, so there is no int to return.
    EXPECT_THROW(Vorl::Int::abs(INT_MIN), std::overflow_error);
    // With a single argument floor goes down, not toward zero as the step form does: -0.5 gives
    // -1.
    EXPECT_EQ(Vorl::Int::floor(-0.5f), -1);
    EXPECT_EQ(Vorl::Int::floor(2.9f), 2);
    EXPECT_EQ(Vorl::Int::toInt(std::uint8_t{255}), 255);

    // Values beyond float range end at the largest finite float and do not become infinity.
    EXPECT_EQ(Vorl::Float::toFloat(1e39), std::numeric_limits<float>::max());
    EXPECT_EQ(Vorl::Float::toFloat(-1e39), -std::numeric_limits<float>::max());
    EXPECT_EQ(Vorl::Float::toFloat(0.1), 0.1f);
}

TEST(FloatLerp, LimitsTAndIgnoresTheOwner) {
    const int owner = 0;
    // The result is a + (b - a) * t, here 10 + 10 * 0.25 = 12.5. The next two lines show t held to
    // 0..1, so the result cannot leave the two ends.
    EXPECT_DOUBLE_EQ(Vorl::Float::Lerp(owner, 10.0, 20.0, 0.25), 12.5);
    EXPECT_DOUBLE_EQ(Vorl::Float::Lerp(owner, 10.0, 20.0, -1.0), 10.0);
    EXPECT_DOUBLE_EQ(Vorl::Float::Lerp(owner, 10.0, 20.0, 2.0), 20.0);
}

TEST(FloatGetDigits, OneValuePerDecimalDigitHighestFirst) {
    using Digits = std::vector<int>;
    // The decimal point and the sign leave no entry of their own: 12.5 gives 1, 2, 5.
    EXPECT_EQ(Vorl::Float::GetDigits(12.5f), (Digits{1, 2, 5}));
    EXPECT_EQ(Vorl::Float::GetDigits(-0.1f), (Digits{0, 1})); // shortest text "-0.1"
    // Zero still has one digit; an empty list is what NaN gives.
    EXPECT_EQ(Vorl::Float::GetDigits(0.0f), (Digits{0}));
    EXPECT_EQ(Vorl::Float::GetDigits(1e6f), (Digits{1, 0, 0, 0, 0, 0, 0})); // no exponent form
    EXPECT_EQ(Vorl::Float::GetDigits(907), (Digits{9, 0, 7}));
    EXPECT_EQ(Vorl::Float::GetDigits(-40LL), (Digits{4, 0}));
    // Integers keep every digit; through a float 123456789 would come out as ...792.
    EXPECT_EQ(Vorl::Float::GetDigits(123456789), (Digits{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The largest 64-bit unsigned value has 20 digits and does not fit a signed 64-bit integer.
    EXPECT_EQ(Vorl::Float::GetDigits(18446744073709551615ULL).size(), 20u);
    EXPECT_TRUE(Vorl::Float::GetDigits(NaN).empty());
}

// [SECTION] Vectors

TEST(VecEdits, FlagsChooseTheComponents) {
    // Each component is a tie, and between them they cover a tie going down, one going up and one
    // at zero.
    const Engine::Vector3 v(2.5f, 3.5f, -0.5f);
    EXPECT_EQ(Vorl::Vec3::round(v), Engine::Vector3(2, 4, 0));
    // The flags stand for x, y and z in that order; a component whose flag is false is copied
    // unrounded.
    EXPECT_EQ(Vorl::Vec3::round(v, true, false, false), Engine::Vector3(2, 3.5f, -0.5f));
    EXPECT_EQ(Vorl::Vec3::round(v, false, true, true), Engine::Vector3(2.5f, 4, 0));
    // floor goes down on negative components, so -0.5 becomes -1 where round gives 0.
    EXPECT_EQ(Vorl::Vec3::floor(v), Engine::Vector3(2, 3, -1));
    EXPECT_EQ(Vorl::Vec3::floor(v, false, false, true), Engine::Vector3(2.5f, 3.5f, -1));
    EXPECT_EQ(Vorl::Vec3::abs({-1, -2, 3}, false, true, true), Engine::Vector3(-1, 2, 3));

    const Engine::Vector2 w(-2.5f, 1.5f);
    EXPECT_EQ(Vorl::Vec2::round(w), Engine::Vector2(-2, 2));
    EXPECT_EQ(Vorl::Vec2::floor(w, false, true), Engine::Vector2(-2.5f, 1));
    EXPECT_EQ(Vorl::Vec2::abs(w, true, false), Engine::Vector2(2.5f, 1.5f));
    EXPECT_EQ(Vorl::Vec2::neg({3, -2}), Engine::Vector2(-3, -2));
    // The y flag alone is set, so x keeps its sign.
    EXPECT_EQ(Vorl::Vec2::neg({3, 2}, false, true), Engine::Vector2(3, -2));
}

TEST(VecEdits, SetKeepsComponentsGivenAsNaN) {
    const Engine::Vector3 v(1, 2, 3);
    // NaN marks "leave this component", which keeps 0 free as a real value to set, as the all-zero
    // call below needs.
    EXPECT_EQ(Vorl::Vec3::set(v, NaN, 5, NaN), Engine::Vector3(1, 5, 3));
    // Components left out of the call behave like NaN and are kept.
    EXPECT_EQ(Vorl::Vec3::set(v, 7), Engine::Vector3(7, 2, 3));
    EXPECT_EQ(Vorl::Vec3::set(v, 0, 0, 0), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(Vorl::Vec2::set({1, 2}, NaN, -4), Engine::Vector2(1, -4));
}

TEST(VecEdits, ClampPerComponentAndLerpLimitsT) {
    // Each component has its own limits: -5 rises to 0, 5 drops to 1 and 0.5 is left alone.
    EXPECT_EQ(Vorl::Vec3::clamp({-5, 5, 0.5f}, {0, 0, 0}, {1, 1, 1}), Engine::Vector3(0, 1, 0.5f));
    const Engine::Vector3 a(0, 10, -4), b(10, 20, 4);
    EXPECT_EQ(Vorl::Vec3::lerp(a, b, 0.5f), Engine::Vector3(5, 15, 0));
    // Outside 0..1 the ends come back exactly, which the plain equality check requires.
    EXPECT_EQ(Vorl::Vec3::lerp(a, b, -3.0f), a);
    EXPECT_EQ(Vorl::Vec3::lerp(a, b, 3.0f), b);
    EXPECT_EQ(Vorl::Vec2::lerp({0, 0}, {4, 8}, 2.0f), Engine::Vector2(4, 8));
}

// [SECTION] Tests: handles, colours, circles

struct Target : Engine::Trackable {};

// The unique_ptrs own the targets and the Refs just follow them. stale has to be made while its
// target lives and the target destroyed before the checks, so that stale is a handle that was set
// but no longer leads anywhere.
TEST(BoolNullPtr, HandlesAreAbsentWhenEmptyOrDestroyed) {
    int x = 1;
    int* none = nullptr;
    auto alive = std::make_unique<Target>();
    Engine::Ref<Target> kept(alive.get());
    auto doomed = std::make_unique<Target>();
    Engine::Ref<Target> stale(doomed.get());
    doomed.reset();

    EXPECT_TRUE(Vorl::Bool::nullPtr(none));
    EXPECT_FALSE(Vorl::Bool::nullPtr(&x));
    EXPECT_TRUE(Vorl::Bool::nullPtr(nullptr));
    EXPECT_TRUE(Vorl::Bool::nullPtr(std::shared_ptr<int>()));
    // The handle is tested, not what it holds: a pointer to the value 0 is present.
    EXPECT_FALSE(Vorl::Bool::nullPtr(std::make_shared<int>(0)));
    EXPECT_TRUE(Vorl::Bool::nullPtr(std::optional<int>()));
    EXPECT_FALSE(Vorl::Bool::nullPtr(kept));
    EXPECT_TRUE(Vorl::Bool::nullPtr(stale));
    EXPECT_TRUE(Vorl::Bool::nullPtr(Engine::Ref<Target>()));
}

// A sequence counts as absent when it has no elements. A pointer to one is looked through, so
// &empty is absent although the pointer itself is not null.
TEST(BoolNullPtr, SequencesAreAbsentWhenEmptyOrNotThere) {
    const std::vector<int> empty, full{1};
    const std::vector<int>* missing = nullptr;
    std::vector<int> mutableFull{1, 2};
    EXPECT_TRUE(Vorl::Bool::nullPtr(empty));
    EXPECT_FALSE(Vorl::Bool::nullPtr(full));
    EXPECT_TRUE(Vorl::Bool::nullPtr(missing));
    EXPECT_TRUE(Vorl::Bool::nullPtr(&empty));
    EXPECT_FALSE(Vorl::Bool::nullPtr(&full));
    // A pointer to a non-const vector must be treated as a sequence too.
    EXPECT_FALSE(Vorl::Bool::nullPtr(&mutableFull));
    EXPECT_TRUE(Vorl::Bool::nullPtr(std::string()));
}

TEST(BoolNullPtr, CallbackFormsByKind) {
    int calls = 0;
    int x = 0;
    // A handle's callback runs whatever the result.
    EXPECT_FALSE(Vorl::Bool::nullPtr(&x, [&] { ++calls; }));
    EXPECT_TRUE(Vorl::Bool::nullPtr(static_cast<int*>(nullptr), [&] { ++calls; }));
    // One call came from the present handle and one from the null handle.
    EXPECT_EQ(calls, 2);

    // A sequence's callback receives the result.
    std::vector<bool> seen;
    const std::vector<int> empty, full{3};
    const std::vector<int>* missing = nullptr;
    Vorl::Bool::nullPtr(empty, [&](bool r) { seen.push_back(r); });
    Vorl::Bool::nullPtr(full, [&](bool r) { seen.push_back(r); });
    Vorl::Bool::nullPtr(missing, [&](bool r) { seen.push_back(r); });
    // The callback runs for the null pointer as well, and gets true just as for the empty vector.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(BoolColorCompare, ChannelsAreTruncatedAtTheGivenAccuracy) {
    struct Case {
        Engine::Color a, b;
        float accuracy;
        bool same;
    };
    // Each channel is multiplied by the accuracy, its fraction dropped, and the whole numbers
    // compared: 0.501 and 0.509 give 50 and 50 at 100. Truncation goes toward zero, so -0.009 and
    // 0.009 both become 0; rounding down would give -1 and 0. A NaN channel makes colours differ
    // even from themselves.
    const Case cases[] = {
        {{0.501f, 0.2f, 0.3f, 1}, {0.509f, 0.2f, 0.3f, 1}, 100, true},   // both 50
        {{0.501f, 0.2f, 0.3f, 1}, {0.509f, 0.2f, 0.3f, 1}, 1000, false}, // 501 vs 509
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.99f}, 100, false},  // alpha counts
        {{-0.009f, 0, 0, 1}, {0.009f, 0, 0, 1}, 100, true},              // toward zero, not down
        {{0.1f, 0.9f, 0, 1}, {0.9f, 0.1f, 0, 1}, 1, true},               // all truncate to 0
        {{NaN, 0, 0, 1}, {NaN, 0, 0, 1}, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vorl::Bool::ColorCompare(c.a, c.b, c.accuracy), c.same)
            << c.a.r << " vs " << c.b.r << " at " << c.accuracy;
}

TEST(BoolInsideCircle, StrictlyInsideInThePlane) {
    struct Case {
        float radius;
        Engine::Vector3 from, to;
        bool inside;
    };
    // `from` is the centre. The distance uses x and y and must be less than the radius: (0.6, 0.6)
    // has a squared length of 0.72 and is inside, (0.8, 0.8) has 1.28 and is not. A circle of
    // radius 0 does not even contain its centre.
    const Case cases[] = {
        {1, {0, 0, 0}, {1, 0, 5}, false}, // on the boundary; z ignored
        {1, {0, 0, 0}, {0.6f, 0.6f, -100}, true}, {1, {0, 0, 0}, {0.8f, 0.8f, 0}, false},
        {2, {1, 1, 0}, {2.9f, 1, 0}, true},       {0, {0, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vorl::Bool::insideCircle(c.radius, c.from, c.to), c.inside)
            << "to (" << c.to.x << ", " << c.to.y << ")";
}

} // namespace
