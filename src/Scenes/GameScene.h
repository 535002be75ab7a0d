// The game scene "Game": the managers, the camera rig, the pool service with the board's three
// pools, and the in-game interface. Built by SceneCatalog.
#pragma once

namespace Scenes {

void BuildGameScene();

} // namespace Scenes
