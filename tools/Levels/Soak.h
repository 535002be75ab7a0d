// The soak run: the game plays its shipped levels one after another in one process, headless
// on the virtual clock, each won with the solver's swipes, while the memory it holds is sampled
// after every level. Memory that keeps growing level after level is a leak even when everything
// is freed at exit, so the run fails when it grows by more than the allowance once the warm-up
// (the first minute, or the first fifth of a counted run) is over.
//
// Two measures: the resident set (what the system sees), and, in the sanitizer build, the heap
// in use as the sanitizer's allocator counts it (the resident set there mostly holds the
// allocator's quarantine of freed blocks).
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>

namespace Levels {

struct SoakOptions {
    std::filesystem::path resources; // the folder holding Levels/ and GameConfig.json
    double minutes = 0;              // play for this long; 0: play `levels` levels
    int levels = 300;                // levels to play when no time is given
    int from = 0, to = -1;           // the ids played in turn; -1: every id found
    size_t allowedGrowth = 1 << 20;  // bytes the measure may grow after the warm-up
};

// Returns the process's exit status: 0 when every level was won and memory stayed flat.
int RunSoak(const SoakOptions& options, std::ostream& out);

} // namespace Levels
