// The debug options panel of the desktop window, drawn with Dear ImGui over the game: F1 shows
// and hides the list of the game's debug options (Engine/Platform/DebugPanel.h), and a click
// runs one. In the level editor scene the editor's inspector is drawn too, and mouse drags that
// the panel does not take steer the piece (the editor reads them as mouse input).
//
// It hooks itself in without the frame loop knowing: window events pass through an SDL event
// filter (the panel sees them first and keeps to itself the clicks, drags and typing meant for
// it, so they never reach the game as touches or keys), and it draws at the end of each frame,
// after the game's render stage and before the frame is captured and presented, from a
// component on an object that survives scene loads. Main thread only.
//
// Desktop GL only: on an OpenGL ES context it stays off (its GL backend is built for desktop
// GL), with one log line.
#pragma once

namespace App::DebugPanelImGui {

// Starts the panel on the window whose OpenGL context is current. Call after Boot, before the
// first frame. False (and one log line) when it could not start; the game runs on without it.
bool Install();
// Stops it and restores the previous event filter; call while the GL context still exists.
void Uninstall();
bool IsInstalled();

} // namespace App::DebugPanelImGui
