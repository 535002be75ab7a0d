// The toolkit's pools: set-up from the settings asset, borrowing (and growing), collecting,
// switching everything off, and the manager's list of borrowed copies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Templates.h"
#include "EngineFixture.h"
#include "Vorl/Pool.h"
#include "Vorl/PoolEvent.h"
#include "Vorl/PoolManager.h"

using namespace Engine;
using Vorl::Pool;
using Vorl::PoolList;
using Vorl::PoolManager;

namespace {

// What the pooled templates carry: a number the test gives each copy, and a record of the
// order in which copies were switched off.
struct Shot : Component {
    // Shared by every copy, so it shows the order across pools. It outlives a single test and has
    // to be cleared in SetUp.
    static inline std::vector<int> disabled;
    int number = -1;
    // Records the number held at that moment; a copy not yet numbered by the test is recorded as
    // -1.
    void OnDisable() override { disabled.push_back(number); }
};

constexpr PoolList Bullet{"Bullet"};
constexpr PoolList Coin{"Coin"};

class PoolTest : public EngineTest {
protected:
    // The process id in the folder name keeps test processes running side by side apart, and
    // remove_all drops what a crashed run left behind. Unload makes the next Pool::instance() read
    // this folder's settings and not reuse pools from an earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        _folder = std::filesystem::temp_directory_path() / ("slidepaint-pools-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        _previousRoot = Resources::Root();
        Resources::SetRoot(_folder);
        Pool::Unload();
        Templates::Register("PoolTest.Bullet", [](SceneObject& root) { root.AddComponent<Shot>(); });
        Templates::Register("PoolTest.Coin", [](SceneObject& root) { root.AddComponent<Shot>(); });
        Shot::disabled.clear();
    }
    // The scene goes first, while the pools it uses are still loaded. The old root is back in
    // place before the folder is deleted.
    void TearDown() override {
        EngineTest::TearDown();
        Pool::Unload();
        Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_folder);
    }

    // The temporary stream closes at the end of the statement, so the file is complete before
    // StartManager causes it to be read.
    void WritePools(const std::string& json) { std::ofstream(_folder / "Pool.json") << json; }
    // The order of the entries fixes the indexes used throughout: Bullet is pool 0 and Coin is
    // pool 1.
    void WriteBulletsAndCoins(int bullets, int coins) {
        WritePools(R"({"initData": [{"key": "Bullet", "poolAmount": )" + std::to_string(bullets) +
                   R"(, "source": "PoolTest.Bullet"}, {"key": "Coin", "poolAmount": )" + std::to_string(coins) +
                   R"(, "source": "PoolTest.Coin"}]})");
    }
    // A scene whose manager object stands at `at`, away from the origin, so that a copy moved
    // under it the wrong way shows in its world position.
    PoolManager* StartManager(Vector3 at = Vector3(5.0f, 0.0f, 0.0f)) {
        // `at` is captured by value because the registered builder outlives this call.
        SceneManager::Register("Pools", [at] {
            SceneObject* object = SceneObject::Create("Pools");
            object->Transform().SetPosition(at);
            object->AddComponent<PoolManager>();
        });
        SceneManager::LoadSceneNow("Pools");
        return PoolManager::instance.Get();
    }
    static Pool& pool() { return *Pool::instance(); }
    // Pointers in pool order. A destroyed copy stays in its place as null, so the indexes of the
    // others do not shift; a pool index out of range throws from at().
    static std::vector<SceneObject*> Copies(int index) {
        std::vector<SceneObject*> copies;
        for (const auto& entry : pool().poolList.at(static_cast<std::size_t>(index))) copies.push_back(entry.Get());
        return copies;
    }
    // One character per copy, front first: "011" means that the first copy is free. A destroyed
    // copy shows as 0.
    static std::string OnMask(int index) {
        std::string mask;
        for (SceneObject* copy : Copies(index)) mask += copy && copy->ActiveSelf() ? '1' : '0';
        return mask;
    }
    // The number of copies the manager has listed as borrowed; it needs a live manager.
    static std::size_t Running() { return PoolManager::instance->runningPools().size(); }

private:
    std::filesystem::path _folder, _previousRoot;
};

} // namespace

TEST_F(PoolTest, StartMakesSwitchedOffCopiesThatOutliveTheScene) {
    WriteBulletsAndCoins(3, 2);
    PoolManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);

    EXPECT_EQ(pool().poolHolder, (std::map<std::string, int>{{"Bullet", 0}, {"Coin", 1}}));
    EXPECT_EQ(OnMask(0), "000");
    EXPECT_EQ(OnMask(1), "00");
    // `inst` points at the copy made last, and the Coin pool is filled after Bullet.
    EXPECT_EQ(pool().inst.Get(), Copies(1).back());
    EXPECT_EQ(Running(), 0u);

    RunFrames(1); // switched-off copies are tidied under the manager a frame later
    for (int index : {0, 1})
        for (SceneObject* copy : Copies(index)) {
            EXPECT_EQ(copy->Transform().Parent(), &manager->Transform());
            EXPECT_EQ(copy->Transform().LocalPosition(), Vector3(0.0f)) << "local values are kept";
            // The copy keeps its local zero under a parent at x = 5, so its world position becomes
            // 5. Keeping the world position instead would have left it at 0.
            EXPECT_EQ(copy->Transform().Position(), Vector3(5.0f, 0.0f, 0.0f));
            EXPECT_NE(copy->GetComponent<Vorl::PoolEvent>(), nullptr);
        }

    // A later scene with another manager: the copy goes, the pools are not made again.
    SceneManager::Register("Next", [] { SceneObject::Create("Pools again")->AddComponent<PoolManager>(); });
    SceneManager::LoadSceneNow("Next");
    RunFrames(1);
    // The first manager survives the scene load and stays the instance, which is why the pointer
    // taken earlier may still be compared.
    EXPECT_EQ(PoolManager::instance.Get(), manager);
    EXPECT_EQ(OnMask(0), "000") << "the copies survived the load";
    EXPECT_EQ(Copies(0).size(), 3u);
    // Counted over the whole test, so a second set-up by the later manager would make it 2.
    EXPECT_EQ(CountLog(Vorl::String::blue("----------Pool---------- Initialized")), 1);
}

TEST_F(PoolTest, BorrowTakesTheFirstFreeCopyAndGrowsPastTheAmount) {
    WriteBulletsAndCoins(2, 1);
    StartManager();
    RunFrames(1);
    // Kept from before the pool grows, to check that borrowing hands out these very objects.
    const std::vector<SceneObject*> made = Copies(0);

    Shot* first = Pool::GetPool<Shot>(Bullet, true);
    Shot* second = Pool::GetPool<Shot>(Bullet, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Object(), made[0]);
    EXPECT_EQ(&second->Object(), made[1]);

    Shot* third = Pool::GetPool<Shot>(Bullet, true);
    ASSERT_NE(third, nullptr);
    // Both made copies are on, so the third request finds none free and adds one at index 2.
    ASSERT_EQ(Copies(0).size(), 3u) << "the pool grew by one";
    EXPECT_EQ(&third->Object(), Copies(0)[2]);
    EXPECT_EQ(pool().inst.Get(), &third->Object());
    EXPECT_TRUE(third->Object().ActiveSelf());
    EXPECT_EQ(OnMask(0), "111");
    EXPECT_EQ(Running(), 3u) << "a grown copy is tracked like the others";

    // A grown copy honours `active` too.
    SceneObject* quiet = Pool::GetPool<SceneObject>(Bullet, false);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(Copies(0).size(), 4u);
    // All three copies were on, so this request had to grow the pool to four; the new copy must
    // still come out switched off.
    EXPECT_FALSE(quiet->ActiveSelf());

    // Returned copies are lent again, front first.
    made[1]->SetActive(false);
    made[0]->SetActive(false);
    // The copies were returned in the order 1, 0, yet copy 0 is lent. The search goes by place in
    // the pool, not by time of return.
    EXPECT_EQ(Pool::GetPool<SceneObject>(Bullet, true), made[0]);

    // Placing: the world position and rotation, also for a copy that sits under the manager.
    const Quaternion turn = Math::Euler(0.0f, 0.0f, 90.0f);
    Transform* placed = Pool::GetPool(Bullet, Vector3(1.0f, 2.0f, 3.0f), turn);
    ASSERT_NE(placed, nullptr);
    // Copy 0 is on again, leaving copy 1 and the quiet copy 3 free, so copy 1 comes first.
    EXPECT_EQ(&placed->Object(), made[1]);
    EXPECT_EQ(placed->Position(), Vector3(1.0f, 2.0f, 3.0f));
    // Equal unit quaternions have a dot product of 1; the tolerance allows for float rounding.
    EXPECT_NEAR(glm::dot(placed->Rotation(), turn), 1.0f, 1e-5f);
}

TEST_F(PoolTest, CollectPoolSwitchesOffFromTheFrontAndPassesOverExcludedCopies) {
    struct Case {
        const char* on;            // which of five copies are on before
        std::vector<int> excluded; // copies that exclude keeps
        int amount;
        const char* after;
    };
    // Excluded copies do not count towards the amount, but free ones do. In "01110" with amount 2,
    // places 0 and 1 are used up, so only copy 1 goes off. In "11011" with copy 1 excluded, copy 0
    // goes, copy 1 is passed over and the free copy 2 uses up the second place.
    const std::vector<Case> cases{
        {"11100", {0}, 2, "10000"}, // the first is kept, the next two go
        {"11100", {}, 0, "11100"},  // nothing asked
        {"11100", {}, -3, "11100"},
        {"11111", {}, 10, "00000"}, // more than there are
        {"01110", {}, 2, "00110"},  // a free copy uses up its place
        {"11011", {1}, 2, "01011"},
        {"11111", {0, 1, 2, 3, 4}, 3, "11111"}, // everything kept: the search ends at the last copy
        {"11111", {4}, 5, "00001"},
    };
    WriteBulletsAndCoins(5, 1);
    StartManager();
    const std::vector<SceneObject*> copies = Copies(0);
    // The exclude function sees only the Shot, so each copy carries its index for it to compare.
    for (std::size_t i = 0; i < copies.size(); ++i) copies[i]->GetComponent<Shot>()->number = static_cast<int>(i);

    for (const Case& c : cases) {
        // Sets the starting state directly, since borrowing always takes the first free copy and
        // could not produce a pattern such as "01110".
        for (std::size_t i = 0; i < copies.size(); ++i) copies[i]->SetActive(c.on[i] == '1');
        // Returning true from the function keeps the copy switched on.
        Pool::CollectPool<Shot>(Bullet, c.amount, [&c](Shot* shot) {
            return std::find(c.excluded.begin(), c.excluded.end(), shot->number) != c.excluded.end();
        });
        EXPECT_EQ(OnMask(0), c.after) << c.on << " amount " << c.amount;
    }
    EXPECT_EQ(Copies(0).size(), 5u) << "collecting never grows a pool";

    for (SceneObject* copy : copies) copy->SetActive(true);
    Pool::CollectPool<Shot>(Bullet, 2, {});
    EXPECT_EQ(OnMask(0), "00111") << "no exclude: nothing is kept";
}

TEST_F(PoolTest, StopAllReturnsEveryBorrowedCopyNewestFirst) {
    WriteBulletsAndCoins(1, 1);
    PoolManager* manager = StartManager();
    RunFrames(1);
    // Numbers follow the order of borrowing. The Bullet pool holds one copy, so the third request
    // has to grow it.
    Pool::GetPool<Shot>(Bullet, Vector3(1.0f, 1.0f, 0.0f), Math::Identity())->number = 1;
    Pool::GetPool<Shot>(Coin, Vector3(2.0f, 2.0f, 0.0f), Math::Identity())->number = 2;
    Pool::GetPool<Shot>(Bullet, Vector3(3.0f, 3.0f, 0.0f), Math::Identity())->number = 3; // grown
    ASSERT_EQ(Running(), 3u);
    // Drops whatever was recorded during set-up, leaving only the switch-offs made by StopAll.
    Shot::disabled.clear();

    manager->StopAll();
    EXPECT_EQ(Shot::disabled, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(OnMask(0), "00");
    EXPECT_EQ(OnMask(1), "0");
    SceneObject* grown = Copies(0)[1];
    // No frame has run since StopAll, so the copy must have been moved under the manager within
    // the call and not by the later tidying.
    EXPECT_EQ(grown->Transform().Parent(), &manager->Transform());
    EXPECT_EQ(grown->Transform().Position(), Vector3(3.0f, 3.0f, 0.0f)) << "moved under the manager where it stood";
    // Lets any tidying still due take its turn. Moving the copy with its local values kept, as for
    // the start copies, would put it at x = 8, the manager's 5 plus 3.
    RunFrames(2);
    EXPECT_EQ(grown->Transform().Position(), Vector3(3.0f, 3.0f, 0.0f));
}

TEST_F(PoolTest, ACopyBorrowedAgainBeforeItIsTidiedStaysWhereItWasPut) {
    WriteBulletsAndCoins(2, 1);
    StartManager();
    // The start copies are switched off and due to be tidied next frame; one is lent at once.
    Transform* lent = Pool::GetPool(Bullet, Vector3(1.0f, 2.0f, 0.0f), Math::Identity());
    // The first frame is when the start copies are due to be tidied; the second shows that nothing
    // is merely delayed.
    RunFrames(2);
    // The tidying must leave out a copy that has been switched on since it was queued.
    EXPECT_EQ(lent->Parent(), nullptr);
    EXPECT_EQ(lent->Position(), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(lent->Object().ActiveSelf());

    // Returned and lent again within one frame.
    lent->Object().SetActive(false);
    // The returned copy stands at the front of the pool, so it is the one lent again, before any
    // frame could tidy it.
    Pool::GetPool(Bullet, Vector3(4.0f, 4.0f, 0.0f), Math::Identity());
    RunFrames(2);
    EXPECT_EQ(lent->Position(), Vector3(4.0f, 4.0f, 0.0f));
    // The same copy was borrowed twice but may appear only once in the manager's list.
    EXPECT_EQ(Running(), 1u);
}

TEST_F(PoolTest, AnInactiveManagerNeitherForgetsNorMovesReturnedCopies) {
    WriteBulletsAndCoins(2, 1);
    PoolManager* manager = StartManager();
    Transform* lent = Pool::GetPool(Bullet, Vector3(1.0f, 2.0f, 0.0f), Math::Identity());
    RunFrames(1);
    // Switched off before the copy is returned, so the return happens while the manager is not
    // active.
    manager->Object().SetActive(false);
    lent->Object().SetActive(false);
    RunFrames(2);
    EXPECT_EQ(lent->Parent(), nullptr);
    EXPECT_EQ(lent->Position(), Vector3(1.0f, 2.0f, 0.0f));
    // The copy is already off but stays listed, as the inactive manager has not processed its
    // return.
    EXPECT_EQ(Running(), 1u);

    manager->Object().SetActive(true);
    EXPECT_EQ(&Pool::GetPool<Transform>(Bullet, true)->Object(), &lent->Object());
    EXPECT_EQ(Running(), 1u) << "listed once, not twice";
}

TEST_F(PoolTest, DisableAllSwitchesOffEveryPoolAndSkipsDestroyedCopies) {
    WriteBulletsAndCoins(2, 2);
    StartManager();
    // Two rounds borrow every copy of both pools, so DisableAll has something to switch off in
    // each.
    for (int i = 0; i < 2; ++i) {
        Pool::GetPool<Shot>(Bullet, true);
        Pool::GetPool<Shot>(Coin, true);
    }
    // The destroyed object is gone only after the frame below; from then on its entry in the pool
    // reads as null.
    Destroy(Copies(1)[0]);
    RunFrames(1);
    ASSERT_EQ(Copies(1)[0], nullptr);

    Pool::DisableAll();
    EXPECT_EQ(OnMask(0), "00");
    // The first 0 stands for the destroyed copy and the second for the one switched off.
    // DisableAll has to step over the null entry to reach it.
    EXPECT_EQ(OnMask(1), "00");
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(Pool::GetPool<SceneObject>(Coin, true), Copies(1)[1]) << "a destroyed copy is passed over";
}

TEST_F(PoolTest, BadSettingsAndUnknownKeysAreReported) {
    WritePools(R"({"initData": [
        {"key": "Bullet", "poolAmount": 1, "source": "PoolTest.Bullet"},
        {"key": "Ghost", "poolAmount": 3, "source": "PoolTest.NoSuchTemplate"},
        {"key": "Bullet", "poolAmount": 1, "source": "PoolTest.Coin"},
        {"key": "Coin", "poolAmount": 1, "source": "PoolTest.Coin"}]})");
    // Set-up goes through the entries in order and stops at the third, whose key is already taken.
    // The Coin entry after it is therefore never read into a pool.
    StartManager();

    EXPECT_TRUE(LogContains("the key \"Bullet\" is used by two pools"));
    EXPECT_EQ(pool().poolHolder, (std::map<std::string, int>{{"Bullet", 0}, {"Ghost", 1}})) << "the set-up stopped";
    // Ghost keeps its index although its template is unknown; the pool exists but is empty.
    EXPECT_EQ(Copies(1).size(), 0u);
    int templateErrors = 0;
    for (const std::string& line : logLines) templateErrors += line.find("NoSuchTemplate") != std::string::npos;
    // The entry asks for 3 copies, so an error for each attempt would give 3 lines.
    EXPECT_EQ(templateErrors, 1) << "one line for the pool, not one per copy";

    // The pool is known but has nothing to lend, and growing it fails for want of a template, so
    // the caller gets null. Callers must check the result.
    EXPECT_EQ(Pool::GetPool<SceneObject>(PoolList{"Ghost"}, true), nullptr);
    logLines.clear();
    // Coin was never set up, so this takes the path for an unknown key: null plus a log line.
    EXPECT_EQ(Pool::GetPool<SceneObject>(Coin, true), nullptr);
    EXPECT_TRUE(LogContains("there is no pool \"Coin\""));
    logLines.clear();
    Pool::CollectPool<Shot>(PoolList{"Nope"}, 1, {});
    EXPECT_TRUE(LogContains("there is no pool \"Nope\""));
    EXPECT_EQ(Pool::GetPool<SceneObject>(Bullet, true), Copies(0)[0]) << "the first pool works";
}

// Uses no fixture, so it has to save and restore the resource root and unload the pools itself;
// otherwise later tests would see the shipped settings.
TEST(ShippedPoolTest, TheShippedPoolSettingsRead) {
    const std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets" / "Resources");
    Pool::Unload();
    int errors = 0;
    // Added before the first Pool::instance() so that errors from loading are counted. The sink
    // holds a reference to the local `errors` and must be removed before that variable goes away.
    const int sink =
        Log::AddSink([&errors](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    Pool::instance();
    Log::RemoveSink(sink);
    EXPECT_EQ(errors, 0);
    // Checks each entry for a key; a settings file with no entries passes as well.
    for (const Vorl::PoolInfo& info : Pool::instance()->initData) EXPECT_FALSE(info.key.empty());
    Pool::Unload();
    Resources::SetRoot(previous);
}
