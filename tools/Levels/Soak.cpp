/*
 * Solves the chosen levels up front, then plays them round-robin through a single GameReplay,
 * sampling memory after each win. The first sample past the warm-up becomes the baseline, and the
 * highest sample is measured against it at the end. A level that can't be read, built or solved is
 * reported and left out, while a lost replay ends the run with status 1. The build decides which
 * measure is watched: heap in use under the address sanitizer, resident memory otherwise.
 */
#include "Levels/Soak.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Board/LevelFile.h"
#include "Levels/Checker.h"
#include "Levels/Replay.h"
#include "Levels/Solver.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through the __SANITIZE_ADDRESS__ macro
// tested below. Both definitions are identical, so a compiler that satisfies both tests gets no
// redefinition error.
#define SLIDEPAINT_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SLIDEPAINT_SOAK_ASAN 1
#endif
#ifdef SLIDEPAINT_SOAK_ASAN
// The sanitizer runtime's count of the heap in use (its header does not come with GCC here).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Levels {
namespace {

// A level ready to be played: its board, the swipes that win it and the states on the way.
struct Playable {
    int id = 0;
    Board board;
    std::vector<Direction> swipes;
    // Filled by Verify and handed to Play as the boards to expect, so it must stay in step with
    // swipes.
    std::vector<State> states;
};

// The first two fields of statm are total and resident size, counted in pages: 2560 resident pages
// of 4096 bytes give 10 MB. If the file can't be read the result is 0.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The heap in use, as the allocator counts it.
size_t HeapBytes() {
#ifdef SLIDEPAINT_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The measure the run watches: the heap in use under the sanitizer, the resident set otherwise.
size_t MemoryInUse() {
#ifdef SLIDEPAINT_SOAK_ASAN
    return HeapBytes();
#else
    return ResidentBytes();
#endif
}

const char* MeasureName() {
#ifdef SLIDEPAINT_SOAK_ASAN
    return "heap in use";
#else
    return "resident memory";
#endif
}

// Whole kilobytes, rounded toward zero: 1535 bytes prints as 1 KB.
std::string Kilobytes(long long bytes) { return std::to_string(bytes / 1024) + " KB"; }

std::optional<Playable> Prepare(int id, std::ostream& out) {
    const LevelFile::ReadResult read = LevelFile::Read(std::to_string(id));
    if (!read.level) {
        out << "level " << id << ": not played: " << read.error << "\n";
        return std::nullopt;
    }
    std::string problem;
    std::optional<Board> board = Board::FromLevel(*read.level, problem);
    if (!board) {
        out << "level " << id << ": not played: " << problem << "\n";
        return std::nullopt;
    }
    Playable playable{id, *board, {}, {}};
    const Solution solution = Solve(playable.board);
    // Verify runs only on a found solution; besides checking the swipes it fills in the states
    // that the replay compares against.
    if (!solution.found || !Verify(playable.board, solution.swipes, &playable.states)) {
        out << "level " << id << ": not played: no solution\n";
        return std::nullopt;
    }
    playable.swipes = solution.swipes;
    return playable;
}

} // namespace

int RunSoak(const SoakOptions& options, std::ostream& out) {
    using Clock = std::chrono::steady_clock;
    const std::vector<int> found = LevelIds(options.resources);
    // Built before Prepare is called, because it boots the resource folder and Prepare reads
    // levels by id alone. The same instance serves every play, so memory the game keeps between
    // levels shows up in the samples.
    GameReplay game(options.resources);
    std::vector<Playable> levels;
    for (int id : found)
        if (id >= options.from && (options.to < 0 || id <= options.to))
            if (std::optional<Playable> playable = Prepare(id, out)) levels.push_back(std::move(*playable));
    if (levels.empty()) {
        out << "soak: no level could be played\n";
        return 1;
    }
    const bool timed = options.minutes > 0;
    out << "soak: " << levels.size() << " levels solved; playing "
        << (timed ? std::to_string(static_cast<long long>(options.minutes)) + " minutes"
                  : std::to_string(options.levels) + " levels")
        << ", watching the " << MeasureName() << "\n"
        << std::flush;

    const auto started = Clock::now();
    const auto warmUp = timed ? std::chrono::duration<double>(60.0) : std::chrono::duration<double>(0.0);
    // A fifth of the run, but at least one level: 300 levels warm up for 60, and 3 levels for 1
    // because 3 / 5 is 0.
    const int warmUpLevels = timed ? 0 : std::max(1, options.levels / 5);
    std::optional<size_t> baseline, heapBaseline;
    size_t highest = 0;
    int played = 0;
    auto elapsedMinutes = [&] { return std::chrono::duration<double>(Clock::now() - started).count() / 60.0; };
    for (;; ++played) {
        // The limit is tested only between levels, so a timed run finishes the level in progress
        // and may overrun slightly.
        if (timed ? elapsedMinutes() >= options.minutes : played >= options.levels) break;
        const Playable& level = levels[static_cast<size_t>(played) % levels.size()];
        // The seed depends only on the id, so a level gets the same seed on every round.
        const ReplayResult result =
            game.Play(level.id, level.board, level.swipes, level.states, 0x5eed0000u + static_cast<uint32_t>(level.id));
        if (!result.won) {
            out << "soak: level " << level.id << " (play " << played + 1 << ") was not won: " << result.problem << "\n";
            return 1;
        }
        const size_t now = MemoryInUse();
        const bool warm = timed ? Clock::now() - started >= warmUp : played + 1 >= warmUpLevels;
        // Taken once. In a counted run of 300 this happens when played is 59, after the 60th
        // level.
        if (warm && !baseline) {
            baseline = now;
            heapBaseline = HeapBytes();
            out << "soak: after " << played + 1 << " levels the " << MeasureName() << " is " << Kilobytes(now)
                << "; it may grow by " << Kilobytes(static_cast<long long>(options.allowedGrowth)) << "\n"
                << std::flush;
        }
        highest = std::max(highest, now);
        if ((played + 1) % 100 == 0)
            out << "soak: " << played + 1 << " levels, resident " << Kilobytes(static_cast<long long>(ResidentBytes()))
                << ", heap in use " << Kilobytes(static_cast<long long>(HeapBytes())) << "\n"
                << std::flush;
    }
    // Happens when a timed run stops within its first minute, or when the level count is 0 and
    // nothing is played.
    if (!baseline) {
        out << "soak: the run ended before its warm-up did; nothing to compare\n";
        return 1;
    }
    // Uses the peak, not the last sample, so a rise that later falls back still counts.
    const long long growth = static_cast<long long>(highest) - static_cast<long long>(*baseline);
    out << "soak: " << played << " levels in " << elapsedMinutes() << " minutes; " << MeasureName() << " grew by "
        << Kilobytes(std::max(0LL, growth)) << " after the warm-up (" << (played > 0 ? growth / played : 0)
        << " bytes a level); the heap in use changed by "
        << static_cast<long long>(HeapBytes()) - static_cast<long long>(*heapBaseline) << " bytes\n";
    // Growth equal to the allowance passes; the default is 1048576 bytes, or 1024 KB.
    if (growth > static_cast<long long>(options.allowedGrowth)) {
        out << "soak: FAILED: memory grew by more than " << Kilobytes(static_cast<long long>(options.allowedGrowth))
            << "\n";
        return 1;
    }
    return 0;
}

} // namespace Levels
