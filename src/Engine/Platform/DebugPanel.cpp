// The debug options panel's entry list. See DebugPanel.h.
#include "Engine/Platform/DebugPanel.h"

#include <algorithm>

#include "Engine/Log.h"

namespace Engine::DebugPanel {
namespace {

// Keeps named actions in one process-wide state, beside a record of the names run and a shown
// flag. Lookups scan the list from the front, and adding checks for the name first, so no name
// appears twice.
struct Entry {
    std::string name;
    Action action;
};

struct PanelState {
    std::vector<Entry> entries;
    std::vector<std::string> invoked;
    bool shown = false;
};

PanelState& State() {
    static PanelState state;
    return state;
}

// The iterator holds only until the list next changes; end() means no such name.
std::vector<Entry>::iterator Find(const std::string& name) {
    std::vector<Entry>& entries = State().entries;
    return std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.name == name; });
}

} // namespace

void Register(const std::string& name, Action action) {
    if (!action) {
        Log::Error("Debug option \"" + name + "\" was registered without an action; it is left out.");
        return;
    }
    // Registering A, B and then A again leaves the order A, B, with A's action replaced.
    if (auto found = Find(name); found != State().entries.end()) found->action = std::move(action);
    else
        State().entries.push_back({name, std::move(action)});
}

void Unregister(const std::string& name) {
    if (auto found = Find(name); found != State().entries.end()) State().entries.erase(found);
}

bool Has(const std::string& name) { return Find(name) != State().entries.end(); }

std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const Entry& entry : State().entries) names.push_back(entry.name);
    return names;
}

bool Invoke(const std::string& name) {
    auto found = Find(name);
    if (found == State().entries.end()) return false;
    // A copy: the action may replace or remove its own entry while it runs.
    const Action action = found->action;
    // Recorded before the action runs, so an entry invoked from inside another is listed after it.
    State().invoked.push_back(name);
    Log::Info("Debug option: " + name);
    action();
    return true;
}

const std::vector<std::string>& Invoked() { return State().invoked; }

bool IsShown() { return State().shown; }
void SetShown(bool shown) { State().shown = shown; }
void Toggle() { State().shown = !State().shown; }

// Assigns into the same object, so a reference from Invoked() stays valid and then reads empty.
void Clear() { State() = PanelState{}; }

} // namespace Engine::DebugPanel
