/*
 * Turns one script line into a solver run and a single printed result line. BoardCommand picks the
 * handler by its first word and the argument count; both handlers run their ProofTask inside the
 * call, with no frame in between, and return true so that the script goes on.
 */
#include "App/Runner/BoardCommands.h"

#include <ostream>

#include "App/Runner/Commands.h"
#include "App/Runner/ScriptRunner.h"
#include "Engine/Log.h"
#include "Levels/EndlessRun.h"
#include "Levels/LevelLink.h"
#include "Levels/ProofTask.h"

namespace App {

const char* const BoardUsage = "board prove TEXT | board endless SEED STEP";

namespace {

// The endless run's steps a script may ask for: far past where the plan stops growing.
constexpr int MostStep = 100000;

bool Prove(ScriptRunner& runner, const std::string& text) {
    const Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(text);
    if (!decoded.level) {
        Engine::Log::Error("board prove: " + decoded.error);
        return true;
    }
    Levels::ProofTask task(*decoded.level);
    task.Run();
    runner.Out() << "proof verdict=" << Levels::VerdictName(task.Verdict());
    if (task.Proven()) runner.Out() << " par=" << task.Par() << " swipes=" << task.Result().Letters();
    else
        runner.Out() << " reason=\"" << task.Reason() << "\"";
    runner.Out() << "\n";
    return true;
}

bool Endless(ScriptRunner& runner, const std::string& seedText, const std::string& stepText) {
    // ParseWholeUpTo works in signed 64 bits, so seeds stop at 2^63 - 1 and the cast never meets a
    // negative value.
    const auto seed = static_cast<uint64_t>(ParseWholeUpTo(seedText, 0x7fffffffffffffffll));
    const int step = static_cast<int>(ParseWholeUpTo(stepText, MostStep));
    Levels::EndlessMaker maker(seed, step);
    maker.Run();
    const Levels::EndlessBoard& board = maker.Board();
    // Then its fewest swipes, as the game proves the next board while one is played.
    Levels::ProofTask fewest(board.level);
    fewest.Run();
    const bool proven = fewest.Proven();
    const std::optional<std::string> link = Levels::LevelLink::Encode(board.level);
    // Without a proof, par falls back to the maker's own figure and shortest is 0. A proven board
    // whose verdict is not Shortest prints the proof's par, also with shortest=0.
    runner.Out() << "endless seed=" << seed << " step=" << step << " par=" << (proven ? fewest.Par() : board.par)
                 << " shortest=" << (proven && fewest.Verdict() == Levels::ProofVerdict::Shortest ? 1 : 0)
                 << " link=" << link.value_or("-") << "\n";
    return true;
}

} // namespace

bool BoardCommand(ScriptRunner& runner, const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "prove") return Prove(runner, args[1]);
    if (args.size() == 3 && args[0] == "endless") return Endless(runner, args[1], args[2]);
    // An unknown word and a wrong argument count both end here, as with "board endless 5".
    throw UsageError{std::string("expected ") + BoardUsage};
}

} // namespace App
