// Placing a level's camera record: the rig position from which the main camera, turned by the
// fixed tilt of Board/CameraFraming.h, shows the whole board inside the safe area of every
// portrait screen from 9:16 to 9:21, as large as it can be, centred in that area. The projection
// here is the engine's (Engine::Camera::WorldToScreenPoint) written out for a camera that is
// not in a scene; the checker projects through the real scene camera as well.
#pragma once

#include <string>
#include <vector>

#include "Board/LevelModel.h"

namespace Levels {

// What must be on screen: the cells, the wall along the top edge and whatever stands on the
// board up to the piece's height, with a small margin above and below.
std::vector<Engine::Vector3> BoardCorners(int width, int height);

// Where the corners land, as fractions of the screen (0 at the left / bottom edge).
struct ScreenExtent {
    float left = 0, right = 0, bottom = 0, top = 0;
    bool behind = false; // some corner is behind the camera
};

// Projects the corners for a camera at `position` with vertical field of view `fieldOfView`
// and tilt `tilt` (degrees about x), on a screen of `aspect` = width / height.
ScreenExtent Project(const std::vector<Engine::Vector3>& corners, const Engine::Vector3& position, float fieldOfView,
                     float tilt, float aspect);

// Empty when the extent lies in the safe area; otherwise which edge it crosses and by how much.
std::string SafeAreaProblem(const ScreenExtent& extent);

// The camera record of a W x H board with the shipped tilt and field of view.
CameraModel FrameBoard(int width, int height);

// How far the Game scene's camera stands nearer the board than its rig on a screen of `aspect`:
// its narrow-screen pull (Flow/CameraAspect3D, design shape 960 x 1600, up to 5 units) moves
// it along the rig's z by (0.6 - aspect) x 5 on screens narrower than 0.6.
float NarrowScreenPull(float aspect);

// Empty when the record frames the board on the 9:16, 9:19.5 and 9:21 screens, with the camera where the scene puts
// it (pulled in) and where the record says (were the pull ever taken away); otherwise the
// screen and the edge that fails.
std::string FramingProblem(const CameraModel& camera, int width, int height, float tilt);

} // namespace Levels
