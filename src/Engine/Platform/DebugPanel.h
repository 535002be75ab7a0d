// The debug options panel: named entries that the game declares at start-up and a developer
// picks from. The engine keeps the list and runs the entry picked; showing it is the
// platform's business: the desktop window draws it with Dear ImGui (F1 toggles it), headless
// runs pick entries with the runner's `debug NAME`, and nothing draws it anywhere else.
// Entries are kept in registration order. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine::DebugPanel {

using Action = std::function<void()>;

// Adds an entry, or gives the entry of that name a new action (it keeps its place).
// An empty action is refused with an error line.
void Register(const std::string& name, Action action);
void Unregister(const std::string& name);
bool Has(const std::string& name);
// The entries' names in registration order.
std::vector<std::string> Entries();

// Runs the entry's action; false (nothing runs) when no entry has that name. The action may
// register or unregister entries, the one running included.
bool Invoke(const std::string& name);
// The names invoked so far, oldest first: the panel's record in runs without a window.
const std::vector<std::string>& Invoked();

// Whether a window shows the panel; headless runs only keep the flag.
bool IsShown();
void SetShown(bool shown);
void Toggle();

// Forgets every entry, the record and the shown flag (tests).
void Clear();

} // namespace Engine::DebugPanel
