// The live list of a component type: after any order of creations and destructions it holds
// exactly the instances that exist, in creation order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Rendering/LiveList.h"

namespace {

struct Item {
    int id;
    Engine::LiveList<Item> live{this};
    explicit Item(int number) : id(number) {}
};

std::vector<int> Ids() {
    std::vector<int> ids;
    for (const Item* item : Engine::LiveList<Item>::All()) ids.push_back(item ? item->id : -1);
    return ids;
}

} // namespace

TEST(LiveList, HoldsTheLivingInstancesInCreationOrder) {
    struct Case {
        const char* what;
        std::vector<int> destroyed; // ids of the six made, destroyed in this order
        std::vector<int> living;
    };
    const std::vector<Case> cases = {
        {"none destroyed", {}, {0, 1, 2, 3, 4, 5}},
        {"in creation order, as a scene unloads", {0, 1, 2}, {3, 4, 5}},
        {"in reverse order", {5, 4, 3}, {0, 1, 2}},
        {"scattered", {4, 0, 2}, {1, 3, 5}},
        {"all", {2, 5, 0, 1, 4, 3}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Item>> items;
        for (int id = 0; id < 6; ++id) items.push_back(std::make_unique<Item>(id));
        // Read in between, so that gaps closed by one read do not hide those made after it.
        for (size_t i = 0; i < c.destroyed.size(); ++i) {
            items[static_cast<size_t>(c.destroyed[i])].reset();
            if (i == 1) (void)Ids();
        }
        EXPECT_EQ(Ids(), c.living) << c.what;
        // Instances made after destructions join at the end, and leave cleanly again.
        auto late = std::make_unique<Item>(9);
        std::vector<int> withLate = c.living;
        withLate.push_back(9);
        EXPECT_EQ(Ids(), withLate) << c.what;
        for (auto& item : items)
            if (item && item->id % 2 == 0) item.reset();
        late.reset();
        std::vector<int> odd;
        for (int id : c.living)
            if (id % 2 == 1) odd.push_back(id);
        EXPECT_EQ(Ids(), odd) << c.what;
        items.clear();
        EXPECT_TRUE(Ids().empty()) << c.what;
    }
}
