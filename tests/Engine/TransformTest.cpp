// Placing an object in world terms under turned, scaled and moved parents: where it is put is
// where it is found, after every change above it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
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

// The same bits, so that -0 and +0 (and NaNs) tell apart.
bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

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

// Moving one world coordinate is SetPosition with that coordinate changed, to the bit, whatever
// stands above: two copies of a grandparent, parent and child, one child moved each way, again
// and again (its other coordinates are read back through the parent each time, so they may
// creep, and must creep alike), with the child read between moves or not, and with the parent,
// the grandparent or the child itself changed between some of the moves.
TEST_F(TransformTest, OneCoordinateMovesAsTheWholePositionWould) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        bool parented;
        Vector3 parentPosition, parentEuler, parentScale, childLocal;
        float values[3];
    };
    const Case cases[] = {
        {"no parent", false, {}, {}, {1, 1, 1}, {0.3f, -2, 0}, {-0.5f, 0.0f, -0.0f}},
        {"unturned cell", true, {7, 12, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.0f, -0.37f, -1.25f}},
        {"scaled and moved",
         true,
         {10.3f, -4.1f, 0.7f},
         {0, 0, 0},
         {0.94f, 3, 0.5f},
         {0.1f, 0.2f, -0.3f},
         {1e-7f, -3.3f, 2.5f}},
        {"turned", true, {1, 2, 3}, {0, 0, 30}, {2, 2, 2}, {0.5f, -1, 0}, {0.25f, -0.75f, 4}},
        {"turned half round", true, {1, 2, 3}, {0, 0, 180}, {1, 1, 1}, {0.5f, -1, 0}, {0.25f, -0.75f, 4}},
        {"tilted", true, {0, 0, 0}, {20, -35, 0}, {1, 1.5f, 1}, {2, 0, 1}, {-1, 6, 0}},
        {"mirrored", true, {0, 5, -2}, {0, 0, 0}, {-1, 1, -2}, {0, 3, 1}, {0.0f, -0.0f, 0.5f}},
        {"flattened", true, {4, 4, 4}, {0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {2, 2, 2}},
        {"at minus zero", true, {-0.0f, 0, -0.0f}, {0, 0, 0}, {1, 1, 1}, {-0.0f, -0.0f, 0}, {-0.0f, 0.0f, -0.0f}},
        {"far off", true, {inf, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 2}, {1, 2, 3}},
    };
    // Changes between moves, made to both copies alike.
    const std::function<void(SceneObject&, SceneObject*, SceneObject*)> changes[] = {
        nullptr,
        [](SceneObject&, SceneObject* parent, SceneObject*) {
            if (parent)
                parent->Transform().SetLocalPosition(parent->Transform().LocalPosition() + Vector3(0.3f, -0.7f, 0));
        },
        [](SceneObject&, SceneObject*, SceneObject* grandparent) {
            if (grandparent) grandparent->Transform().SetLocalScale({2, 0.5f, 3});
        },
        [](SceneObject& child, SceneObject*, SceneObject*) {
            child.Transform().SetLocalPosition({0.1f, 0.6f, 0.2f});
        },
        [](SceneObject&, SceneObject* parent, SceneObject*) {
            if (parent) parent->Transform().SetLocalEulerAngles({0, 0, 90});
        },
        [](SceneObject&, SceneObject* parent, SceneObject*) {
            if (parent) parent->Transform().SetLocalEulerAngles({0, 0, 0});
        },
        nullptr,
        nullptr,
    };
    for (const Case& c : cases) {
        for (int axis = 0; axis < 3; ++axis) {
            for (bool readBetween : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", axis " + std::to_string(axis) +
                             (readBetween ? ", read between moves" : ""));
                SceneObject* children[2];
                SceneObject* parents[2] = {nullptr, nullptr};
                SceneObject* grandparents[2] = {nullptr, nullptr};
                for (int copy = 0; copy < 2; ++copy) {
                    SceneObject*& child = children[copy];
                    child = SceneObject::Create("child");
                    if (c.parented) {
                        SceneObject* grandparent = grandparents[copy] = SceneObject::Create("grandparent");
                        SceneObject* parent = parents[copy] = SceneObject::Create("parent");
                        parent->Transform().SetParent(&grandparent->Transform(), false);
                        parent->Transform().SetLocalPosition(c.parentPosition);
                        parent->Transform().SetLocalEulerAngles(c.parentEuler);
                        parent->Transform().SetLocalScale(c.parentScale);
                        child->Transform().SetParent(&parent->Transform(), false);
                    }
                    child->Transform().SetLocalPosition(c.childLocal);
                }
                Transform& whole = children[0]->Transform();
                Transform& one = children[1]->Transform();
                for (size_t move = 0; move < std::size(changes); ++move) {
                    if (changes[move])
                        for (int copy = 0; copy < 2; ++copy)
                            changes[move](*children[copy], parents[copy], grandparents[copy]);
                    const float value = c.values[move % 3];
                    Vector3 position = whole.Position();
                    position[axis] = value;
                    whole.SetPosition(position);
                    one.SetPositionAxis(axis, value);
                    EXPECT_TRUE(Same(whole.LocalPosition(), one.LocalPosition())) << "move " << move;
                    if (readBetween) { EXPECT_TRUE(Same(whole.Position(), one.Position())) << "move " << move; }
                }
                EXPECT_TRUE(Same(whole.Position(), one.Position()));
            }
        }
    }
}
