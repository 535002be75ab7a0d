// The game's entries in the debug options panel (Engine/Platform/DebugPanel.h). There is one:
// "Editor" opens the level editor scene, which has no other way in.
#pragma once

namespace Shell {

// Stops every running tween without completing it, then loads "EditorScene".
void Editor();

// Declares the entries; safe to call more than once.
void RegisterDebugEntries();

} // namespace Shell
