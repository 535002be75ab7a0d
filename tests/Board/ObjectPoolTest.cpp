// The pool service: lending, taking back, growing, and its misuse messages.
#include <gtest/gtest.h>

#include "Engine/ObjectPool.h"
#include "Engine/SceneObject.h"
#include "Engine/Templates.h"
#include "Engine/World.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

// Counts lifecycle calls so a test can tell a first lending from a repeated one. A crate lent,
// returned and lent again ends with created 1 and enabled 2.
struct Hooks : Component {
    int created = 0, enabled = 0;
    void OnCreate() override { ++created; }
    void OnEnable() override { ++enabled; }
};

// The counter is held by pointer, so the int must outlive the routine's last step. It counts
// before it yields, so one resume adds exactly one.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

class ObjectPoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered before the service is made, because the service fills its pools from this
        // template as soon as its creation hook runs.
        Templates::Register("Crate", [](SceneObject& root) { root.AddComponent<Hooks>(); });
        // An entry gives the pool's name, its template, the number made at the start and whether
        // that size is fixed. "Crate" starts with two and may grow; "Fixed" starts with one and
        // stays there. Both use one template, so only the pool's name tells their objects apart.
        service = MakeService("Pools", {{"Crate", "Crate", 2, false}, {"Fixed", "Crate", 1, true}});
    }
    ObjectPool* MakeService(const char* name, std::vector<ObjectPool::Pool> pools) {
        BuildScope scope; // the pools are authored before the service's creation hook runs
        auto* made = SceneObject::Create(name)->AddComponent<ObjectPool>();
        made->pools = std::move(pools);
        // The scope closes on return, after the list is in place, so the caller receives a service
        // whose pools are already filled.
        return made;
    }
    ObjectPool* service = nullptr;
};

} // namespace

TEST_F(ObjectPoolTest, LendsPlacedActiveObjectsAndGrowsWithoutCreatingWhatItHolds) {
    EXPECT_EQ(service->CreatedCount("Crate"), 2);
    EXPECT_EQ(service->AvailableCount("Crate"), 2);
    for (const auto& object : World::Objects()) {
        // The world also holds the service's own object, which is active and has to be left out.
        if (object->Name() != "Crate") continue;
        EXPECT_FALSE(object->ActiveSelf()) << "filled pools hold inactive objects";
    }

    SceneObject* first = service->Borrow("Crate", {3, 4, 0}, Math::Euler(0, 0, 90));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Transform().Position(), Vector3(3, 4, 0));
    EXPECT_NEAR(first->Transform().EulerAngles().z, 90.0f, 1e-3f);
    // Making an object for a pool does not run its creation hook, as it is still inactive. Lending
    // activates it, and the count goes from 0 to 1.
    EXPECT_EQ(first->GetComponent<Hooks>()->created, 1) << "creation hooks run when first lent";

    SceneObject* second = service->Borrow("Crate", {}, Math::Identity());
    // Two were held and two are now lent, so the third request makes a new object.
    SceneObject* third = service->Borrow("Crate", {}, Math::Identity());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(service->CreatedCount("Crate"), 3) << "an empty pool grows";

    service->Return(first);
    EXPECT_FALSE(first->ActiveSelf());
    // Taken after the return, so any object made by the next borrow would change the count.
    const size_t objects = World::Objects().size();
    SceneObject* again = service->Borrow("Crate", {1, 1, 0}, Math::Identity());
    // With three crates lent and one given back, that one is the only object the pool can hand
    // out.
    EXPECT_EQ(again, first);
    EXPECT_EQ(World::Objects().size(), objects);
    EXPECT_EQ(first->GetComponent<Hooks>()->created, 1);
    // One enable for each of the two lendings, while the creation count above stays at 1.
    EXPECT_EQ(first->GetComponent<Hooks>()->enabled, 2);
    EXPECT_NE(second, third);
}

// The pool holds two objects. If the second return were accepted there would be three entries for
// two objects, and three borrows in a row would hand one of them out twice, whichever end the pool
// lends from.
TEST_F(ObjectPoolTest, ReturningTwiceNeverLendsOneObjectToTwoBorrowers) {
    SceneObject* crate = service->Borrow("Crate", {}, Math::Identity());
    service->Return(crate);
    service->Return(crate);
    EXPECT_TRUE(LogContains("is already in pool Crate; the return is ignored."));
    SceneObject* a = service->Borrow("Crate", {}, Math::Identity());
    SceneObject* b = service->Borrow("Crate", {}, Math::Identity());
    SceneObject* c = service->Borrow("Crate", {}, Math::Identity());
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

TEST_F(ObjectPoolTest, MisuseIsLoggedAndAnsweredWithNothing) {
    EXPECT_EQ(service->Borrow("Nope", {}, Math::Identity()), nullptr);
    EXPECT_EQ(CountLog("Invalid pool name specified: Nope"), 1);

    // Uses up the single object, so the null on the next line comes from an empty pool and not
    // from a bad name.
    ASSERT_NE(service->Borrow("Fixed", {}, Math::Identity()), nullptr);
    EXPECT_EQ(service->Borrow("Fixed", {}, Math::Identity()), nullptr);
    EXPECT_EQ(CountLog("No object available in pool. Consider setting fixedSize to false.: Fixed"), 1);
    EXPECT_EQ(service->CreatedCount("Fixed"), 1);

    SceneObject* loose = SceneObject::Create("Loose");
    service->Return(loose);
    EXPECT_EQ(CountLog("Specified object is not a pooled instance: Loose"), 1);
    // A refused return leaves the object as it was; a pooled one would have been deactivated.
    EXPECT_TRUE(loose->ActiveSelf());

    // An object lent by an older service, handed to the newest one, which has no such pool.
    SceneObject* old = service->Borrow("Crate", {}, Math::Identity());
    // The newest service takes over the shared instance, while the older one keeps working through
    // its own pointer. The crate still carries the pool name "Crate", and this service knows only
    // "Other".
    ObjectPool* newer = MakeService("NewerPools", {{"Other", "Crate", 0, false}});
    EXPECT_EQ(ObjectPool::instance.Get(), newer);
    newer->Return(old);
    EXPECT_EQ(CountLog("No pool available with name: Crate"), 1);
    EXPECT_TRUE(old->ActiveSelf());
}

TEST_F(ObjectPoolTest, PoolsTakingTurnsEachLendOnlyWhatTheyHold) {
    // Two pools of one template, borrowed from and given back to by turns, as a board build
    // does with walls and cells; then a pool added to the list once lending has begun.
    SceneObject* crate = service->Borrow("Crate", {}, Math::Identity());
    SceneObject* fixed = service->Borrow("Fixed", {}, Math::Identity());
    service->Return(crate);
    service->Return(fixed);
    EXPECT_EQ(service->AvailableCount("Crate"), 2);
    EXPECT_EQ(service->AvailableCount("Fixed"), 1);
    // Each pool gives back its own object although both were built from the same template.
    EXPECT_EQ(service->Borrow("Fixed", {}, Math::Identity()), fixed);
    EXPECT_EQ(service->Borrow("Crate", {}, Math::Identity()), crate);
    service->Return(fixed);
    // Growing the vector may move its entries in memory, so lending must not rely on pointers or
    // references into the list taken before this line.
    service->pools.push_back({"Late", "Crate", 0, false});
    // The new pool starts with 0 objects, so this first borrow has to make one.
    SceneObject* late = service->Borrow("Late", {}, Math::Identity());
    ASSERT_NE(late, nullptr);
    service->Return(late);
    EXPECT_EQ(service->AvailableCount("Late"), 1);
    EXPECT_EQ(service->AvailableCount("Fixed"), 1);
    EXPECT_EQ(service->Borrow("Fixed", {}, Math::Identity()), fixed);
    EXPECT_EQ(service->Borrow("Late", {}, Math::Identity()), late);
    // Two crates exist and one has been out since the borrow above, which leaves one.
    EXPECT_EQ(service->AvailableCount("Crate"), 1);
}

// Stopping works on the whole scene object that hosts the service: routines of its sibling
// component end too, while those of another object go on.
TEST_F(ObjectPoolTest, StoppingTheHostsRoutinesLeavesOtherObjectsRoutinesRunning) {
    int onService = 0, onHostSibling = 0, elsewhere = 0;
    auto* sibling = service->Object().AddComponent<Hooks>();
    service->StartRoutine(Forever(&onService));
    sibling->StartRoutine(Forever(&onHostSibling));
    SceneObject::Create("Other")->AddComponent<Hooks>()->StartRoutine(Forever(&elsewhere));
    RunFrames(2);
    service->StopHostRoutines();
    // The counts are read after the stop, so three more frames must add 0 to both host counters
    // and exactly 3 to the other.
    const int before = elsewhere;
    const int serviceTicks = onService, siblingTicks = onHostSibling;
    RunFrames(3);
    EXPECT_EQ(onService, serviceTicks);
    EXPECT_EQ(onHostSibling, siblingTicks);
    EXPECT_EQ(elsewhere, before + 3);
}
