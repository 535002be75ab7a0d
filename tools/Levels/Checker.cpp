// Sections:
//   [Files]     which ids exist, reading one through the game's reader
//   [One level] reader, model, framing, solver
//   [Report]    the per-level line, the progress line, the summary
#include "Levels/Checker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>

#include "Board/CameraFraming.h"
#include "Board/GameConfig.h"
#include "Board/LevelFile.h"
#include "Engine/JsonInstances.h"
#include "Engine/Resources.h"
#include "Levels/BoardRules.h"
#include "Levels/Framing.h"
#include "Levels/Replay.h"
#include "Levels/Solver.h"

namespace Levels {
namespace {

// The steady clock does not jump when the system time is changed, so durations cannot come out
// negative.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// snprintf cuts the text at 31 characters instead of writing past the buffer, ample for the
// seconds and degrees printed here.
std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// `left` means left-aligned, so the blanks go behind the text: Pad("7", 3) is "  7", with left it
// is "7  ". The size test also keeps the unsigned subtraction from wrapping; longer text is
// returned whole and widens its column.
std::string Pad(std::string text, size_t width, bool left = false) {
    if (text.size() < width) text.insert(left ? text.end() : text.begin(), width - text.size(), ' ');
    return text;
}

// Points the resource loader at `root` for as long as it lives.
class ResourceRoot {
public:
    // The old root is read in the initialiser list, before the body replaces it.
    explicit ResourceRoot(const std::filesystem::path& root) : _previous(Engine::Resources::Root()) {
        Engine::Resources::SetRoot(root);
    }
    // Being a destructor, this also restores the root when an exception leaves the scope. Nested
    // instances unwind in reverse order, so each puts back what it found.
    ~ResourceRoot() { Engine::Resources::SetRoot(_previous); }

private:
    std::filesystem::path _previous;
};

} // namespace

// [Files] ----------------------------------------------------------------------------------------

std::vector<int> LevelIds(const std::filesystem::path& resources) {
    std::vector<int> ids;
    std::error_code error;
    // With the error_code form, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(resources / "Levels", error)) {
        const std::string stem = entry.path().stem().string(), extension = entry.path().extension().string();
        if (extension != ".txt" && extension != ".json") continue;
        // Six digits at most keep std::stoi below within int range, so it cannot throw on a long
        // name.
        if (stem.empty() || stem.size() > 6 || !std::all_of(stem.begin(), stem.end(), ::isdigit)) continue;
        if (stem.size() > 1 && stem[0] == '0') continue; // "07" is not how an id is written
        ids.push_back(std::stoi(stem));
    }
    // Sorting comes first because std::unique drops only equal neighbours. Duplicates arise when
    // 12.txt and 12.json both exist. RunCheck also relies on the order when it takes the last id
    // as the highest.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// [One level] ------------------------------------------------------------------------------------

namespace {

// What is wrong with a file the reader refused, in a designer's words, when its text is not
// even JSON: empty, cut short, or something else. Empty for a JSON text (the reader's own
// message then says what is wrong with it).
std::string Damage(const std::string& text) {
    // Text made only of whitespace counts as empty; the parser alone would report it as cut short.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the file is empty: ";
    try {
        // The parsed value is not needed; the call matters for the exception it throws on
        // malformed text.
        const nlohmann::json parsed = nlohmann::json::parse(text);
        (void)parsed;
    } catch (const nlohmann::json::parse_error& error) {
        // The parser ran out of text before the object was complete: the start was sound.
        return error.byte >= text.size() ? "the file is cut short: " : "the file is not JSON: ";
    }
    return {};
}

// What Prepare hands on to RunCheck. After an early return the later members keep their initial
// state: board is empty if the file or the board was refused, and states is filled by Verify, so
// RunCheck uses it to decide whether there is anything to replay.
struct Prepared {
    LevelReport report;
    std::optional<Board> board;
    Solution solution;
    std::vector<State> states;
};

// Goes through reading, board, framing, solving and verifying, and returns at the first stage that
// leaves nothing to work on, with the reason in report.problem. Framing is the exception: its
// problem is held back until the end. report.ok is assigned on the last path alone.
Prepared Prepare(int id, const std::filesystem::path& resources) {
    Prepared prepared;
    LevelReport& report = prepared.report;
    report.id = id;
    const auto started = std::chrono::steady_clock::now();
    LevelFile::ReadResult read;
    std::optional<std::string> text;
    {
        // The loader is redirected for these two reads only; the block ends before the long
        // solving work starts.
        ResourceRoot root(resources);
        read = LevelFile::Read(std::to_string(id));
        // The raw text is loaded besides the parsed level so that Damage can tell an empty or cut
        // file from one with wrong content.
        text = Engine::Resources::LoadText("Levels/" + std::to_string(id));
    }
    if (!read.level) {
        // If no text could be loaded there is nothing to diagnose, and the reader's message stands
        // alone.
        report.problem = (text ? Damage(*text) : std::string()) + read.error;
        return prepared;
    }
    const LevelModel& level = *read.level;
    // The sizes and counts are filled in before the board is built, so the report line can show
    // them even for a level that fails later. A width still at 0 makes Line leave them out.
    report.width = level.Dimensions.x;
    report.height = level.Dimensions.y;
    report.walls = static_cast<int>(level.WallModels.size());
    report.enemies = static_cast<int>(level.EnemyModels.size());
    std::string problem;
    prepared.board = Board::FromLevel(level, problem);
    if (!prepared.board) {
        report.problem = problem;
        return prepared;
    }
    // A camera that does not frame the board is reported, but the level is still solved and
    // played: the two problems are independent.
    std::string framing = FramingProblem(level.CameraModel, report.width, report.height, CameraFraming::Tilt);
    // An empty text means the framing is fine, so the prefix must not be added to it.
    if (!framing.empty()) framing = "the camera record does not frame the board: " + framing;
    prepared.solution = Solve(*prepared.board);
    // The time runs from before the file is read, so it covers reading, framing and solving but
    // not the Verify call below.
    report.solveSeconds = Since(started);
    if (!prepared.solution.found) {
        report.problem = "no sequence of swipes found that wins whatever the random seeds pick (" +
                         std::to_string(prepared.solution.states) + " states searched)";
        return prepared;
    }
    std::string why;
    // The solver's answer is not taken on its word: its swipes are run again on the rules. The
    // states collected on the way are what RunCheck passes to the game replay.
    if (!Verify(*prepared.board, prepared.solution.swipes, &prepared.states, &why)) {
        report.problem = "the solver's sequence does not hold on the rules: " + why;
        return prepared;
    }
    report.swipes = static_cast<int>(prepared.solution.swipes.size());
    report.shortest = prepared.solution.shortest;
    report.solution = prepared.solution.Letters();
    // By now the level is solved and verified, so framing alone decides the outcome.
    report.ok = framing.empty();
    report.problem = framing;
    return prepared;
}

} // namespace

// Checks one level without the game replay, so its report holds what Prepare finds and nothing
// from the game itself.
LevelReport CheckFile(int id, const std::filesystem::path& resources) { return Prepare(id, resources).report; }

// [Report] ---------------------------------------------------------------------------------------

namespace {

std::string Line(const LevelReport& report, bool replayed) {
    std::string line = "level " + Pad(std::to_string(report.id), 3);
    if (report.width > 0)
        line += "  " + Pad(std::to_string(report.width) + "x" + std::to_string(report.height), 5) + "  walls " +
                Pad(std::to_string(report.walls), 2) + "  enemies " + std::to_string(report.enemies);
    if (!report.ok) return line + "  FAILED: " + report.problem;
    // " (fewest)" and " (found) " have the same length, so the columns after them line up. The
    // proof time is the sum of both parts, which are then listed separately.
    line += "  swipes " + Pad(std::to_string(report.swipes), 2) + (report.shortest ? " (fewest)" : " (found) ") +
            "  proof " + Fixed(report.solveSeconds + report.replaySeconds, 2) + " s (solve " +
            Fixed(report.solveSeconds, 2) + (replayed ? ", replay " + Fixed(report.replaySeconds, 2) : ", no replay") +
            ")  " + report.solution;
    return line;
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty, as there would be
// no element to return. With an even count the upper middle value is taken: 4, 6, 8, 10 gives 8.
int Median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// The report goes to `out` and the line that is constantly redrawn to `progress`, so the report
// can be redirected without the control sequences. Returns 1 if a checked level failed, otherwise
// 0.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& progress) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<int> found = LevelIds(options.resources);
    // Every id the game may ask for must be there: 0 to maxLevel - 1, and every file's id.
    int maxLevel = 0;
    {
        ResourceRoot root(options.resources);
        // Unloading before the read keeps a config from another root from being used; unloading
        // after it keeps this one from staying behind. Without a config, maxLevel remains 0 and
        // the files alone set the range.
        GameConfig::Unload();
        if (const GameConfig* config = GameConfig::instance()) maxLevel = config->data.maxLevel;
        GameConfig::Unload();
    }
    // Counting up to the highest id brings gaps to light: with files 0, 1 and 3 the count is 4,
    // and id 2 is checked and reported as missing.
    const int count = std::max(found.empty() ? 0 : found.back() + 1, maxLevel);
    const int first = std::max(0, options.from);
    // A negative `to` means up to the last id. With no levels at all, last is -1 and the loop
    // below does not run.
    const int last = options.to < 0 ? count - 1 : std::min(options.to, count - 1);
    out << "Checking levels " << first << " to " << last << " in " << (options.resources / "Levels").string() << "\n";
    if (maxLevel < count)
        out << "note: GameConfig's maxLevel is " << maxLevel << ", so the game plays ids 0 to " << maxLevel - 1
            << " only; " << count << " level files are checked all the same.\n";

    // One replay object serves all levels; the pointer stays null when replay is off, which the
    // loop tests.
    std::unique_ptr<GameReplay> game;
    if (options.replay) game = std::make_unique<GameReplay>(options.resources);
    std::vector<LevelReport> reports;
    for (int id = first; id <= last; ++id) {
        // The carriage return and the escape sequence that erases to the end of the line let each
        // level overwrite the previous progress text. The flush is needed because no newline
        // follows.
        if (options.progress)
            progress << "\r\033[K[" << Pad(std::to_string(id - first + 1), 3) << "/" << (last - first + 1) << ", "
                     << Fixed(Since(started), 0) << " s] level " << id << ": solving" << std::flush;
        Prepared prepared = Prepare(id, options.resources);
        LevelReport& report = prepared.report;
        // A level whose only problem is framing still gets here, because Prepare solves and
        // verifies it all the same.
        if (prepared.states.size() > 0 && game) {
            if (options.progress) progress << ", replaying" << std::flush;
            const auto replayStarted = std::chrono::steady_clock::now();
            // The seed is a fixed base plus the id, so a level gets the same seed in each run and
            // a failure can be repeated, while different levels get different seeds.
            const ReplayResult replay = game->Play(id, *prepared.board, prepared.solution.swipes, prepared.states,
                                                   0x5eed0000u + static_cast<uint32_t>(id));
            report.replaySeconds = Since(replayStarted);
            // Adds to the problem text instead of replacing it, so a framing problem from Prepare
            // and several replay problems appear together, joined by "; ".
            auto fail = [&report](const std::string& problem) {
                report.problem += (report.problem.empty() ? "" : "; ") + problem;
                report.ok = false;
            };
            if (!replay.won) fail("replay in the game: " + replay.problem);
            if (!replay.framingProblem.empty()) fail("camera: " + replay.framingProblem);
            // Quotes just the first error, which keeps the report to one line per level.
            if (!game->Errors().empty()) fail("the game logged an error while playing it: " + game->Errors().front());
            // The levels are framed for the shared tilt; the renderer draws what the scene's
            // camera sees. If the two part, every camera record is suspect.
            if (std::abs(game->SceneTilt() - CameraFraming::Tilt) > 0.01f)
                fail("the Game scene's camera is turned by " + Fixed(game->SceneTilt(), 2) +
                     " degrees, the levels are framed for CameraFraming::Tilt = " + Fixed(CameraFraming::Tilt, 2));
        }
        // Clears the progress text before the report line is written, since both streams may end
        // up on the same terminal.
        if (options.progress) progress << "\r\033[K" << std::flush;
        out << Line(report, options.replay) << "\n" << std::flush;
        // report refers into prepared, which is discarded at the end of this pass, so it can be
        // moved; nothing may read it after this line.
        reports.push_back(std::move(report));
    }

    // Summary: swipes by groups of twenty ids, then the failures again.
    out << "\nswipes of the solutions by group (min / median / max):\n";
    // Integer division moves the start down to a multiple of twenty: a first id of 25 gives the
    // group 20-39. Ids that were not checked have no report and do not count.
    for (int group = first / 20 * 20; group <= last; group += 20) {
        std::vector<int> swipes;
        for (const LevelReport& report : reports)
            if (report.ok && report.id >= group && report.id < group + 20) swipes.push_back(report.swipes);
        out << "  " << Pad(std::to_string(group), 3) << "-" << Pad(std::to_string(group + 19), 3, true) << "  ";
        // A group with no passing level prints a dash; this also keeps min_element, max_element
        // and Median from being used on an empty list.
        if (swipes.empty()) out << "-\n";
        else
            out << Pad(std::to_string(*std::min_element(swipes.begin(), swipes.end())), 2) << " / "
                << Pad(std::to_string(Median(swipes)), 2) << " / "
                << Pad(std::to_string(*std::max_element(swipes.begin(), swipes.end())), 2) << "\n";
    }
    const auto failed = std::count_if(reports.begin(), reports.end(), [](const LevelReport& r) { return !r.ok; });
    // Failed levels are left out, so this number is a part of the proven ones printed before it.
    const auto fewest =
        std::count_if(reports.begin(), reports.end(), [](const LevelReport& r) { return r.ok && r.shortest; });
    out << "\n"
        << reports.size() - static_cast<size_t>(failed) << " of " << reports.size() << " levels proven winnable"
        << (options.replay ? " and won in the game" : " (no replay)") << "; " << fewest
        << " with the fewest swipes possible; " << Fixed(Since(started), 1) << " s in all.\n";
    // The failures were already printed in their own lines; repeating them at the end saves
    // searching a long report.
    if (failed > 0) {
        out << failed << " level" << (failed == 1 ? "" : "s") << " FAILED:\n";
        for (const LevelReport& report : reports)
            if (!report.ok) out << "  level " << report.id << ": " << report.problem << "\n";
    }
    return failed > 0 ? 1 : 0;
}

} // namespace Levels
