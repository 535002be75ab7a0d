// Finding an object's components by type: its own type, a base it derives from, or a second
// base that is not a component at all, the same on the first lookup as on every later one.
#include <gtest/gtest.h>

#include "Engine/SceneObject.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

// Not a component: a part some components also are, in front of nothing (so its place in them
// is not where their Component part is).
struct Named {
    virtual ~Named() = default;
    std::string label = "named";
};

struct Shape : Component {};
struct Round final : Shape {};
struct Square final : Shape, Named {};
struct Plain final : Component {};
struct Marked : Named, Component {};

class ComponentLookupTest : public EngineTest {};

} // namespace

TEST_F(ComponentLookupTest, ObjectsFindTheirComponentsByOwnTypeByBaseAndBySecondBase) {
    // Objects of different makes, each looked up twice over: a lookup remembers what a type
    // is as another, so a wrong memory shows on the second pass or on another object.
    SceneObject* round = SceneObject::Create("round");
    Plain* roundPlain = round->AddComponent<Plain>();
    Round* roundShape = round->AddComponent<Round>();
    SceneObject* square = SceneObject::Create("square");
    Square* squareShape = square->AddComponent<Square>();
    SceneObject* marked = SceneObject::Create("marked");
    Marked* mark = marked->AddComponent<Marked>();
    Plain* markedPlain = marked->AddComponent<Plain>();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first lookups" : "lookups again");
        EXPECT_EQ(round->GetComponent<Plain>(), roundPlain);
        EXPECT_EQ(round->GetComponent<Round>(), roundShape);
        EXPECT_EQ(round->GetComponent<Shape>(), static_cast<Shape*>(roundShape));
        EXPECT_EQ(round->GetComponent<Square>(), nullptr);
        EXPECT_EQ(round->GetComponent<Named>(), nullptr);

        EXPECT_EQ(square->GetComponent<Square>(), squareShape);
        EXPECT_EQ(square->GetComponent<Shape>(), static_cast<Shape*>(squareShape));
        ASSERT_EQ(square->GetComponent<Named>(), static_cast<Named*>(squareShape));
        EXPECT_EQ(square->GetComponent<Named>()->label, "named");
        EXPECT_EQ(square->GetComponent<Round>(), nullptr);
        EXPECT_EQ(square->GetComponent<Plain>(), nullptr);

        EXPECT_EQ(marked->GetComponent<Marked>(), mark);
        EXPECT_EQ(marked->GetComponent<Named>(), static_cast<Named*>(mark));
        EXPECT_EQ(marked->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(marked->GetComponent<Plain>(), markedPlain);
        EXPECT_EQ(marked->GetComponents<Named>(), std::vector<Named*>{mark});
    }
    // A component on its way out is no longer found, whatever it is looked up as.
    Destroy(squareShape);
    EXPECT_EQ(square->GetComponent<Square>(), nullptr);
    EXPECT_EQ(square->GetComponent<Named>(), nullptr);
}
