// The endless run as the game keeps it. See EndlessProgress.h.
#include "Flow/EndlessProgress.h"

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "Engine/Log.h"
#include "Flow/EndlessRecord.h"
#include "Levels/LevelLink.h"
#include "Vorl/File.h"

namespace {

struct Session {
    std::shared_ptr<EndlessRecord> record;
    std::vector<LevelModel> earlier; // record->boards decoded
    Levels::EndlessBoard current;
};
std::unique_ptr<Session> session;

// A seed no other run is likely to have: the device's random source mixed with the clock.
uint64_t FreshSeed() {
    std::random_device device;
    const uint64_t random = (static_cast<uint64_t>(device()) << 32) ^ device();
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return random ^ (now * 0x9E3779B97F4A7C15ull);
}

void StartNewRun(Session& run) {
    EndlessRecord& record = *run.record;
    record.version = EndlessRecord::FormatVersion;
    record.seed = FreshSeed();
    record.step = 0;
    record.boards.clear();
    run.earlier.clear();
}

// Empty when the record read is a run this build can continue (its boards decoded into
// `earlier`); otherwise what is wrong with it.
std::string Problem(const EndlessRecord& record, std::vector<LevelModel>& earlier) {
    if (record.version < 1) return "it names no format version";
    if (record.step < 0) return "its step is below 0";
    if (record.boards.size() != static_cast<size_t>(record.step))
        return "it holds " + std::to_string(record.boards.size()) + " boards won for step " +
               std::to_string(record.step);
    earlier.clear();
    earlier.reserve(record.boards.size());
    for (size_t at = 0; at < record.boards.size(); ++at) {
        Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(record.boards[at]);
        if (!decoded.level) return "board " + std::to_string(at + 1) + " does not read: " + decoded.error;
        earlier.push_back(std::move(*decoded.level));
    }
    return {};
}

Session& Run() {
    if (session) return *session;
    session = std::make_unique<Session>();
    Session& run = *session;
    Vorl::FileOpening opening;
    run.record = Vorl::File::Open<EndlessRecord>("", &opening);
    switch (opening.state) {
    case Vorl::FileState::Read:
        // A file that was opened but never held a run is a fresh one, not a damaged one.
        if (run.record->version == 0 && run.record->boards.empty() && run.record->step == 0) {
            StartNewRun(run);
        } else if (const std::string problem = Problem(*run.record, run.earlier); !problem.empty()) {
            Engine::Log::Error("The endless run's record is damaged (" + problem +
                               "); a new run starts. No other saved file is touched.");
            StartNewRun(run);
        }
        break;
    case Vorl::FileState::Missing: StartNewRun(run); break;
    case Vorl::FileState::Damaged:
    case Vorl::FileState::NotReadable:
        Engine::Log::Error("The endless run's record could not be used: " + opening.problem +
                           ". A new run starts; no other saved file is touched.");
        StartNewRun(run);
        break;
    case Vorl::FileState::Newer:
        Engine::Log::Error("The endless run's record is from a newer version of the game; this session plays a new "
                           "run that is not saved, and the record is kept as it is.");
        StartNewRun(run); // the record is not registered for saving: the file stays as it is
        break;
    }
    return run;
}

} // namespace

uint64_t EndlessProgress::Seed() { return Run().record->seed; }
int EndlessProgress::Step() { return Run().record->step; }
const std::vector<LevelModel>& EndlessProgress::Earlier() { return Run().earlier; }

void EndlessProgress::Won(const LevelModel& board) {
    Session& run = Run();
    std::string error;
    std::optional<std::string> link = Levels::LevelLink::Encode(board, &error);
    Levels::LevelLink::Decoded decoded;
    if (link) decoded = Levels::LevelLink::Decode(*link);
    if (!decoded.level) {
        // The maker only makes boards a link can carry, so this is a fault of the game: the run
        // goes on in memory, and the record keeps the step it could stand for.
        Engine::Log::Error("An endless board cannot be kept as a link (" + (link ? decoded.error : error) +
                           "); the run's record stays at step " + std::to_string(run.record->step) + ".");
        run.earlier.push_back(board);
        return;
    }
    // What a restart reads back, so the boards made after it are the same as in this session.
    run.earlier.push_back(std::move(*decoded.level));
    run.record->boards.push_back(std::move(*link));
    run.record->step += 1;
}

const Levels::EndlessBoard& EndlessProgress::Current() { return Run().current; }
void EndlessProgress::SetCurrent(Levels::EndlessBoard board) { Run().current = std::move(board); }

void EndlessProgress::Unload() { session.reset(); }
