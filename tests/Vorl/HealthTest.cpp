// Health bars: the share passed to each bar's own material, when a bar is shown, and how the
// manager builds, places, sizes, levels and forgets bars.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/SceneObject.h"
#include "Engine/Templates.h"
#include "EngineFixture.h"
#include "Vorl/Health.h"
#include "Vorl/HealthManager.h"

using namespace Engine;

namespace {

class HealthTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Templates::Clear();
        // The bar template: a sprite on a shared material, drawn 2 × 0.5.
        shared = Material::Create("HealthBar");
        Templates::Register("HealthBar", [this](SceneObject& root) {
            root.Transform().SetLocalScale({2.0f, 0.5f, 1.0f});
            root.AddComponent<SpriteRenderer>()->SetSharedMaterial(shared);
            root.AddComponent<Vorl::Health>();
        });
    }
    void TearDown() override {
        Templates::Clear();
        EngineTest::TearDown();
    }

    static float Share(Vorl::Health& bar) {
        return bar.spriteRenderer()->GetMaterial()->GetFloat(bar.property, -99.0f);
    }

    MaterialPtr shared;
};

void ExpectVecNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

TEST_F(HealthTest, BarShowsOnlyBetweenEmptyAndFullAndAlwaysPassesItsShare) {
    Vorl::Health* bar = Instantiate("HealthBar")->GetComponent<Vorl::Health>();
    std::vector<int> told;
    bar->onValueChanged = [&](int value) { told.push_back(value); };

    bar->LoadHealth(10);
    EXPECT_EQ(bar->startHealth, 10);
    EXPECT_FALSE(bar->spriteRenderer()->isVisible) << "a full bar is hidden";
    EXPECT_FLOAT_EQ(Share(*bar), 1.0f);

    struct Case {
        int value;
        bool shown;
        float share;
    };
    const Case cases[] = {{5, true, 0.5f},    {1, true, 0.1f},   {9, true, 0.9f},  {0, false, 0.0f},
                          {-3, false, -0.3f}, {12, false, 1.2f}, {10, false, 1.0f}};
    for (const Case& c : cases) {
        bar->health(c.value);
        EXPECT_EQ(bar->health(), c.value);
        EXPECT_EQ(bar->spriteRenderer()->isVisible, c.shown) << c.value;
        EXPECT_FLOAT_EQ(Share(*bar), c.share) << c.value;
    }
    EXPECT_EQ(told, (std::vector<int>{10, 5, 1, 9, 0, -3, 12, 10}));

    // No full value: no share to divide out, and nothing shown.
    bar->LoadHealth(0);
    bar->health(3);
    EXPECT_EQ(Share(*bar), 0.0f);
    EXPECT_FALSE(bar->spriteRenderer()->isVisible);
}

TEST_F(HealthTest, BarsFromOneTemplateKeepTheirOwnShares) {
    Vorl::Health* first = Instantiate("HealthBar")->GetComponent<Vorl::Health>();
    Vorl::Health* second = Instantiate("HealthBar")->GetComponent<Vorl::Health>();
    first->LoadHealth(4);
    second->LoadHealth(4);
    first->health(1);
    second->health(3);
    EXPECT_FLOAT_EQ(Share(*first), 0.25f);
    EXPECT_FLOAT_EQ(Share(*second), 0.75f);
    EXPECT_FALSE(shared->HasFloat("_Horizontal")) << "the template's material is left alone";
}

TEST_F(HealthTest, ManagerHangsBarsUnderCarriersAtTheTemplatesSizeAndLevelsThem) {
    auto* manager = SceneObject::Create("HealthManager")->AddComponent<Vorl::HealthManager>();
    manager->Source = "HealthBar";
    manager->position = {0, 1, 0};
    manager->lockRotation = true;
    manager->rotationConstraint = {0, 0, 0};

    SceneObject* carrier = SceneObject::Create("enemy");
    carrier->Transform().SetPosition({3, 4, 0});
    carrier->Transform().SetLocalScale({4, 2, 0.5f});
    Vorl::Health* bar = manager->CreateHealth(10, {0, 0.5f, -1}, carrier->Transform());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Transform().Parent(), &carrier->Transform());
    ExpectVecNear(bar->Transform().LocalPosition(), {0, 1.5f, -1}, "position + offset");
    ExpectVecNear(bar->Transform().LossyScale(), {2.0f, 0.5f, 1.0f}, "template size in the world");
    EXPECT_EQ(bar->startHealth, 10);
    EXPECT_FALSE(bar->spriteRenderer()->isVisible);
    ASSERT_EQ(manager->Healths.size(), 1u);
    EXPECT_EQ(manager->Healths[0].Get(), bar);

    // A turning carrier: the bar is held level after the frame.
    carrier->Transform().SetEulerAngles({0, 0, 90});
    RunFrames(1);
    const Quaternion level = bar->Transform().Rotation();
    EXPECT_NEAR(std::abs(glm::dot(level, Math::Identity())), 1.0f, 1e-5f);

    // The overload turns the bar at once; a disabled bar leaves the list.
    Vorl::Health* tilted = manager->CreateHealth(5, {0, 0, 0}, Math::Euler(0, 0, 30), carrier->Transform());
    ASSERT_NE(tilted, nullptr);
    EXPECT_NEAR(tilted->Transform().EulerAngles().z, 30.0f, 1e-3f);
    bar->SetEnabled(false);
    ASSERT_EQ(manager->Healths.size(), 1u);
    EXPECT_EQ(manager->Healths[0].Get(), tilted);

    manager->Source = "Nothing";
    EXPECT_EQ(manager->CreateHealth(5, {0, 0, 0}, carrier->Transform()), nullptr);
    EXPECT_TRUE(LogContains("Nothing"));
}
