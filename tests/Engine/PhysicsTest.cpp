// Planar physics: sweeping bodies against solids, contact and trigger reports, and queries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/Physics.h"
#include "Engine/SceneObject.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

struct Listener : Component {
    int contacts = 0, enters = 0, exits = 0;
    std::vector<std::string> others;
    void OnContact(Component& other) override {
        ++contacts;
        others.push_back(other.Object().Name());
    }
    void OnTriggerEnter(Component& other) override {
        ++enters;
        others.push_back(other.Object().Name());
    }
    void OnTriggerExit(Component&) override { ++exits; }
};

// Components that hear one kind of report each (the first through a base class).
struct HearsEnters : Component {
    int enters = 0;
    void OnTriggerEnter(Component&) override { ++enters; }
};
struct HearsEntersToo : HearsEnters {};
struct HearsExits : Component {
    int exits = 0;
    void OnTriggerExit(Component&) override { ++exits; }
};
struct HearsContacts : Component {
    int contacts = 0;
    void OnContact(Component&) override { ++contacts; }
};

class PhysicsTest : public EngineTest {
protected:
    SceneObject* Box(const std::string& name, Vector3 position, Vector3 size = Vector3(1.0f), bool trigger = false) {
        SceneObject* object = SceneObject::Create(name);
        object->Transform().SetPosition(position);
        auto* collider = object->AddComponent<BoxCollider>();
        collider->size = size;
        collider->isTrigger = trigger;
        object->AddComponent<Listener>();
        return object;
    }
    Rigidbody* Body(SceneObject* object, Vector3 velocity, bool kinematic = false) {
        auto* body = object->AddComponent<Rigidbody>();
        body->velocity = velocity;
        body->isKinematic = kinematic;
        return body;
    }
    static Listener& Heard(SceneObject* object) { return *object->GetComponent<Listener>(); }
};

} // namespace

TEST_F(PhysicsTest, DynamicBodyStopsTouchingTheFirstSolidAndBothHearOnce) {
    SceneObject* piece = Box("piece", {0, 0, -1}, Vector3(0.9f));
    Rigidbody* body = Body(piece, {20, 0, 0});
    SceneObject* wall = Box("wall", {5, 0, 0});
    SceneObject* farWall = Box("far wall", {9, 0, 0});
    for (int i = 0; i < 20; ++i) Physics::Step(0.02f);

    // Touching: the piece's right face meets the wall's left face at x = 4.5.
    EXPECT_NEAR(piece->Transform().Position().x, 4.5f - 0.45f, 1e-3f);
    EXPECT_EQ(piece->Transform().Position().z, -1.0f) << "never pushed off its plane";
    EXPECT_EQ(body->velocity, Vector3(0.0f));
    EXPECT_EQ(Heard(piece).contacts, 1);
    EXPECT_EQ(Heard(wall).contacts, 1);
    EXPECT_EQ(Heard(farWall).contacts, 0);
    EXPECT_EQ(Heard(piece).others, (std::vector<std::string>{"wall"}));
}

TEST_F(PhysicsTest, FastBodyDoesNotTunnelThroughAThinWall) {
    SceneObject* piece = Box("piece", {0, 0, 0}, Vector3(0.9f));
    Body(piece, {100, 0, 0});
    Box("thin", {1.5f, 0, 0}, Vector3(0.05f, 1, 1));
    Physics::Step(0.02f);
    EXPECT_LT(piece->Transform().Position().x + 0.45f, 1.5f - 0.025f + 1e-3f);
}

TEST_F(PhysicsTest, BodyPassesAlongsideNeighboursItDoesNotTouch) {
    SceneObject* piece = Box("piece", {0, 0, 0}, Vector3(0.9f));
    Body(piece, {10, 0, 0});
    for (int x = 0; x < 5; ++x) Box("above", {static_cast<float>(x), 1, 0});
    for (int i = 0; i < 10; ++i) Physics::Step(0.02f);
    EXPECT_NEAR(piece->Transform().Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(Heard(piece).contacts, 0);
}

TEST_F(PhysicsTest, TriggersReportEnterOnceAndExitWhenTheOverlapEnds) {
    SceneObject* piece = Box("piece", {0, 0, 0}, Vector3(0.9f));
    Body(piece, {10, 0, 0});
    SceneObject* cell = Box("cell", {1, 0, 0}, Vector3(0.5f), true);
    for (int i = 0; i < 5; ++i) Physics::Step(0.02f); // x = 1: overlapping
    EXPECT_EQ(Heard(cell).enters, 1);
    EXPECT_EQ(Heard(piece).enters, 1);
    for (int i = 0; i < 10; ++i) Physics::Step(0.02f); // x = 3: gone past
    EXPECT_EQ(Heard(cell).enters, 1);
    EXPECT_EQ(Heard(cell).exits, 1);
}

TEST_F(PhysicsTest, ReEnablingAColliderReportsThePresentContactAgain) {
    SceneObject* piece = Box("piece", {0, 0, 0}, Vector3(0.9f));
    Body(piece, {0, 0, 0}, true);
    Box("cell", {0, 0, 0}, Vector3(1.0f), true);
    Physics::Step(0.02f);
    Physics::Step(0.02f);
    EXPECT_EQ(Heard(piece).enters, 1);
    auto* collider = piece->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Physics::Step(0.02f);
    EXPECT_EQ(Heard(piece).enters, 2);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidSkippingTriggersAndMaskedLayers) {
    Box("cell", {2, 0, 0}, Vector3(1.0f), true);
    SceneObject* masked = Box("masked", {3, 0, 0});
    masked->SetLayer(5);
    Box("wall", {6, 0, 0});
    Box("behind", {8, 0, 0});
    const auto hit = Physics::Raycast({0, 0, -1}, {1, 0, 0}, std::numeric_limits<float>::infinity(), ~(1u << 5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), "wall");
    EXPECT_NEAR(hit->point.x, 5.5f, 1e-5f);
    EXPECT_EQ(hit->point.z, -1.0f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5.0f, ~(1u << 5)));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST_F(PhysicsTest, RotatedWallHasARotatedFootprint) {
    SceneObject* wall = Box("wall", {0, 0, 0}, Vector3(4, 1, 1));
    wall->Transform().SetEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics::OverlapSphere({0, 1.8f, 0}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({1.8f, 0, 0}, 0.1f).empty());
    const auto hit = Physics::Raycast({-3, 1.5f, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -0.5f, 1e-4f);
}

TEST_F(PhysicsTest, ABoxTurnedAboutXOrYBlocksWhereItsShadowFallsOnThePlane) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 size;
        float halfX, halfY; // the shadow's half extents on the plane
    };
    const Case cases[] = {
        {"stood up about x: the depth runs along y", {90, 0, 0}, {1, 1, 3}, 0.5f, 1.5f},
        {"laid over about y: the width goes into depth", {0, 90, 0}, {3, 1, 1}, 0.5f, 0.5f},
        {"half turned about x", {180, 0, 0}, {2, 1, 3}, 1.0f, 0.5f},
        {"about z as before", {0, 0, 90}, {3, 1, 1}, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* wall = Box("wall", {0, 0, 0}, c.size);
        wall->Transform().SetEulerAngles(c.euler);
        for (const Vector3 way : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0)}) {
            const float reach = way.x != 0.0f ? c.halfX : c.halfY;
            const auto hit = Physics::Raycast(-way * 5.0f, way);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, 5.0f - reach, 1e-4f) << way.x << "," << way.y;
        }
        EXPECT_EQ(Physics::OverlapSphere({0, c.halfY - 0.1f, 0}, 0.05f).size(), 1u);
        EXPECT_TRUE(Physics::OverlapSphere({0, c.halfY + 0.1f, 0}, 0.05f).empty());
        EXPECT_TRUE(Physics::OverlapSphere({c.halfX + 0.1f, 0, 0}, 0.05f).empty());
        // A body sliding past stops against the shadow's edge.
        SceneObject* mover = Box("mover", {-4, 0, 0});
        Body(mover, {60, 0, 0});
        Physics::Step(0.1f);
        EXPECT_NEAR(mover->Transform().Position().x, -c.halfX - 0.5f, 1e-3f);
        Destroy(mover);
        Destroy(wall);
        RunFrames(1);
    }
}

TEST_F(PhysicsTest, OverlapSphereCountsTouchingAndIgnoresTriggersUnlessAsked) {
    Box("wall", {1, 0, 0});
    Box("cell", {-1, 0, 0}, Vector3(1.0f), true);
    EXPECT_EQ(Physics::OverlapSphere({0.35f, 0, 0}, 0.15f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0.3f, 0, 0}, 0.15f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({-0.4f, 0, 0}, 0.15f).empty());
    EXPECT_EQ(Physics::OverlapSphere({-0.4f, 0, 0}, 0.15f, AllLayers, TriggerQuery::Collide).size(), 1u);
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    SceneObject* wall = Box("wall", {5, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    wall->Transform().SetPosition({5, 3, 0});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {1, 0, 0}));
}

// A wall already in the grid that is given a new size or centre is found where it reaches
// now, by the next query and by bodies, and no longer where it was.
TEST_F(PhysicsTest, AWallGivenANewSizeOrCentreIsFoundWhereItNowReaches) {
    struct Case {
        const char* what;
        Vector3 center, size;
    };
    for (const Case& c : {Case{"taller", {0, 0, 0}, {1, 13, 1}}, Case{"moved centre", {0, 6, 0}, {1, 1, 1}}}) {
        SCOPED_TRACE(c.what);
        SceneObject* wall = Box("wall", {5, 0, 0});
        RunFrames(2); // gridded where it stands
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
        ASSERT_FALSE(Physics::Raycast({0, 6, 0}, {1, 0, 0}));
        auto* collider = wall->GetComponent<BoxCollider>();
        collider->center = c.center;
        collider->size = c.size;
        const auto hit = Physics::Raycast({0, 6, 0}, {1, 0, 0});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}).has_value(), c.size.y > 1.0f);
        SceneObject* piece = Box("piece", {0, 6, 0}, Vector3(0.9f));
        Body(piece, {10, 0, 0});
        RunFrames(30);
        EXPECT_NEAR(piece->Transform().Position().x, 4.05f, 1e-3f) << "stopped against the wall's new extent";
        EXPECT_EQ(Heard(piece).contacts, 1);
        Destroy(wall);
        Destroy(piece);
        RunFrames(1);
    }
}

// A wall gridded once and then moved keeps its shape only while its turn, its scale (its
// own or the board's above it) and its size stay the same: each change below is found by the
// next query, along the board plane's rays.
TEST_F(PhysicsTest, AWallMovedTurnedOrScaledAfterGriddingIsFoundWhereItNowStands) {
    SceneObject* board = SceneObject::Create("board");
    SceneObject* wall = Box("wall", {5, 0, 0}, {1, 4, 1});
    wall->Transform().SetParent(&board->Transform());
    struct Step {
        const char* what;
        void (*change)(Transform& board, Transform& wall);
        float rayY, distance; // along x from x = 0; below 0: nothing met
    };
    const Step steps[] = {
        {"as placed", [](Transform&, Transform&) {}, 1.5f, 4.5f},
        {"the board moved",
         [](Transform& b, Transform&) {
             b.SetPosition({3, 0, 0});
         },
         1.5f, 7.5f},
        {"the wall turned a quarter",
         [](Transform&, Transform& w) {
             w.SetLocalEulerAngles({0, 0, 90});
         },
         1.5f, -1.0f},
        {"the same, across its new length", [](Transform&, Transform&) {}, 0.0f, 6.0f},
        {"the board scaled", [](Transform& b, Transform&) { b.SetLocalScale(Vector3(2.0f)); }, 0.8f, 9.0f},
        {"the wall turned back, the board moved",
         [](Transform& b, Transform& w) {
             w.SetLocalEulerAngles({0, 0, 0});
             b.SetPosition({0, 0, 0});
         },
         3.0f, 9.0f},
        {"the wall resized and moved",
         [](Transform&, Transform& w) {
             w.Object().GetComponent<BoxCollider>()->size = {1, 1, 1};
             w.SetLocalPosition({4, 0, 0});
         },
         1.5f, -1.0f},
        {"the same, on its row", [](Transform&, Transform&) {}, 0.0f, 7.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(board->Transform(), wall->Transform());
        const auto hit = Physics::Raycast({0, step.rayY, 0}, {1, 0, 0});
        ASSERT_EQ(hit.has_value(), step.distance >= 0.0f);
        if (hit) { EXPECT_NEAR(hit->distance, step.distance, 1e-4f); }
        RunFrames(1);
    }
}

// Each report reaches a component that overrides only its own callback, or inherits it.
TEST_F(PhysicsTest, AComponentHearingOneKindOfReportHearsIt) {
    SceneObject* cell = Box("cell", {0, 0, 0}, Vector3(1.0f), true);
    auto* enters = cell->AddComponent<HearsEntersToo>();
    auto* exits = cell->AddComponent<HearsExits>();
    SceneObject* piece = Box("piece", {5, 0, 0}, Vector3(0.9f));
    Body(piece, Vector3(0.0f), true);
    auto* contacts = piece->AddComponent<HearsContacts>();
    Box("wall", {5, 3, 0});
    Physics::Step(0.02f);
    piece->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
    Physics::Step(0.02f);
    EXPECT_EQ(enters->enters, 1);
    piece->GetComponent<Rigidbody>()->MovePosition({5, 2.05f, 0}); // against the wall
    Physics::Step(0.02f);
    EXPECT_EQ(exits->exits, 1);
    EXPECT_EQ(contacts->contacts, 1);
    EXPECT_EQ(enters->enters, 1);
}

TEST_F(PhysicsTest, StepRunsInTheFrameLoopsFixedSteps) {
    SceneObject* piece = Box("piece", {0, 0, 0}, Vector3(0.9f));
    Body(piece, {1, 0, 0});
    RunFrames(60); // one second of 0.02 s steps
    EXPECT_NEAR(piece->Transform().Position().x, 1.0f, 0.021f);
}

TEST_F(PhysicsTest, BodyRestingOnARotatedWallIsStillStoppedAndCanSlideAlongIt) {
    // A wall turned a quarter (the builder's side walls): its footprint edges come out of
    // sin/cos a hair off, so the resting piece "overlaps" it by rounding.
    SceneObject* wall = Box("wall", {3, 0, 0}, Vector3(1, 9, 1));
    wall->Transform().SetEulerAngles({0, 0, -90});
    SceneObject* piece = Box("piece", {3, 0.95f, 0}, Vector3(0.9f));
    Rigidbody* body = Body(piece, {0, -10, 0});
    for (int i = 0; i < 5; ++i) {
        body->velocity = {0, -10, 0};
        Physics::Step(0.02f);
    }
    EXPECT_NEAR(piece->Transform().Position().y, 0.95f, 1e-3f) << "pushing again does not pass through";
    body->velocity = {10, 0, 0};
    Physics::Step(0.02f);
    EXPECT_NEAR(piece->Transform().Position().x, 3.2f, 1e-4f) << "sliding along the wall is free";
}

TEST_F(PhysicsTest, BoxesJustWithinTheTouchingSkinMeetAtAnyTurnAndPlace) {
    // A body beside a wall, its nearest point `gap` from the wall's. Solids closer than a
    // millimetre touch; a corner meeting a corner along the diagonal of two turned boxes is
    // found by the edges' axes, which reach a touch up to the skin x sqrt 2 away there.
    const float half = std::sqrt(0.5f); // reach of a unit box turned 45 degrees
    struct Case {
        const char* name;
        float wallTurn, pieceTurn, reach; // the piece's centre is `reach + gap` from the wall's
        float gap;
        bool touches;
    } cases[] = {
        {"face to face, touching", 0, 0, 1.0f, 4e-4f, true},
        {"face to face, a hair apart", 0, 0, 1.0f, 3e-3f, false},
        {"a corner on a face, touching", 0, 45, 0.5f + half, 4e-4f, true},
        {"a corner on a face, apart", 0, 45, 0.5f + half, 3e-3f, false},
        {"corner to corner, inside the skin's reach", 45, 45, 2 * half, 1.2e-3f, true},
        {"corner to corner, beyond it", 45, 45, 2 * half, 2e-3f, false},
    };
    for (const Vector3 origin : {Vector3(0.0f), Vector3(700.0f, -300.0f, 0.0f)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (origin.x != 0.0f ? ", far from the origin" : ""));
            SceneObject* wall = Box("wall", origin);
            wall->Transform().SetEulerAngles({0, 0, c.wallTurn});
            SceneObject* piece = Box("piece", origin + Vector3(c.reach + c.gap, 0, 0));
            piece->Transform().SetEulerAngles({0, 0, c.pieceTurn});
            Body(piece, Vector3(0.0f), true);
            Physics::Step(0.02f);
            EXPECT_EQ(Heard(piece).contacts, c.touches ? 1 : 0);
            EXPECT_EQ(Heard(wall).contacts, c.touches ? 1 : 0);
            Destroy(wall);
            Destroy(piece);
            RunFrames(1);
        }
    }
}

// What a body met is worked out again after whatever could change it between steps, whether
// the body stands over the same grid cells as before or not.
TEST_F(PhysicsTest, MeetingsFollowWhatChangedBetweenSteps) {
    struct Case {
        const char* what;
        void (*change)(SceneObject* piece, SceneObject* cell, SceneObject* enemy);
        int enters, exits, contacts; // the piece's, at the step after the change
    };
    const Case cases[] = {
        {"the piece put onto the cell",
         [](SceneObject* piece, SceneObject*, SceneObject*) {
             piece->GetComponent<Rigidbody>()->MovePosition({1.1f, 0, 0});
         },
         1, 0, 0},
        {"the piece put onto a cell in another grid cell",
         [](SceneObject* piece, SceneObject* cell, SceneObject*) {
             cell->Transform().SetPosition({4.5f, 0, 0});
             piece->GetComponent<Rigidbody>()->MovePosition({4.5f, 0, 0});
         },
         1, 0, 0},
        {"the cell grown to reach the piece",
         [](SceneObject*, SceneObject* cell, SceneObject*) {
             cell->GetComponent<BoxCollider>()->size = {2.5f, 1, 1};
         },
         1, 0, 0},
        {"the cell's centre moved onto the piece",
         [](SceneObject*, SceneObject* cell, SceneObject*) {
             cell->GetComponent<BoxCollider>()->center = {-0.7f, 0, 0};
         },
         1, 0, 0},
        {"the cell made solid where it touches the piece",
         [](SceneObject*, SceneObject* cell, SceneObject*) {
             cell->GetComponent<BoxCollider>()->isTrigger = false;
             cell->GetComponent<BoxCollider>()->size = {1.3f, 0.5f, 1};
         },
         0, 0, 1},
        {"the enemy put against the piece",
         [](SceneObject*, SceneObject*, SceneObject* enemy) {
             enemy->GetComponent<Rigidbody>()->MovePosition({0.6f, 0.9f, 0});
         },
         0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* piece = Box("piece", {0.6f, 0, 0}, Vector3(0.9f));
        Body(piece, Vector3(0.0f), true);
        SceneObject* cell = Box("cell", {1.7f, 0, 0}, Vector3(0.5f), true); // 0.4 beyond the piece
        SceneObject* enemy = Box("enemy", {0.6f, 1.5f, 0}, Vector3(0.9f));  // 0.6 above it
        Body(enemy, Vector3(0.0f), true);
        for (int i = 0; i < 3; ++i) Physics::Step(0.02f);
        ASSERT_EQ(Heard(piece).enters + Heard(piece).contacts, 0);
        c.change(piece, cell, enemy);
        Physics::Step(0.02f);
        EXPECT_EQ(Heard(piece).enters, c.enters);
        EXPECT_EQ(Heard(piece).exits, c.exits);
        EXPECT_EQ(Heard(piece).contacts, c.contacts);
        // Put back as it was, the overlap ends (a trigger's is heard) and nothing more is met.
        piece->GetComponent<Rigidbody>()->MovePosition({-5, 0, 0});
        Physics::Step(0.02f);
        EXPECT_EQ(Heard(piece).exits, c.enters);
        EXPECT_EQ(Heard(piece).enters, c.enters);
        Destroy(piece);
        Destroy(cell);
        Destroy(enemy);
        RunFrames(1);
    }
}

// A trigger switched off and on while the piece rests on it is entered again; one switched
// off as the piece moves onto it is never entered.
TEST_F(PhysicsTest, ACellSwitchedOffAndOnUnderAStillPieceIsEnteredAgain) {
    SceneObject* piece = Box("piece", {0, 0, 0}, Vector3(0.9f));
    Body(piece, Vector3(0.0f), true);
    SceneObject* cell = Box("cell", {0.3f, 0, 0}, Vector3(0.5f), true);
    SceneObject* next = Box("next", {1.3f, 0, 0}, Vector3(0.5f), true);
    Physics::Step(0.02f);
    Physics::Step(0.02f);
    EXPECT_EQ(Heard(cell).enters, 1);
    cell->GetComponent<BoxCollider>()->SetEnabled(false);
    Physics::Step(0.02f);
    cell->GetComponent<BoxCollider>()->SetEnabled(true);
    Physics::Step(0.02f);
    EXPECT_EQ(Heard(cell).enters, 2);
    next->GetComponent<BoxCollider>()->SetEnabled(false);
    piece->GetComponent<Rigidbody>()->MovePosition({1.3f, 0, 0});
    Physics::Step(0.02f);
    EXPECT_EQ(Heard(next).enters, 0);
    EXPECT_EQ(Heard(cell).exits, 1);
}

// Walls strewn over a huge area (a level file's odd coordinates) are each found where they
// stand, as are walls added near the first ones afterwards.
TEST_F(PhysicsTest, CollidersStrewnFarApartAreEachFoundWhereTheyStand) {
    const Vector3 places[] = {{0, 0, 0}, {3.0e6f, -2.0e6f, 0}, {41, 17, 0}, {-7.5e4f, 0, 0}, {-5, -9, 0}};
    std::vector<SceneObject*> walls;
    for (const Vector3& at : places) {
        walls.push_back(Box("wall", at));
        RunFrames(1); // each gridded before the next is made
    }
    for (size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE(i);
        const ColliderList found = Physics::OverlapSphere(places[i], 0.1f);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(&found[0]->Object(), walls[i]);
        EXPECT_TRUE(Physics::OverlapSphere(places[i] + Vector3(1.0f, 0, 0), 0.1f).empty());
        const auto hit = Physics::Raycast(places[i] - Vector3(3, 0, 0), {1, 0, 0}, 4.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(&hit->collider->Object(), walls[i]);
    }
}

// The grid's cells are a unit wide with their edges half-way between whole coordinates, where
// a board's unit boxes meet. Boxes on an edge, just either side of it, or sitting in one cell,
// are found by queries and steps from every side, near the origin and far from it.
TEST_F(PhysicsTest, BoxesOnAndBesideTheGridsEdgesAreFoundFromEverySide) {
    struct Probe {
        float x, y, radius;
        bool finds;
    };
    struct Case {
        const char* what;
        Vector3 at, size;
        std::vector<Probe> probes; // relative to `at`
    } cases[] = {
        {"a unit box between two edges",
         {2, 0, 0},
         Vector3(1.0f),
         {{0.6f, 0, 0.15f, true},
          {0.7f, 0, 0.15f, false},
          {-0.6f, 0, 0.15f, true},
          {0, -0.62f, 0.15f, true},
          {0, 0.66f, 0.15f, false}}},
        {"a sliver lying on an edge",
         {-3.5f, 0.5f, 0},
         {0.02f, 0.02f, 1.0f},
         {{0.12f, 0, 0.15f, true}, {-0.12f, 0, 0.15f, true}, {0, 0.14f, 0.15f, true}, {0.2f, 0.2f, 0.15f, false}}},
        {"a sliver just inside a cell",
         {0.49f, -0.49f, 0},
         {0.01f, 0.01f, 1.0f},
         {{0.1f, 0, 0.15f, true}, {-0.98f, 0, 0.15f, false}, {0, -0.1f, 0.15f, true}, {0.0f, 0.14f, 0.15f, true}}},
        {"a wall block across many edges",
         {-1, 4, 0},
         {5.0f, 1.0f, 1.0f},
         {{2.6f, 0, 0.15f, true}, {-2.6f, 0, 0.15f, true}, {0.5f, 0.6f, 0.15f, true}, {2.75f, 0, 0.15f, false}}},
    };
    for (const Vector3 origin : {Vector3(0.0f), Vector3(700.0f, -300.0f, 0.0f), Vector3(-41.0f, -17.0f, 0.0f)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", at " + std::to_string(origin.x) + " " + std::to_string(origin.y));
            SceneObject* wall = Box("wall", origin + c.at, c.size);
            for (const Probe& p : c.probes) {
                SCOPED_TRACE(std::to_string(p.x) + " " + std::to_string(p.y));
                const Vector3 centre = origin + c.at + Vector3(p.x, p.y, 0);
                EXPECT_EQ(Physics::OverlapSphere(centre, p.radius).size(), p.finds ? 1u : 0u);
                // A still body whose box reaches as far as the circle meets the wall as the query does.
                SceneObject* piece = Box("piece", centre, Vector3(2 * p.radius, 2 * p.radius, 1));
                Body(piece, Vector3(0.0f), true);
                Physics::Step(0.02f);
                EXPECT_EQ(Heard(piece).contacts, p.finds ? 1 : 0);
                Destroy(piece);
                RunFrames(1);
            }
            Destroy(wall);
            RunFrames(1);
        }
    }
}

// A body that moves within the grid cells it stood over meets what lies there: the colliders
// it keeps for those cells are tested again where it now stands.
TEST_F(PhysicsTest, ABodyMovedWithinItsGridCellsMeetsWhatLiesThere) {
    for (const float x : {0.0f, 9.0f, -12.0f}) {
        SCOPED_TRACE(x);
        SceneObject* piece = Box("piece", {x - 0.04f, 0, 0}, Vector3(0.9f)); // reaches x + 0.41
        Body(piece, Vector3(0.0f), true);
        SceneObject* cell = Box("cell", {x + 0.47f, 0, 0}, Vector3(0.02f, 0.5f, 1.0f), true); // from x + 0.46
        for (int i = 0; i < 2; ++i) Physics::Step(0.02f);
        EXPECT_EQ(Heard(piece).enters, 0);
        piece->GetComponent<Rigidbody>()->MovePosition({x + 0.04f, 0, 0}); // reaches x + 0.49
        Physics::Step(0.02f);
        EXPECT_EQ(Heard(piece).enters, 1);
        piece->GetComponent<Rigidbody>()->MovePosition({x, 0, 0}); // reaches x + 0.45
        Physics::Step(0.02f);
        EXPECT_EQ(Heard(piece).exits, 1);
        Destroy(piece);
        Destroy(cell);
        RunFrames(1);
    }
}
