// The level editor scene "EditorScene", reached only through the debug option "Editor": the
// game scene's board, managers and camera rig with its in-game interface switched off, plus
// the LevelEditor with a strip of buttons (previous, level field, next, load, save). The
// desktop window adds its inspector (App/Desktop/LevelEditorInspector).
#pragma once

namespace Scenes {

void BuildEditorScene();

} // namespace Scenes
