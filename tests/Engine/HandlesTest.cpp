// The engine's two handles: a Ref reads as empty once its target is gone, even after a new
// object has taken the dead one's place in the table of the living; a Counted keeps its object
// while any copy holds it and frees it with the last.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Counted.h"
#include "Engine/Ref.h"

namespace {

struct Tracked : Engine::Trackable {
    int id = 0;
    explicit Tracked(int number) : id(number) {}
};

struct Held : Engine::CountedObject {
    int* freed;
    explicit Held(int* counter) : freed(counter) {}
    ~Held() { ++*freed; }
};

} // namespace

TEST(Handles, ARefToADeadObjectStaysEmptyWhenItsPlaceIsTakenAgain) {
    // Objects die and are made in turns, so each new one takes the slot the last one left.
    std::vector<Engine::Ref<Tracked>> gone;
    auto current = std::make_unique<Tracked>(0);
    for (int round = 1; round <= 50; ++round) {
        gone.emplace_back(current.get());
        current.reset();
        current = std::make_unique<Tracked>(round);
        const Engine::Ref<Tracked> alive(current.get());
        ASSERT_TRUE(alive);
        EXPECT_EQ(alive->id, round);
        for (const Engine::Ref<Tracked>& old : gone) ASSERT_FALSE(old) << "round " << round;
    }
    // A copy sees what the original sees, and an empty Ref is empty.
    const Engine::Ref<Tracked> copy = Engine::Ref<Tracked>(current.get());
    EXPECT_EQ(copy.Get(), current.get());
    EXPECT_FALSE(Engine::Ref<Tracked>());
    EXPECT_FALSE(Engine::Ref<Tracked>(nullptr));
}

TEST(Handles, ACountedObjectLivesUntilItsLastHolderLetsGo) {
    int freed = 0;
    {
        auto first = Engine::Counted<Held>::Make(&freed);
        Engine::Counted<Held> second = first;
        Engine::Counted<Held> third;
        third = second;
        third = third; // holding itself again changes nothing
        first.reset();
        second = nullptr;
        EXPECT_EQ(freed, 0) << "one holder is left";
        Engine::Counted<Held> moved = std::move(third);
        EXPECT_FALSE(third) << "a moved-from holder holds nothing";
        EXPECT_EQ(freed, 0);
        // Taking another object lets go of the old one.
        moved = Engine::Counted<Held>::Make(&freed);
        EXPECT_EQ(freed, 1);
    }
    EXPECT_EQ(freed, 2);
}
