// Where the game keeps its files. The persistent data folder holds saved records and the
// preference store: $XDG_DATA_HOME/slidepaint (default ~/.local/share/slidepaint), or the
// folder given with --data-dir. It is created on first use.
#pragma once

#include <filesystem>

namespace Engine::Paths {

std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(const std::filesystem::path& folder);
// The default folder from the environment, ignoring any override.
std::filesystem::path DefaultPersistentDataPath();

} // namespace Engine::Paths
