// The level editor's inspector on the desktop: one Dear ImGui window in which the designer
// picks the level file, selects, moves, turns, sizes, adds and removes walls and enemies,
// places the camera rig and the piece, paints cells and saves (the button, or I). Everything
// goes through LevelEditor's operations, so the board stays as the game would build it.
// Drawn by DebugPanelImGui inside its ImGui frame.
#pragma once

class LevelEditor;

namespace App {

void DrawLevelEditorInspector(LevelEditor& editor);

} // namespace App
