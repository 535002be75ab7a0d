// The runner's script lines against a booted Game scene: any line either runs or is refused as
// a usage error; none may fail inside the game. Counts of frames and seconds are kept small so
// that each input stays quick, and `quit` ends the input (a quit cannot be taken back within one
// process). The game plays a copy of the shipped resources in a scratch folder, its working
// directory, since the level editor's commands write files.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "App/Runner/ScriptRunner.h"
#include "FuzzGame.h"

#ifndef SLIDEPAINT_SOURCE_DIR
#define SLIDEPAINT_SOURCE_DIR "."
#endif

namespace {

constexpr int MaxLines = 64;
constexpr double MaxCount = 300; // frames, or seconds of waiting

// Lines whose counts would make one input run for minutes are left out (their bounds are the
// runner's own business, tested elsewhere).
bool TooLong(const std::string& line) {
    std::istringstream words(line);
    std::string command, count;
    words >> command >> count;
    if (command != "frames" && command != "wait" && command != "background") return false;
    double value = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    return error != std::errc() || !(value <= MaxCount);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The level editor's commands save levels into the resources, and a few commands take file
    // names: the game plays a copy of the shipped resources, in the scratch folder.
    const std::filesystem::path resources = Fuzz::ScratchFolder() / "resources";
    std::filesystem::copy(std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources", resources,
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(Fuzz::ScratchFolder());
    Fuzz::BootGame(resources);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshGame(0);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    int number = 0;
    for (std::string line; number < MaxLines && std::getline(script, line);) {
        ++number;
        std::string first;
        std::istringstream(line) >> first;
        if (first == "quit") break;
        if (TooLong(line)) continue;
        App::ScriptRunner runner(App::HeadlessHost(), out, err);
        runner.RunLine(line, number);
        if (runner.Status() == App::ExitStatus::Internal)
            Fuzz::Broken("a script line failed inside the game: " + err.str());
        out.str({});
        err.str({});
    }
    return 0;
}
