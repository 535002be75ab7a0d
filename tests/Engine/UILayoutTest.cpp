// Anchored rectangles against the 1080 × 1920 reference, on portrait and wide screens, nested
// and scaled; and the fill amount's range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/UI/Image.h"
#include "UIFixture.h"

using namespace Engine;

namespace {

// Lays out rectangles given by anchors, pivot, position and size in reference units, and compares
// the resulting screen rectangles with pixel values worked out by hand. Each table row is built
// under a new canvas at its own screen size, then nesting and scaling are checked on one fixed
// screen. The last test covers only the clamping of an image's fill amount and needs no canvas.
// The fixture puts the screen size back after each test.
struct LayoutCase {
    const char* name;
    int screenWidth, screenHeight;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // pixels, worked out by hand
};

// The tolerance of a hundredth of a pixel absorbs float rounding and the rounded decimals in the
// table, such as 216.667. The name tells which case failed, since one test checks many.
void ExpectRectNear(const Rect& actual, const Rect& expected, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << name;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << name;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << name;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << name;
}

} // namespace

// An element's size is its anchor span plus its size field, and the pivot point sits at the anchor
// plus the position. In the wide window the centre is at 1706.67 units, so a 300 wide element
// starts at 1556.67, which times 0.5625 gives 875.625 pixels. Stretched on the tall phone, the
// width is 1080 - 100 = 980 units, or 1061.667 pixels.
TEST_F(UITest, AnchoredRectanglesFollowTheReferenceResolutionOnPortraitAndWideScreens) {
    // Scale: the whole 1080 × 1920 area fits, so a 540 × 960 screen is 0.5 pixels per unit,
    // a 1170 × 2532 phone 1.0833 (matched on width), a 1920 × 1080 window 0.5625 (on height),
    // which leaves that window 3413.33 units wide.
    const LayoutCase cases[] = {
        {"bottom centre, reference screen",
         1080,
         1920,
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 200},
         {300, 120},
         {390, 200, 300, 120}},
        {"bottom centre, half-size screen",
         540,
         960,
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 200},
         {300, 120},
         {195, 100, 150, 60}},
        {"bottom centre, tall phone",
         1170,
         2532,
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 200},
         {300, 120},
         {422.5f, 216.667f, 325, 130}},
        {"bottom centre, wide window",
         1920,
         1080,
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 200},
         {300, 120},
         {875.625f, 112.5f, 168.75f, 67.5f}},
        {"top right corner inset 20, reference",
         1080,
         1920,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {100, 100},
         {960, 1800, 100, 100}},
        {"top right corner inset 20, wide window",
         1920,
         1080,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {100, 100},
         {1852.5f, 1012.5f, 56.25f, 56.25f}},
        {"stretched with 50/100 insets, tall phone",
         1170,
         2532,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {54.1667f, 108.333f, 1061.667f, 2315.333f}},
        {"centred, pivot at the top, wide window",
         1920,
         1080,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 1},
         {0, 0},
         {200, 400},
         {903.75f, 315, 112.5f, 225}},
        {"squeezed past nothing is empty",
         1080,
         1920,
         {0.2f, 0.2f},
         {0.4f, 0.4f},
         {0.5f, 0.5f},
         {0, 0},
         {-400, 0},
         {0, 0, 0, 0}},
    };
    for (const LayoutCase& c : cases) {
        // A fresh world for each row keeps the canvases of earlier rows from piling up.
        Application::ResetForTests();
        SetScreen(c.screenWidth, c.screenHeight);
        Canvas* canvas = MakeCanvas("canvas", 0);
        SceneObject* object = SceneObject::Create(c.name);
        object->Transform().SetParent(&canvas->Transform(), false);
        // The pivot goes last here but stands before the position in LayoutCase. All five are
        // Vector2, so a swapped pair would still compile.
        auto* rect = object->AddComponent<RectTransform>(c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        const Rect actual = rect->ScreenRect();
        // An all-zero expected rectangle only asks for emptiness, and its position is not
        // compared. In that row the anchors span 0.2 * 1080 = 216 units and the size takes off
        // 400, leaving -184.
        if (c.expected.IsEmpty()) EXPECT_TRUE(actual.IsEmpty()) << c.name;
        else
            ExpectRectNear(actual, c.expected, c.name);
    }
}

TEST_F(UITest, NestedRectanglesLayOutInTheirParentAndScaleAboutItsPivot) {
    Canvas* canvas = MakeCanvas("canvas", 0);
    // A panel inset by 50 units left and right and 100 top and bottom: x 50..1030, y 100..1820.
    SceneObject* panel = SceneObject::Create("panel");
    panel->Transform().SetParent(&canvas->Transform(), false);
    panel->AddComponent<RectTransform>(Vector2(0), Vector2(1), Vector2(0), Vector2(-100, -200));
    SceneObject* child = MakeRect(*panel, "child", {10, 10}, {50, 50});
    ExpectRectNear(child->GetComponent<RectTransform>()->ScreenRect(), {60, 110, 50, 50}, "in the panel");

    // Halving the panel about its centre (540, 960) moves and shrinks the child with it.
    panel->Transform().SetLocalScale({0.5f, 0.5f, 1});
    // Each corner moves halfway to the centre: 540 + (60 - 540) * 0.5 = 300 and 960 + (110 - 960)
    // * 0.5 = 535. The child's own scale is untouched, so its 25 pixel size comes from the panel
    // alone.
    ExpectRectNear(child->GetComponent<RectTransform>()->ScreenRect(), {300, 535, 25, 25}, "scaled panel");
    ExpectRectNear(panel->GetComponent<RectTransform>()->ScreenRect(), {295, 530, 490, 860}, "panel");

    // The root canvas covers the screen whatever its own fields say.
    canvas->GetComponent<RectTransform>()->sizeDelta = {10, 10};
    ExpectRectNear(canvas->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 1080, 1920}, "canvas");
}

TEST_F(UITest, FillAmountStaysBetweenEmptyAndFull) {
    Image* image = SceneObject::Create("bar")->AddComponent<Image>();
    EXPECT_EQ(image->FillAmount(), 1.0f);
    // NaN has to come back as 0: it fails every ordered comparison, so a plain min and max clamp
    // could let it through, and a stored NaN would not even equal itself.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f},
        {-0.5f, 0.0f},
        {1.7f, 1.0f},
        {0.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& [written, read] : cases) {
        image->SetFillAmount(written);
        EXPECT_EQ(image->FillAmount(), read) << "written " << written;
    }
}
