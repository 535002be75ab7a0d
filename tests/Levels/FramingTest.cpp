// Camera records of the level tools: their projection is the engine camera's, and the record
// made for a board shows it whole in the safe area of both portrait screens, as large as the
// narrow screen allows and centred in the band between the interface above and below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Board/CameraFraming.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "EngineFixture.h"
#include "Levels/Framing.h"

using namespace Levels;

class FramingTest : public EngineTest {};

TEST_F(FramingTest, ProjectionIsTheEngineCameras) {
    const int savedWidth = Engine::Screen::width, savedHeight = Engine::Screen::height;
    Engine::SceneObject* object = Engine::SceneObject::Create("Main Camera");
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->fieldOfView = 20.6f;
    object->Transform().SetPosition({4.5f, -14.0f, -64.0f});
    object->Transform().SetLocalEulerAngles({CameraFraming::Tilt, 0.0f, 0.0f});
    const std::vector<Engine::Vector3> corners = BoardCorners(10, 14);
    for (int height : {1920, 2340}) {
        Engine::Screen::width = 1080;
        Engine::Screen::height = height;
        const ScreenExtent ours =
            Project(corners, {4.5f, -14.0f, -64.0f}, 20.6f, CameraFraming::Tilt, 1080.0f / height);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const Engine::Vector3& corner : corners) {
            const Engine::Vector3 screen = camera->WorldToScreenPoint(corner);
            left = std::min(left, screen.x / 1080.0f);
            right = std::max(right, screen.x / 1080.0f);
            bottom = std::min(bottom, screen.y / height);
            top = std::max(top, screen.y / height);
        }
        EXPECT_NEAR(ours.left, left, 1e-4f) << height;
        EXPECT_NEAR(ours.right, right, 1e-4f) << height;
        EXPECT_NEAR(ours.bottom, bottom, 1e-4f) << height;
        EXPECT_NEAR(ours.top, top, 1e-4f) << height;
    }
    Engine::Screen::width = savedWidth;
    Engine::Screen::height = savedHeight;
}

TEST_F(FramingTest, ARecordShowsItsBoardWholeLargeAndCentred) {
    const int sizes[][2] = {{5, 7}, {6, 10}, {9, 13}, {14, 20}, {12, 12}, {8, 20}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const CameraModel camera = FrameBoard(width, height);
        EXPECT_EQ(FramingProblem(camera, width, height, CameraFraming::Tilt), "");
        const std::vector<Engine::Vector3> corners = BoardCorners(width, height);
        // Seen as the scene shows it on the narrowest screen, its camera pulled in.
        const Engine::Vector3 eye =
            camera.Position + Engine::Vector3(0, 0, NarrowScreenPull(CameraFraming::Aspect9x21));
        const ScreenExtent narrow = Project(corners, eye, camera.Size, CameraFraming::Tilt, CameraFraming::Aspect9x21);
        // As large as it can be: some edge of the safe area is reached.
        const float room = std::min({narrow.left - CameraFraming::SafeLeft, CameraFraming::SafeRight - narrow.right,
                                     narrow.bottom - CameraFraming::SafeBottom, CameraFraming::SafeTop - narrow.top});
        EXPECT_LT(room, 0.005f) << narrow.left << ".." << narrow.right << " x " << narrow.bottom << ".." << narrow.top;
        EXPECT_NEAR((narrow.bottom + narrow.top) / 2, (CameraFraming::SafeBottom + CameraFraming::SafeTop) / 2, 0.02f);
        EXPECT_NEAR((narrow.left + narrow.right) / 2, 0.5f, 0.001f);
        EXPECT_FLOAT_EQ(camera.Size, CameraFraming::FieldOfView);
    }
}

TEST_F(FramingTest, AProblemNamesTheScreenAndTheEdge) {
    CameraModel camera = FrameBoard(9, 13);
    camera.Position.z *= 0.8f; // too close: on the widest screen the board spills over the top
    std::string problem = FramingProblem(camera, 9, 13, CameraFraming::Tilt);
    EXPECT_NE(problem.find("9:16"), std::string::npos) << problem;
    EXPECT_NE(problem.find("interface above"), std::string::npos) << problem;
    camera = FrameBoard(9, 13);
    camera.Position.x += 0.2f; // a little to the right: only the narrowest screen has no room for it
    problem = FramingProblem(camera, 9, 13, CameraFraming::Tilt);
    EXPECT_NE(problem.find("9:21"), std::string::npos) << problem;
    EXPECT_NE(problem.find("left edge"), std::string::npos) << problem;
    camera = FrameBoard(9, 13);
    camera.Position.y -= 4.0f; // the camera lower: the board rises into the label
    EXPECT_NE(FramingProblem(camera, 9, 13, CameraFraming::Tilt).find("interface above"), std::string::npos);
    camera.Position.y += 8.0f; // higher: it sinks into the banner
    EXPECT_NE(FramingProblem(camera, 9, 13, CameraFraming::Tilt).find("interface below"), std::string::npos);
}
