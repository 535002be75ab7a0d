// The runner's commands. Each entry parses its own arguments and throws UsageError for a bad
// one; keep every command in this one table.
#include "App/Runner/Commands.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Flow/GameData.h"

namespace App {
namespace {

using Args = std::vector<std::string>;

void ExpectCount(const Args& args, size_t count) {
    if (args.size() != count)
        throw UsageError{"expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
                         std::to_string(args.size())};
}

int ParseCount(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        throw UsageError{"\"" + text + "\" is not a whole number of 0 or more"};
    return value;
}

double ParseSeconds(const std::string& text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0)
        throw UsageError{"\"" + text + "\" is not a number of seconds of 0 or more"};
    return value;
}

bool Frames(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const int count = ParseCount(args[0]);
    for (int i = 0; i < count && !Engine::Application::IsQuitRequested(); ++i) runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

bool Wait(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const double until = Engine::Time::ReadRealtime() + ParseSeconds(args[0]);
    while (Engine::Time::ReadRealtime() + 1e-9 < until && !Engine::Application::IsQuitRequested()) runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

bool Key(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const Engine::KeyCode key = Engine::KeyFromName(args[0]);
    if (key == Engine::KeyCode::None) throw UsageError{"unknown key \"" + args[0] + "\""};
    Engine::Input::QueueKey(key, true);
    runner.Host().frame();
    Engine::Input::QueueKey(key, false);
    return true;
}

bool Background(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const double seconds = ParseSeconds(args[0]);
    Engine::Application::SetPaused(true);
    runner.Host().passTime(seconds);
    Engine::Application::SetPaused(false);
    return true;
}

bool Dump(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    if (args[0] == "state") runner.Out() << DescribeState() << '\n';
    else throw UsageError{"unknown dump \"" + args[0] + "\""};
    return true;
}

bool Quit(ScriptRunner&, const Args& args) {
    ExpectCount(args, 0);
    Engine::Application::Quit();
    return false;
}

} // namespace

const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table{
        {"frames", "frames N", Frames},
        {"wait", "wait SECONDS", Wait},
        {"key", "key NAME", Key},
        {"background", "background SECONDS", Background},
        {"dump", "dump state", Dump},
        {"quit", "quit", Quit},
    };
    return table;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : CommandTable())
        if (name == command.name) return &command;
    return nullptr;
}

std::string DescribeState() {
    nlohmann::ordered_json state;
    state["scene"] = Engine::SceneManager::ActiveScene().Name();
    state["frame"] = Engine::Time::frameCount;
    state["realtime"] = Engine::Time::realtimeSinceStartup;
    state["time"] = Engine::Time::time;
    // The saved progress (opening the record on first use, as the game would).
    const GameData& progress = *GameData::instance();
    state["currentLevel"] = progress.currentLevel;
    state["targetLevel"] = progress.targetLevel;
    state["unlockedLevel"] = progress.unlockedLevel;
    state["levelCircle"] = progress.levelCircle;
    state["repeatAmount"] = progress.repeatAmount;
    state["isRequestRated"] = progress.isRequestRated;
    state["isHaptic"] = progress.isHaptic;
    return state.dump();
}

} // namespace App
