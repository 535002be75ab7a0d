// The closing table of `make bench`: reads the JSON results the other bench programs wrote
// (--benchmark_out) in one folder and prints the engine's figures beside their goals, one
// line each. Usage: BenchTable RESULTS_DIR. A figure whose program did not run reads "-".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Every benchmark run by name ("PlayBench/PlayLevel/min_time:1.000" is "PlayLevel").
std::map<std::string, Json> ReadResults(const fs::path& folder) {
    std::map<std::string, Json> runs;
    std::error_code error;
    // The iterator is built with an error code, so a folder that cannot be opened leaves nothing
    // to visit instead of throwing, and the table is then printed with "-" for its figures.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // With exceptions turned off, a malformed or cut-off file parses to a discarded value.
        // That value is not an object, so the next line skips the file and the other results still
        // count.
        const Json document = Json::parse(in, nullptr, false);
        if (!document.is_object() || !document.contains("benchmarks")) continue;
        // Taken by value because the manual-time case below rewrites a field, which the const
        // document would not allow.
        for (Json run : document["benchmarks"]) {
            // Aggregates (a mean or median over repetitions) are not single runs, and a run that
            // ended in an error has no figure worth showing. Left out here, such a benchmark reads
            // "-" further down.
            if (run.value("run_type", "") == "aggregate" || run.contains("error_occurred")) continue;
            std::string name = run.value("name", "");
            // Erases from the suffix to the end of the name, so arguments standing before it stay
            // in the key: "SceneReload/128/min_time:1.000" becomes "SceneReload/128", the form the
            // lookups in main use.
            if (const auto cut = name.find("/min_time"); cut != std::string::npos) name.erase(cut);
            if (const auto cut = name.find("/iterations"); cut != std::string::npos) name.erase(cut);
            // A run timed by its own clock: its figure is that time, not the whole loop's CPU.
            if (const auto cut = name.find("/manual_time"); cut != std::string::npos) {
                name.erase(cut);
                // Real and CPU time share the run's time_unit, so the value can move across
                // unconverted, and callers can go on asking every run for "cpu_time".
                run["cpu_time"] = run.value("real_time", 0.0);
            }
            // When a name occurs twice, the run read last replaces the earlier one. Directory
            // order is unspecified, so across files that need not be the newest.
            runs[name] = run;
        }
    }
    return runs;
}

// A run's time in microseconds ("cpu_time" or "real_time").
double Micros(const Json& run, const char* which) {
    // A missing time reads as 0 and a missing unit as nanoseconds. For example, 250000 "ns" and
    // 0.25 "ms" both give 250.
    const double value = run.value(which, 0.0);
    const std::string unit = run.value("time_unit", "ns");
    if (unit == "ns") return value / 1000.0;
    if (unit == "ms") return value * 1000.0;
    if (unit == "s") return value * 1e6;
    // Reached for "us", which needs no conversion, and for any unit not named above.
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: BenchTable RESULTS_DIR\n");
        return 2;
    }
    const auto runs = ReadResults(argv[1]);
    // The pointer leads into `runs`, which is not changed after this and outlives every use. Null
    // means no such run, and the helpers below turn it into "-".
    auto find = [&](const std::string& name) -> const Json* {
        const auto found = runs.find(name);
        return found == runs.end() ? nullptr : &found->second;
    };
    // The goal is only text printed beside the figure; nothing compares the two. The widths 58, 18
    // and 12 plus a space on either side match the 60, 20 and 14 dashes of the ruler line.
    auto row = [](const char* what, const std::string& figure, const char* goal) {
        std::printf("| %-58s | %18s | %-12s |\n", what, figure.c_str(), goal);
    };
    // The format must take exactly one double, since it reaches snprintf unchecked by type. Text
    // beyond 63 characters would be cut.
    auto number = [](double value, const char* format) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    // Google Benchmark writes a user counter as a field of the run's own object, next to its
    // times, so the counter's name serves directly as the key.
    auto counter = [&](const char* name, const char* key, const char* format) {
        const Json* run = find(name);
        return run && run->contains(key) ? number((*run)[key].get<double>(), format) : std::string("-");
    };
    // The scale is applied to microseconds: 0.001 turns 180 us into "0.180" ms.
    auto cpu = [&](const char* name, double scale, const char* format) {
        const Json* run = find(name);
        return run ? number(Micros(*run, "cpu_time") * scale, format) : std::string("-");
    };

    std::printf("\nEngine figures (release build; CPU time of this machine)\n\n");
    std::printf("| %-58s | %18s | %-12s |\n", "figure", "measured", "goal");
    std::printf("|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(20, '-').c_str(),
                std::string(14, '-').c_str());
    row("headless play, 20x30, 16 walls, 6 enemies (x real time)", counter("PlayLevel", "x_realtime", "%.0f"),
        ">= 2000");
    {
        const Json* play = find("PlayLevel");
        std::string figure = "-";
        if (play && play->contains("swipes") && play->contains("wins"))
            figure = number((*play)["swipes"].get<double>(), "%.0f") + " / " +
                     number((*play)["captures"].get<double>(), "%.0f") + " / " +
                     number((*play)["wins"].get<double>(), "%.0f");
        row("  its swipes / captures / wins in the timed frames", figure, "> 0 each");
    }
    row("idle 20x30 board (x real time)", counter("IdleBoard", "x_realtime", "%.0f"), ">= 5000");
    row("warm board build, 20x30 (ms)", cpu("WarmBuild", 0.001, "%.3f"), "<= 0.2");
    row("warm board build (heap allocations)", counter("WarmBuild", "allocs", "%.0f"), "0");
    // A figure beside its reference: "12.3 us, x1.05" is the time and its ratio to the reference.
    auto beside = [&](const std::string& name, const std::string& reference) {
        const Json* run = find(name);
        const Json* base = find(reference);
        // Both runs are needed, even though the time alone could be shown without the reference.
        // Each goes through Micros, so the ratio holds even if their units differ: 13 us against
        // 10 us prints "13.00 us, x1.30".
        if (!run || !base) return std::string("-");
        return number(Micros(*run, "cpu_time"), "%.2f") + " us, x" +
               number(Micros(*run, "cpu_time") / Micros(*base, "cpu_time"), "%.2f");
    };
    for (const char* pattern : {"cut", "fragmented"})
        for (const char* side : {"10", "30", "100", "128"}) {
            // Gives keys such as "Capture/cut/10", which must match the registered benchmark, case
            // and argument names exactly, or the row reads "-".
            const std::string args = std::string("/") + pattern + "/" + side;
            const std::string what =
                std::string("capture vs straightforward BFS, ") + pattern + " " + side + "x" + side;
            row(what.c_str(), beside("Capture" + args, "Reference" + args), "<= x1.30");
        }
    for (const char* pattern : {"cut", "fragmented"})
        for (const char* side : {"10", "30", "100", "128"}) {
            const std::string args = std::string("/") + pattern + "/" + side;
            const std::string what = std::string("game's capture vs the flood, ") + pattern + " " + side + "x" + side;
            // Capture, measured against the reference above, is itself the base here.
            row(what.c_str(), beside("GameCapture" + args, "Capture" + args), "<= x3");
        }
    {
        // A 128x128 board has 16384 cells and a 20x20 one 400, about 41 times fewer. A reload
        // linear in cells keeps the cost per cell level, near x1, while a quadratic one would show
        // about x41.
        const Json* small = find("SceneReload/20");
        const Json* large = find("SceneReload/128");
        std::string figure = "-";
        if (small && large && small->contains("us_per_cell") && large->contains("us_per_cell"))
            figure = number((*large)["us_per_cell"].get<double>(), "%.3f") + " us, x" +
                     number((*large)["us_per_cell"].get<double>() / (*small)["us_per_cell"].get<double>(), "%.2f");
        row("scene reload per cell, 128x128 vs 20x20 (linear: x1)", figure, "~ x1");
    }
    row("frame CPU, update + draw lists, painted 20x30 (ms)", cpu("GatherOnly", 0.001, "%.3f"), "<= 0.1");
    row("endless board, late plan 14x20, made and proven (ms)", cpu("EndlessLateBoard", 0.001, "%.1f"), "<= 50");
    {
        const Json* endless = find("EndlessLateBoard");
        const Json* generator = find("GeneratorLate");
        // The generator is divided by the endless board, not the other way round, so above 1 means
        // the generator is slower: 200 ms against 40 ms prints "x5.0".
        const std::string ratio =
            endless && generator ? "x" + number(Micros(*generator, "cpu_time") / Micros(*endless, "cpu_time"), "%.1f")
                                 : "-";
        row("  the generator's own way to such a board, times slower", ratio, "");
    }
    row("slowest proof of a shipped level, 5 s budget (ms)", counter("ShippedProofs", "max_ms", "%.0f"), "<= 5000");
    row("shipped levels not proven within the budget", counter("ShippedProofs", "unproven", "%.0f"), "0");
    row("proving all 200 shipped levels (ms)", cpu("ShippedProofs", 0.001, "%.0f"), "");
    // The "/3" is the benchmark's argument and part of its name, so changing the slice there means
    // changing this key too.
    row("longest proof slice asked for 3 ms, shipped levels (ms)", counter("SliceOverrun/3", "worst_ms", "%.2f"),
        "<= 4");
    row("worst frame while a link's board is proven (ms)", counter("ProvingFrames", "worst_ms", "%.2f"), "< 16.7");
    row("  its median frame meanwhile (ms)", counter("ProvingFrames", "median_ms", "%.2f"), "");
    row("  the first frame, which builds the board (ms)", counter("ProvingFrames", "build_ms", "%.2f"), "< 16.7");
    row("steady play, 20x30, 16 walls, 6 enemies, won (x realtime)", counter("SteadyPlay", "x_realtime", "%.0f"),
        ">= 10000");
    {
        const Json* play = find("SteadyPlay");
        std::string figure = "-";
        // Swipes and wins stand beside the allocations because a count of zero says little if
        // nothing was played. One missing counter blanks the whole figure.
        if (play && play->contains("allocs_per_frame") && play->contains("swipes") && play->contains("wins"))
            figure = number((*play)["allocs_per_frame"].get<double>(), "%.2f") + " / " +
                     number((*play)["swipes"].get<double>(), "%.0f") + " / " +
                     number((*play)["wins"].get<double>(), "%.0f");
        row("  heap allocations a frame / swipes / wins meanwhile", figure, "0 / >0 / >0");
    }
    row("idle 20x30 board, heap allocations a frame", counter("SteadyIdle", "allocs_per_frame", "%.2f"), "0");
    // The argument is a named one, which Google Benchmark writes as "walls:0" rather than a bare
    // "0".
    row("idle board of the runner's own start (x real time)", counter("RunnerIdle/walls:0", "x_realtime", "%.0f"),
        ">= 30000");
    row("  the same on 20x30 with 16 walls and 6 enemies", counter("RunnerIdle/walls:1", "x_realtime", "%.0f"), "");
    row("headless start to the first command's answer (ms)", counter("HeadlessStart", "game_ms", "%.1f"), "");
    row("  a trivial C++ program's start in the same loop (ms)", counter("HeadlessStart", "trivial_ms", "%.1f"), "");
    row("  the first in starts of the second (times)", counter("HeadlessStart", "ratio", "%.2f"), "<= 4");
    {
        const Json* start = find("StartToFirstFrame");
        // Wall-clock time, unlike the CPU rows: a start also includes waiting, which CPU time
        // would leave out. Dividing by 1000 turns microseconds into milliseconds.
        row("start to first frame, window (ms)", start ? number(Micros(*start, "real_time") / 1000.0, "%.0f") : "-",
            "");
    }
    std::printf("\n");
    // Success means the table was printed; missed goals and missing runs do not change the exit
    // code.
    return 0;
}
