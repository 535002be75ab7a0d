// Shipped content under Assets/Resources: level files, settings assets (<TypeName>.json),
// fonts and sounds. The root is found from the working directory, then beside the
// executable, then in the source tree the binary was built from, or given with --resources.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Resources {

// Sets the folder that holds Levels/, the settings assets and so on.
void SetRoot(const std::filesystem::path& root);
// Looks for Assets/Resources from these starting points; true when found.
bool FindRoot(const std::filesystem::path& executable, const std::filesystem::path& sourceTree = {});
const std::filesystem::path& Root();

// Reads "<root>/<path>.txt" or "<root>/<path>.json" (or the exact name); nothing when
// neither exists or the file cannot be read. Says nothing: callers log with their context.
std::optional<std::string> LoadText(const std::string& path);
// The same into `text`, reusing its storage: reading a file again that is no longer than the
// last one allocates nothing (a board build reads its level file each time). False, with
// `text` emptied, when LoadText would give nothing.
bool LoadTextInto(const std::string& path, std::string& text);
// Full path of a resource with an exact file name (fonts, sounds); empty when missing.
std::filesystem::path Locate(const std::string& fileName);

} // namespace Engine::Resources
