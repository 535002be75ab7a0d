// Placing an object in world terms under turned, scaled and moved parents: where it is put is
// where it is found, after every change above it.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "Engine/SceneObject.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

class TransformTest : public EngineTest {};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST_F(TransformTest, WorldPlacementFollowsEveryChangeAboveIt) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child");
    parent->Transform().SetParent(&root->Transform(), false);
    child->Transform().SetParent(&parent->Transform(), false);
    parent->Transform().SetLocalPosition({1, 2, 0});
    parent->Transform().SetLocalScale({2, 2, 2});
    const Vector3 spot{3, -1, 0.5f};
    const Quaternion facing = Math::Euler({0, 0, 30});

    // Each change above the child, then the child put at the same world spot and facing: the
    // parent turned, turned again, the root turned, the parent moved.
    const std::function<void()> changes[] = {
        [&] {
            parent->Transform().SetLocalEulerAngles({0, 0, 90});
        },
        [&] {
            parent->Transform().SetLocalEulerAngles({0, 0, 180});
        },
        [&] {
            root->Transform().SetLocalEulerAngles({0, 0, -45});
        },
        [&] {
            parent->Transform().SetLocalPosition({-2, 0, 0});
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        child->Transform().SetPosition(spot);
        child->Transform().SetRotation(facing);
        ExpectNear(child->Transform().Position(), spot);
        ExpectNear(child->Transform().EulerAngles(), Math::EulerAngles(facing));
        ExpectNear(parent->Transform().InverseTransformPoint(child->Transform().Position()),
                   child->Transform().LocalPosition());
    }
}
