// Fitting the game scene's camera to the screen: the narrow-screen pull, the rig's xMulti and
// the orthographic presets, per screen shape; how a preset is chosen; and each build putting
// the rig back on the level's camera record.
#include <gtest/gtest.h>

#include "Engine/Rendering/Camera.h"
#include "Engine/Screen.h"
#include "Flow/AspectRaito.h"
#include "Flow/CameraController.h"
#include "Scenes/GameFixture.h"

namespace {

// Plays real scenes at chosen screen sizes and reads back what the camera, the rig and the log
// show. Engine::Screen's width and height are static and outlive a test, so the fixture keeps the
// values it found and puts them back afterwards.
class CameraFittingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _width = Engine::Screen::width;
        _height = Engine::Screen::height;
    }
    void TearDown() override {
        Engine::Screen::width = _width;
        Engine::Screen::height = _height;
        GameTest::TearDown();
    }

private:
    int _width = 0, _height = 0;
};

} // namespace

TEST_F(CameraFittingTest, EachScreenShapeGetsItsPullFollowFactorAndPreset) {
    struct Case {
        int width, height;
        float pull, xMulti, orthoSize;
        const char* preset;
    };
    // The pull is (0.6 - aspect) * 5, stopping at zero: 1080x1920 gives (0.6 - 0.5625) * 5 =
    // 0.1875, while 1200x1920, at 0.625, gets none. That second screen lies 0.0625 from the 0.5625
    // preset and 0.125 from the 0.75 one, so it takes the 1080x1920 preset.
    const Case cases[] = {
        {1080, 1920, 0.1875f, 8.0f, 10.0f, "Width: 1080, Height: 1920, Aspect: 0.5625"},
        {1200, 1920, 0.0f, 4.5f, 10.0f, "Width: 1080, Height: 1920, Aspect: 0.5625"},
        {1080, 2340, (0.6f - 1080.0f / 2340.0f) * 5.0f, 8.0f, 11.5f, "Width: 1080, Height: 2340, Aspect: 0.46153846"},
        {1536, 2048, 0.0f, 4.5f, 8.5f, "Width: 1536, Height: 2048, Aspect: 0.75"},
    };
    WriteLevel(0, {"P.."});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Engine::Screen::width = c.width;
        Engine::Screen::height = c.height;
        // The first two cases expect the same preset line, so a line left from the pass before
        // would make the count 2.
        logLines.clear();
        Play(0);
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->Transform().LocalPosition().z, c.pull, 1e-5f);
        EXPECT_EQ(camera->Transform().LocalPosition().x, 0.0f);
        EXPECT_EQ(camera->Transform().LocalPosition().y, 0.0f);
        EXPECT_EQ(CameraController::instance->xMulti, c.xMulti);
        EXPECT_EQ(camera->orthographicSize, c.orthoSize);
        EXPECT_EQ(CountLog(c.preset), 1);
    }
}

TEST(AspectPresets, TheNearestAspectWinsTheEarlierOnATieAndNoneGivesAnEmptyPreset) {
    const AspectFilter wide{1080, 1920, 10}, square{1536, 2048, 8.5f}, sameAsWide{720, 1280, 7}, empty{0, 0, 3};
    const float tall = 1080.0f / 2340.0f;
    struct Case {
        std::vector<AspectFilter> filters;
        float screen;
        float orthoSize;
    };
    // tall is about 0.4615: wide (0.5625) lies 0.10 away and square (0.75) 0.29, so wide wins in
    // either order. 720x1280 is 0.5625 as well, so there the list order decides, and the size
    // found is 10 or 7.
    const Case cases[] = {
        {{wide, square}, tall, 10.0f},
        {{square, wide}, tall, 10.0f},
        {{wide, sameAsWide}, tall, 10.0f},
        {{sameAsWide, wide}, tall, 7.0f},
        {{empty, square}, tall, 8.5f}, // a preset without a shape is replaced by any other
        {{}, tall, 0.0f},
    };
    for (const Case& c : cases) {
        AspectRaito chooser;
        chooser.filters = c.filters;
        EXPECT_EQ(chooser.Choose(c.screen).orthoSize, c.orthoSize);
    }
    // With a height of zero a plain division would be 0/0, a NaN that equals nothing; the aspect
    // has to be 0 instead.
    EXPECT_EQ(empty.Aspect(), 0.0f);
    EXPECT_EQ(AspectFilter{}.ToString(), "Width: 0, Height: 0, Aspect: 0");
}

TEST_F(CameraFittingTest, EachBuildPutsTheRigBackOnTheLevelsCameraRecord) {
    LevelModel level = Draw({"....", "P..."});
    level.CameraModel.Position = {1.5f, -9.0f, -30.0f};
    level.CameraModel.Size = 24.0f;
    WriteLevel(0, level);
    Play(0);
    CameraController* rig = CameraController::instance.Get();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->Transform().Position(), level.CameraModel.Position);
    // Both values are moved off the record, so the checks at the end can pass only if the rebuild
    // restores them.
    rig->Transform().SetPosition({0.0f, 0.0f, -5.0f});
    Engine::Camera::Main()->fieldOfView = 60.0f;
    Start();
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    // No frame is run after the press: the rig has to be back by the time PressBound returns.
    EXPECT_EQ(rig->Transform().Position(), level.CameraModel.Position);
    EXPECT_EQ(Engine::Camera::Main()->fieldOfView, 24.0f);
}
