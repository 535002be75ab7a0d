// What a frame would draw, read from the gathered lists with no graphics API: mesh batches per
// material (one instanced draw each), hidden and inactive renderers left out, recolours seen at
// once, particles and trails; the interface in canvas order with fills and the pressed look.
#include <gtest/gtest.h>

#include "Engine/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/SceneDrawList.h"
#include "Engine/Rendering/TrailRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIDrawList.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

// Each test builds a small scene, gathers it into a draw list and reads the batches, ribbons or
// interface items that come out. Many then change one setting and gather the same list again,
// which must show the scene as it now stands with nothing left from before. The fixture supplies
// what gathering depends on: a main camera, without which the world part stays empty, and a fixed
// screen size, from which the interface rectangles in pixels follow. The screen size is shared by
// all tests, so it is put back afterwards.
class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _width = Screen::width;
        _height = Screen::height;
        // At this size one interface unit is half a pixel; the text size and fill rectangles
        // expected below rest on that.
        Screen::width = 540;
        Screen::height = 960;
        SceneObject* cameraObject = SceneObject::Create("Main Camera");
        // The tag is what makes this the main camera, and one test takes it away again.
        cameraObject->SetTag(Camera::MainCameraTag);
        // The camera stands far back on negative z, so of two points near the board the one with
        // the smaller z is closer to it.
        cameraObject->Transform().SetPosition({2.5f, -8.0f, -35.0f});
        camera = cameraObject->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::width = _width;
        Screen::height = _height;
        EngineTest::TearDown();
    }

    // Boxes given the same material pointer are expected to share a batch. The renderer is
    // returned so a test can hide or disable it, or reach its object.
    MeshRenderer* Box(const MaterialPtr& material, Vector3 position, Vector3 scale = Vector3(1.0f)) {
        SceneObject* object = SceneObject::Create("box");
        object->Transform().SetPosition(position);
        object->Transform().SetLocalScale(scale);
        return object->AddComponent<MeshRenderer>(MeshKind::Box, material);
    }

    Camera* camera = nullptr;

private:
    int _width = 0, _height = 0;
};

} // namespace

TEST_F(DrawListTest, BoxesOfOneMaterialAreOneBatchWhateverTheOrderTheyWereMadeIn) {
    MaterialPtr tile = Material::Create("Tile", {0.9f, 0.9f, 0.95f, 1});
    MaterialPtr paint = Material::Create("Paint", {0.3f, 0.6f, 1.0f, 1});
    // Interleaved like a board built cell by cell: a tile, then its top piece.
    for (int i = 0; i < 20; ++i) {
        Box(tile, {static_cast<float>(i), 0, 0});
        Box(paint, {static_cast<float>(i), 0, -0.75f});
    }
    SceneDrawList list;
    list.Gather();
    // Forty objects but two materials on one mesh, so two batches.
    ASSERT_EQ(list.Batches().size(), 2u);
    // A batch is found by material and mesh together; the result is null when there is none.
    const DrawBatch* tiles = list.FindBatch(tile.get(), MeshKind::Box);
    const DrawBatch* paints = list.FindBatch(paint.get(), MeshKind::Box);
    ASSERT_NE(tiles, nullptr);
    ASSERT_NE(paints, nullptr);
    EXPECT_EQ(tiles->instances.size(), 20u);
    EXPECT_EQ(paints->instances.size(), 20u);
    // Each instance is placed where its object is, at its scale.
    EXPECT_FLOAT_EQ(paints->instances[7].model[3].x, 7.0f);
    // Column 3 of a glm matrix is its translation. Index 7 is the eighth paint box, made with i =
    // 7, so instances also keep the order in which their objects were made.
    EXPECT_FLOAT_EQ(paints->instances[7].model[3].z, -0.75f);
}

TEST_F(DrawListTest, TheSameMaterialOnAnotherMeshIsAnotherBatch) {
    MaterialPtr shared = Material::Create("Player", {0.3f, 0.6f, 1.0f, 1});
    Box(shared, {0, 0, 0});
    // Only the mesh differs from the box above, so merging by material alone would leave one
    // batch.
    SceneObject::Create("piece")->AddComponent<MeshRenderer>(MeshKind::Sphere, shared);
    SceneDrawList list;
    list.Gather();
    EXPECT_EQ(list.Batches().size(), 2u);
    EXPECT_NE(list.FindBatch(shared.get(), MeshKind::Sphere), nullptr);
}

TEST_F(DrawListTest, HiddenInactiveAndDisabledRenderersAreNotDrawn) {
    MaterialPtr wall = Material::Create("Wall", {0.2f, 0.2f, 0.3f, 1});
    Box(wall, {0, 0, 0});
    Box(wall, {1, 0, 0})->isVisible = false; // a border wall the level hides
    // The three ways out are separate: the renderer's own flag above, the whole object here and
    // the component below.
    Box(wall, {2, 0, 0})->Object().SetActive(false);
    Box(wall, {3, 0, 0})->SetEnabled(false);
    SceneDrawList list;
    list.Gather();
    ASSERT_EQ(list.InstanceCount(), 1u);
    // The boxes stand at x = 0 to 3, so the position tells which one survived.
    EXPECT_FLOAT_EQ(list.FindBatch(wall.get(), MeshKind::Box)->instances[0].model[3].x, 0.0f);
}

TEST_F(DrawListTest, ARecolourOfASharedMaterialShowsInTheNextGatherForEveryUser) {
    MaterialPtr paint = Material::Create("Paint", {1, 0, 0, 1});
    Box(paint, {0, 0, 0});
    Box(paint, {1, 0, 0});
    SceneDrawList list;
    // This first gather copies the red into the instances; the second has to read the material
    // again and not reuse those copies.
    list.Gather();
    paint->SetColor({0, 1, 0, 1});
    list.Gather();
    for (const DrawInstance& instance : list.FindBatch(paint.get(), MeshKind::Box)->instances)
        EXPECT_EQ(instance.color, (Color{0, 1, 0, 1}));
}

// See-through surfaces blend with what is already drawn behind them, so opaque ones must come
// first. Glass is made first and solid last, so keeping the order of creation would fail here.
TEST_F(DrawListTest, SeeThroughMaterialsDrawAfterOpaqueOnesAndInvisibleOnesNotAtAll) {
    MaterialPtr glass = Material::Create("Glass", {1, 1, 1, 0.5f});
    // An alpha of 0 would leave no mark on the screen, so the material gets no batch at all.
    MaterialPtr gone = Material::Create("Gone", {1, 1, 1, 0.0f});
    MaterialPtr solid = Material::Create("Solid", {1, 1, 1, 1});
    Box(glass, {0, 0, 0});
    Box(gone, {1, 0, 0});
    Box(solid, {2, 0, 0});
    SceneDrawList list;
    list.Gather();
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].material, solid.get());
    EXPECT_FALSE(list.Batches()[0].transparent);
    EXPECT_EQ(list.Batches()[1].material, glass.get());
    EXPECT_TRUE(list.Batches()[1].transparent);
}

TEST_F(DrawListTest, WithoutAMainCameraNothingInTheWorldIsGathered) {
    Box(Material::Create("Tile"), {0, 0, 0});
    // The camera still exists and is enabled; losing the tag alone is enough to leave the world
    // out.
    camera->Object().SetTag("Untagged");
    SceneDrawList list;
    list.Gather();
    EXPECT_FALSE(list.view.hasCamera);
    EXPECT_EQ(list.InstanceCount(), 0u);
}

TEST_F(DrawListTest, StorageIsReusedAndEmptiedBetweenFrames) {
    MaterialPtr a = Material::Create("A"), b = Material::Create("B");
    MeshRenderer* first = Box(a, {0, 0, 0});
    Box(b, {1, 0, 0});
    SceneDrawList list;
    list.Gather();
    EXPECT_EQ(list.Batches().size(), 2u);
    first->isVisible = false;
    list.Gather();
    ASSERT_EQ(list.Batches().size(), 1u) << "a batch with nothing left in it is not drawn";
    EXPECT_EQ(list.Batches()[0].material, b.get());
    // If the second gather added to the first, the count would be 3.
    EXPECT_EQ(list.InstanceCount(), 1u);
}

TEST_F(DrawListTest, ParticlesOfABurstAreSeeThroughInstancesInTheirOwnColours) {
    SceneObject* burst = SceneObject::Create("burst");
    auto* system = burst->AddComponent<ParticleSystem>(BurstKind::Confetti, Color{1, 0, 0, 1});
    system->count = 12;
    system->Play();
    SceneDrawList list;
    // Gathered before any frame has run, so none of the 12 particles has had time to expire.
    list.Gather();
    // Particles are filed under a null material; their colour travels with each instance instead.
    const DrawBatch* flakes = list.FindBatch(nullptr, MeshKind::Box);
    ASSERT_NE(flakes, nullptr);
    EXPECT_TRUE(flakes->transparent);
    EXPECT_EQ(flakes->instances.size(), 12u);
    // Instances follow the order of the system's particles, so the same index means the same
    // particle.
    for (size_t i = 0; i < flakes->instances.size(); ++i)
        EXPECT_EQ(flakes->instances[i].color, system->Particles()[i].color);
    system->Stop();
    list.Gather();
    EXPECT_EQ(list.InstanceCount(), 0u);
}

TEST_F(DrawListTest, ATrailIsAStripFromTheObjectBackToItsOldestPointNarrowingAndFading) {
    SceneObject* piece = SceneObject::Create("piece");
    piece->Transform().SetPosition({0, 0, -1});
    auto* trail = piece->AddComponent<TrailRenderer>();
    trail->startWidth = 0.6f;
    trail->endWidth = 0.0f;
    trail->SetSharedMaterial(Material::Create("Player", {0.2f, 0.4f, 1.0f, 1.0f}));
    // A frame runs after each placement so that the trail can record it, giving points at x = 0, 1
    // and 3.
    RunFrames(1);
    piece->Transform().SetPosition({1, 0, -1});
    RunFrames(1);
    piece->Transform().SetPosition({3, 0, -1});
    RunFrames(1);
    ASSERT_EQ(trail->PositionCount(), 3);

    SceneDrawList list;
    list.Gather();
    ASSERT_EQ(list.ribbons.size(), 1u);
    ASSERT_EQ(list.ribbons[0].count, 6u); // two vertices for each of the three points
    // Ribbons share one vertex array, and each gives its start and count in it. Vertices come in
    // pairs from the newest point to the oldest: 0 and 1 at x = 3, 2 and 3 at x = 1, 4 and 5 at x
    // = 0.
    const RibbonVertex* v = &list.ribbonVertices[list.ribbons[0].first];
    // At the head: full width across the travel (y), tinted by the material, opaque.
    EXPECT_NEAR(v[0].position.x, 3.0f, 0.05f);
    // The piece moves along x, so the strip's width lies along y and the pair is startWidth apart.
    EXPECT_NEAR(std::abs(v[0].position.y - v[1].position.y), 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(v[0].position.z, v[1].position.z) << "flat in the board's plane";
    EXPECT_FLOAT_EQ(v[0].color.b, 1.0f);
    EXPECT_FLOAT_EQ(v[0].color.a, 1.0f);
    // At the oldest point: no width, transparent.
    EXPECT_NEAR(v[4].position.x, 0.0f, 0.05f);
    // The end width is 0, so both vertices of the last pair fall on one point.
    EXPECT_NEAR(glm::distance(v[4].position, v[5].position), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v[4].color.a, 0.0f);
    // Lifted toward the camera, off the plane the piece moves in.
    EXPECT_LT(v[0].position.z, -1.0f);
}

TEST_F(DrawListTest, InterfaceDrawsCanvasesBySortingOrderWithTheirElementsInHierarchyOrder) {
    auto canvasAt = [](const char* name, int order) {
        SceneObject* object = SceneObject::Create(name);
        object->AddComponent<RectTransform>()->Stretch();
        object->AddComponent<Canvas>()->sortingOrder = order;
        return object;
    };
    // Made first but with the higher order, so its image must come last in the list.
    SceneObject* top = canvasAt("Top", 5);
    SceneObject* bottom = canvasAt("Bottom", 0);
    auto child = [](SceneObject& parent, const char* name) {
        SceneObject* object = SceneObject::Create(name);
        object->Transform().SetParent(&parent.Transform(), false);
        object->AddComponent<RectTransform>()->Stretch();
        return object;
    };
    child(*top, "Overlay")->AddComponent<Image>(Color{0, 0, 0, 0.5f});
    SceneObject* panel = child(*bottom, "Panel");
    panel->AddComponent<Image>(Color{1, 0, 0, 1});
    // A child of the panel, so its text follows the panel's image and is drawn over it.
    child(*panel, "Label")->AddComponent<Text>("HELLO", 60);
    // Fully transparent, so of the four elements only three become items.
    child(*bottom, "Invisible")->AddComponent<Image>(Color{1, 1, 1, 0});

    UIDrawList list;
    list.Gather();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].kind, UIDrawItem::Kind::Image);
    EXPECT_EQ(list.items[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.items[1].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(list.items[1].text, "HELLO");
    EXPECT_FLOAT_EQ(list.items[1].pixelSize, 60.0f * 0.5f) << "reference units scaled to a 540 x 960 screen";
    EXPECT_EQ(list.items[2].canvasOrder, 5);
    // Both the canvas and the overlay are stretched, so the image covers the whole screen in
    // pixels.
    EXPECT_EQ(list.items[2].rect, (Rect{0, 0, 540, 960}));

    top->GetComponent<Canvas>()->SetEnabled(false);
    list.Gather();
    EXPECT_EQ(list.items.size(), 2u) << "a disabled canvas is not drawn";
}

TEST_F(DrawListTest, StraightFillsCutTheImageAndItsPictureFromTheirOrigin) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<Canvas>();
    SceneObject* bar = SceneObject::Create("Bar");
    bar->Transform().SetParent(&canvas->Transform(), false);
    // 800 x 100 units, bottom-left at (100, 100) units: (50, 50) to (450, 100) pixels.
    bar->AddComponent<RectTransform>(Vector2(0), Vector2(0), Vector2(100, 100), Vector2(800, 100), Vector2(0));
    auto* image = bar->AddComponent<Image>(Color::White());
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    // The bar is 400 pixels wide, so a quarter is 100 pixels, from x = 50 to 150.
    image->SetFillAmount(0.25f);

    UIDrawList list;
    list.Gather();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].rect, (Rect{50, 50, 100, 50}));
    // uv.z is the right edge of the part of the picture shown. It is cut along with the rectangle,
    // so the picture is cropped and not squeezed.
    EXPECT_FLOAT_EQ(list.items[0].uv.z, 0.25f);

    image->fillOrigin = 1; // from the right
    list.Gather();
    // The right edge stays at 450 and the left one moves to 450 - 100 = 350; the picture then
    // starts at 0.75.
    EXPECT_EQ(list.items[0].rect, (Rect{350, 50, 100, 50}));
    EXPECT_FLOAT_EQ(list.items[0].uv.x, 0.75f);

    image->fillMethod = Image::FillMethod::Vertical;
    // Still 1 from the step before, so it is set back to fill from the bottom: half of 50 pixels
    // is 25, starting at y = 50.
    image->fillOrigin = 0;
    image->SetFillAmount(0.5f);
    list.Gather();
    EXPECT_EQ(list.items[0].rect, (Rect{50, 50, 400, 25}));

    image->fillMethod = Image::FillMethod::Radial360;
    list.Gather();
    // The amount is still 0.5, yet the rectangle stays whole; the item carries the amount along
    // for the backend to cut by.
    EXPECT_EQ(list.items[0].rect, (Rect{50, 50, 400, 50})) << "a radial fill is cut by the backend";
    EXPECT_TRUE(list.items[0].radial);
    EXPECT_FLOAT_EQ(list.items[0].radialAmount, 0.5f);

    image->SetFillAmount(0.0f);
    list.Gather();
    EXPECT_TRUE(list.items.empty()) << "an empty bar draws nothing";
}

TEST_F(DrawListTest, AHeldButtonDrawsItsImageDarkerWhileTheFingerIsOverIt) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<Canvas>();
    SceneObject* object = SceneObject::Create("Button");
    object->Transform().SetParent(&canvas->Transform(), false);
    object->AddComponent<RectTransform>(Vector2(0.5f), Vector2(0.5f), Vector2(0), Vector2(300, 120));
    // Green is 1.0, so once pressed it must equal the tint itself; alpha is checked to stay as it
    // was.
    object->AddComponent<Image>(Color{0.5f, 1.0f, 0.5f, 1});
    auto* button = object->AddComponent<Button>();

    UIDrawList list;
    list.Gather();
    EXPECT_EQ(list.items[0].color, (Color{0.5f, 1.0f, 0.5f, 1}));
    button->OnPointerDown();
    list.Gather();
    EXPECT_FLOAT_EQ(list.items[0].color.g, UIDrawList::PressedTint);
    EXPECT_FLOAT_EQ(list.items[0].color.a, 1.0f);
    // The button is never released here, so the change of look comes from the pointer leaving
    // alone.
    button->SetPointerInside(false); // dragged off: the normal look while still held
    list.Gather();
    EXPECT_FLOAT_EQ(list.items[0].color.g, 1.0f);
}

TEST_F(DrawListTest, ASlidingBodyIsDrawnFurtherOnInEveryFrameAndATeleportWhereItLands) {
    // Fixed steps of 0.02 s under frames of 1/60 s: five steps in six frames, so the body
    // itself stands still in one frame of six; what is drawn moves in every one.
    for (const bool interpolate : {false, true}) {
        SCOPED_TRACE(interpolate ? "interpolated" : "drawn where it stands");
        SceneObject* object = SceneObject::Create("piece");
        auto* body = object->AddComponent<Rigidbody>();
        object->AddComponent<BoxCollider>()->size = Vector3(0.5f);
        body->interpolate = interpolate;
        // 15 units a second make 0.3 a step and 0.25 a frame. The bounds below follow from this: a
        // drawn move of more than 0.1 a frame, and a lag of at most 0.3.
        body->velocity = {15.0f, 0.0f, 0.0f};
        // The mesh sits on a child of the moving object, so the smoothed position has to reach
        // children too.
        SceneObject* look = SceneObject::Create("look");
        look->Transform().SetParent(&object->Transform(), false);
        // Each pass has a material of its own, so its sphere can be looked up without meeting the
        // other pass's.
        MaterialPtr material = Material::Create(interpolate ? "Interpolated" : "Plain");
        look->AddComponent<MeshRenderer>(MeshKind::Sphere, material);
        // Gathers afresh and returns the x at which the sphere would be drawn, or -1 when there is
        // not exactly one. The motion is at positive x and the jump goes to -20, so -1 cannot pass
        // for an expected value.
        auto drawnX = [&] {
            SceneDrawList list;
            list.Gather();
            const DrawBatch* batch = list.FindBatch(material.get(), MeshKind::Sphere);
            return batch && batch->instances.size() == 1 ? batch->instances[0].model[3].x : -1.0f;
        };
        RunFrames(2);
        int framesStill = 0;
        float last = drawnX(), lastReal = body->Position().x;
        for (int frame = 0; frame < 12; ++frame) {
            RunFrames(1);
            const float drawn = drawnX(), real = body->Position().x;
            if (interpolate) {
                EXPECT_GT(drawn, last + 0.1f) << "frame " << frame;
                EXPECT_LE(drawn, real + 1e-4f) << "never ahead of the body";
                EXPECT_GE(drawn, real - 0.3f - 1e-4f) << "at most one step behind";
            } else {
                // Without interpolation the mesh is drawn at the body's own position, including
                // the frames in which that does not change.
                EXPECT_FLOAT_EQ(drawn, real);
            }
            // Counts frames in which no step ran; the position is then exactly the same, so
            // comparing floats with == is sound. Twelve frames are 0.2 s, or ten steps, which
            // leaves two still frames.
            framesStill += real == lastReal;
            last = drawn;
            lastReal = real;
        }
        EXPECT_EQ(framesStill, 2) << "the body moved in five frames of six";

        // Stopped first, so that no motion is mixed into the jump.
        body->velocity = Vector3(0.0f);
        object->Transform().SetPosition({-20.0f, 0.0f, 0.0f}); // put somewhere by code
        // No frame runs between the jump and this gather. The new place must show at once, without
        // sliding there from the old one.
        EXPECT_FLOAT_EQ(drawnX(), -20.0f);
        Destroy(object);
        // Runs a frame after the destroy, before the next pass builds its own body.
        RunFrames(1);
    }
}
