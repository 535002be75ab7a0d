// The runner's commands. Each entry parses its own arguments and throws UsageError for a bad
// one; keep every command in this one table.
#include "App/Runner/Commands.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "App/Runner/BoardCommands.h"
#include "App/Runner/DesignerCommands.h"
#include "App/Runner/EditorCommands.h"
#include "App/Runner/ScriptRunner.h"
#include "Board/BoardView.h"
#include "Board/LevelManager.h"
#include "Board/PlayerController.h"
#include "Engine/Ads/SimulatedAds.h"
#include "Engine/Application.h"
#include "Engine/Find.h"
#include "Engine/Input.h"
#include "Engine/JsonInstances.h"
#include "Engine/Log.h"
#include "Engine/Platform/DebugPanel.h"
#include "Engine/Scene.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Flow/AdAssignment.h"
#include "Flow/BoardProof.h"
#include "Flow/BoardSession.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"
#include "Flow/OneTimeNotes.h"
#include "Flow/RewardBtn.h"
#include "Flow/ScreenshotNotice.h"
#include "Scenes/MenuScene.h"
#include "Shell/UprightNotice.h"

namespace App {
namespace {

using Args = std::vector<std::string>;

void ExpectCount(const Args& args, size_t count) {
    if (args.size() != count)
        throw UsageError{"expected " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
                         std::to_string(args.size())};
}

// Bounds of the script's counts and waits: one hour of frames on the virtual clock, one hour of
// waiting, a year in the background. Past them a script line would run for hours or push the
// clock to where a frame no longer moves it.
constexpr int MaxFrames = 216000;
constexpr double MaxWaitSeconds = 3600.0;
constexpr double MaxBackgroundSeconds = 31536000.0;

int ParseCount(const std::string& text, int most) { return static_cast<int>(ParseWholeUpTo(text, most)); }

double ParseSeconds(const std::string& text, double most) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0 ||
        value > most)
        throw UsageError{Quoted(text) + " is not a number of seconds from 0 to " +
                         std::to_string(static_cast<long>(most))};
    return value;
}

bool Frames(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const int count = ParseCount(args[0], MaxFrames);
    for (int i = 0; i < count && !Engine::Application::IsQuitRequested(); ++i) runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

bool Wait(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const double until = Engine::Time::ReadRealtime() + ParseSeconds(args[0], MaxWaitSeconds);
    while (Engine::Time::ReadRealtime() + 1e-9 < until && !Engine::Application::IsQuitRequested())
        runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

bool Key(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const Engine::KeyCode key = Engine::KeyFromName(args[0]);
    if (key == Engine::KeyCode::None) throw UsageError{"unknown key " + Quoted(args[0])};
    Engine::Input::QueueKey(key, true);
    runner.Host().frame();
    Engine::Input::QueueKey(key, false);
    return true;
}

bool Background(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const double seconds = ParseSeconds(args[0], MaxBackgroundSeconds);
    Engine::Application::SetPaused(true);
    runner.Host().passTime(seconds);
    Engine::Application::SetPaused(false);
    return true;
}

bool Dump(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    if (args[0] == "state") runner.Out() << DescribeState() << '\n';
    else if (args[0] == "board")
        runner.Out() << BoardView::Picture();
    else
        throw UsageError{"unknown dump " + Quoted(args[0])};
    return true;
}

// `ads display|video ready|not-ready` switches how a simulated network fills its ads;
// `ads finish|skip|fail` ends the video in front as watched, closed early or failed, and
// `ads close` presses the close control of the overlay in front. Each then runs one frame, so
// the networks' events have reached the game when the next line runs. Nothing to answer is an
// error line, and the script goes on.
bool Ads(ScriptRunner& runner, const Args& args) {
    if (args.empty()) throw UsageError{"expected 1 or 2 arguments, got 0"};
    const std::string& what = args[0];
    const bool supply = what == "display" || what == "video";
    if (!supply && what != "finish" && what != "skip" && what != "fail" && what != "close")
        throw UsageError{"unknown ads command " + Quoted(what)};
    ExpectCount(args, supply ? 2 : 1);
    if (supply && args[1] != "ready" && args[1] != "not-ready")
        throw UsageError{Quoted(args[1]) + " is neither ready nor not-ready"};
    Engine::Ads::SimulatedAds* ads = Engine::Ads::Simulation();
    if (!ads) {
        Engine::Log::Error("ads " + what + ": the simulated ad networks are not installed in this run");
    } else if (supply) {
        const auto value = args[1] == "ready" ? Engine::Ads::Supply::Ready : Engine::Ads::Supply::NotReady;
        if (what == "display") ads->SetDisplaySupply(value);
        else
            ads->SetVideoSupply(value);
    } else {
        const bool answered = what == "finish" ? ads->Finish()
                              : what == "skip" ? ads->Skip()
                              : what == "fail" ? ads->Fail()
                                               : ads->Close();
        if (!answered)
            Engine::Log::Error("ads " + what +
                               (what == "close" ? ": no advertisement is showing" : ": no video is showing"));
    }
    runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

// What the ad networks show and AdAssignment's spacing, for `dump state`.
nlohmann::ordered_json DescribeAds() {
    using namespace Engine::Ads;
    nlohmann::ordered_json ads;
    if (!Installed()) Install(MakeDefaultNetworks()); // as the first use would
    if (SimulatedAds* simulated = Simulation(false)) {
        const ScreenState screen = simulated->Screen();
        auto strip = [](const BannerStripState& banner) {
            if (banner.phase == BannerStripState::Phase::None) return "none";
            if (banner.phase == BannerStripState::Phase::Loading) return "loading";
            return banner.visible ? "shown" : "hidden";
        };
        const DisplayAdsState display = simulated->DisplayAds();
        ads["networks"] = "simulated";
        ads["display"] = {{"supply", ToString(simulated->DisplaySupply())},
                          {"bannerTop", strip(screen.top)},
                          {"bannerBottom", strip(screen.bottom)},
                          {"interstitial", display.interstitial},
                          {"rewardedVideo", display.rewardedVideo}};
        nlohmann::ordered_json video;
        video["supply"] = ToString(simulated->VideoSupply());
        for (const std::string& placement : simulated->Settings().placements)
            video[placement] = simulated->IsPlacementReady(placement);
        ads["video"] = video;
        if (screen.overlay) {
            ads["overlay"] = {{"network", ToString(screen.overlay->source)},
                              {"kind", ToString(screen.overlay->kind)},
                              {"name", screen.overlay->name},
                              {"secondsLeft", screen.overlay->secondsLeft},
                              {"waiting", screen.waitingOverlays}};
        } else {
            ads["overlay"] = nullptr;
        }
    } else {
        ads["networks"] = "placeholder";
    }
    ads["paused"] = Engine::Application::IsPaused();
    ads["pacing"] = {{"lastAdsTime", AdAssignment::lastAdsTime},
                     {"adsFreq", AdAssignment::adsFreq()},
                     {"firstRequestSkipped", AdAssignment::Data::instance()->firstRequestSkipped}};
    return ads;
}

// --- Board commands: swipes, touches, interface presses and the board picture ---------------

// One finger goes down at the screen's centre, moves by `delta` pixels in the next frame and
// lifts in the frame after: three frames, the middle one being the moving one the game reads.
void Stroke(ScriptRunner& runner, Engine::Vector2 delta) {
    const Engine::Vector2 centre(Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f);
    Engine::Input::QueueTouchDown(0, centre);
    runner.Host().frame();
    Engine::Input::QueueTouchMove(0, centre + delta);
    runner.Host().frame();
    Engine::Input::QueueTouchUp(0, centre + delta);
    runner.Host().frame();
}

float ParsePixels(const std::string& text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError{Quoted(text) + " is not a number of pixels"};
    return value;
}

bool Swipe(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    const std::string& way = args[0];
    Engine::Vector2 delta(0.0f);
    if (way == "left") delta = {-40.0f, 0.0f};
    else if (way == "right")
        delta = {40.0f, 0.0f};
    else if (way == "up")
        delta = {0.0f, 40.0f};
    else if (way == "down")
        delta = {0.0f, -40.0f};
    else
        throw UsageError{"unknown direction " + Quoted(way)};
    Stroke(runner, delta);
    return !Engine::Application::IsQuitRequested();
}

bool TouchCommand(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 2);
    Stroke(runner, {ParsePixels(args[0]), ParsePixels(args[1])});
    return !Engine::Application::IsQuitRequested();
}

// Taps the topmost visible, interactable control bound to the handler, then runs one frame.
bool Press(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    if (!Engine::Button::PressBound(args[0]))
        Engine::Log::Error("press " + Shortened(args[0]) + ": no visible, interactable control is bound to it");
    runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

// `screenshot FILE` saves the next drawn frame as a PNG, or a JPEG when the name ends in .jpg or
// .jpeg; a relative name is taken from the working directory. Headless runs draw no frame:
// they say so and go on. A window that cannot write the file is an internal failure.
bool Screenshot(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    if (!runner.Host().screenshot) {
        Engine::Log::Error("screenshot " + Shortened(args[0]) + ": no frame is drawn in headless runs");
        return true;
    }
    if (!runner.Host().screenshot(args[0]))
        throw std::runtime_error("could not write the screenshot " + Shortened(args[0]));
    return !Engine::Application::IsQuitRequested();
}

// --- Scene flow: scene changes and the debug options panel ------------------------------------

// Asks for the scene and runs the frame at whose end it is loaded.
bool SceneCommand(ScriptRunner& runner, const Args& args) {
    ExpectCount(args, 1);
    if (!Engine::SceneManager::IsRegistered(args[0])) throw UsageError{"unknown scene " + Quoted(args[0])};
    Engine::SceneManager::LoadScene(args[0]);
    runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

// Runs a debug option as the panel would, then one frame; without a name, lists the options.
bool DebugCommand(ScriptRunner& runner, const Args& args) {
    if (args.empty()) {
        for (const std::string& name : Engine::DebugPanel::Entries()) runner.Out() << name << '\n';
        return true;
    }
    ExpectCount(args, 1);
    if (!Engine::DebugPanel::Invoke(args[0])) {
        std::string known;
        for (const std::string& name : Engine::DebugPanel::Entries()) known += (known.empty() ? "" : ", ") + name;
        throw UsageError{"no debug option " + Quoted(args[0]) + " (there is: " + known + ")"};
    }
    runner.Host().frame();
    return !Engine::Application::IsQuitRequested();
}

// `proof [SECONDS]` runs frames until the proof of the board being played is done (at most
// SECONDS of real time, 60 by default), then prints one line of JSON: the verdict, the par,
// whether it is proven, the reason when not, and the solution's swipes (U, D, L, R). Outside
// the Game scene, or when time runs out first, an error line; the script goes on.
bool ProofCommand(ScriptRunner& runner, const Args& args) {
    if (args.size() > 1) throw UsageError{"expected 0 or 1 arguments, got " + std::to_string(args.size())};
    const double seconds = args.empty() ? 60.0 : ParseSeconds(args[0], MaxWaitSeconds);
    const double until = Engine::Time::ReadRealtime() + seconds;
    auto find = [] { return Engine::FindObjectOfType<BoardProof>(); };
    // The board is built on the scene's first frame: let it come before looking.
    if (!find() || !find()->Task()) runner.Host().frame();
    while (find() && !find()->Done() && Engine::Time::ReadRealtime() + 1e-9 < until &&
           !Engine::Application::IsQuitRequested())
        runner.Host().frame();
    const BoardProof* proof = find();
    if (!proof || !proof->Task()) {
        Engine::Log::Error("proof: no board is being proven in this scene");
        return !Engine::Application::IsQuitRequested();
    }
    const Levels::ProofTask& task = *proof->Task();
    if (!task.Done())
        Engine::Log::Error("proof: the proof is still running after " + Shortened(args.empty() ? "60" : args[0]) +
                           " s");
    nlohmann::ordered_json line;
    line["verdict"] = Levels::VerdictName(task.Verdict());
    line["proven"] = task.Proven();
    line["par"] = task.Par();
    line["reason"] = task.Reason();
    line["solution"] = task.Proven() ? task.Result().Letters() : "";
    runner.Out() << line.dump() << '\n';
    return !Engine::Application::IsQuitRequested();
}

bool Quit(ScriptRunner&, const Args& args) {
    ExpectCount(args, 0);
    Engine::Application::Quit();
    return false;
}

} // namespace

int ParseWhole(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw UsageError{Quoted(text) + " is not a whole number"};
    return value;
}

long long ParseWholeUpTo(const std::string& text, long long most) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > most)
        throw UsageError{Quoted(text) + " is not a whole number from 0 to " + std::to_string(most)};
    return value;
}

std::string Shortened(const std::string& text) {
    constexpr size_t shown = 60;
    if (text.size() <= shown) return text;
    return text.substr(0, shown) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string Quoted(const std::string& text) {
    constexpr size_t shown = 60;
    if (text.size() <= shown) return "\"" + text + "\"";
    return "\"" + text.substr(0, shown) + "...\" (" + std::to_string(text.size()) + " characters)";
}

const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table{
        {"frames", "frames N", Frames},
        {"wait", "wait SECONDS", Wait},
        {"key", "key NAME", Key},
        {"background", "background SECONDS", Background},
        {"dump", "dump state|board", Dump},
        {"ads", "ads display|video ready|not-ready, or ads finish|skip|fail|close", Ads},
        {"swipe", "swipe left|right|up|down", Swipe},
        {"touch", "touch DX DY", TouchCommand},
        {"press", "press HANDLER", Press},
        {"scene", "scene NAME", SceneCommand},
        {"debug", "debug [NAME]", DebugCommand},
        {"editor", EditorUsage, EditorCommand},
        {"designer", DesignerUsage, DesignerCommand},
        {"board", BoardUsage, BoardCommand},
        {"screenshot", "screenshot FILE.png|FILE.jpg", Screenshot},
        {"proof", "proof [SECONDS]", ProofCommand},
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
    BoardView::Describe(state);
    // Where the board comes from and its proof (par 0 while not proven); the endless run's step.
    state["source"] = BoardSourceName(BoardSession::Source());
    state["proven"] = BoardSession::Proven();
    state["par"] = BoardSession::Par();
    const BoardProof* proof = Engine::FindObjectOfType<BoardProof>();
    state["verdict"] = proof && proof->Task() ? nlohmann::ordered_json(Levels::VerdictName(proof->Task()->Verdict()))
                                              : nlohmann::ordered_json();
    // The panel of a board that is not played because it is not proven.
    state["refused"] = proof ? nlohmann::ordered_json(proof->Refused()) : nlohmann::ordered_json();
    if (BoardSession::Source() == BoardSource::Endless) state["step"] = BoardSession::Step();
    // What the top bar reads ("SHARED LEVEL", "PAR 7") and the swipes of this attempt.
    const LevelManager* board = LevelManager::instance.Get();
    const PlayerController* steering = PlayerController::instance.Get();
    if (board && board->leveltext) {
        state["labels"] = {{"level", board->leveltext->text},
                           {"par", proof && proof->parText ? proof->parText->text : std::string()}};
    } else {
        state["labels"] = nullptr;
    }
    state["swipes"] = steering ? nlohmann::ordered_json(steering->Swipes) : nlohmann::ordered_json();
    // The menu's one-time notice (a level link it refused), when it shows one.
    const Engine::SceneObject* notice = Engine::FindObject(Scenes::MenuNoticeName);
    const Engine::Text* noticeText = notice ? notice->GetComponent<Engine::Text>() : nullptr;
    state["notice"] = noticeText ? nlohmann::ordered_json(noticeText->text) : nlohmann::ordered_json();
    // The game's note told once (the goal, what stars are) while it shows, and whether the
    // screen asks to be turned upright.
    const OneTimeNotes* notes = Engine::FindObjectOfType<OneTimeNotes>();
    state["note"] = notes ? nlohmann::ordered_json(notes->Showing()) : nlohmann::ordered_json();
    const UprightNotice* upright = Engine::FindObjectOfType<UprightNotice>();
    state["upright"] = upright ? nlohmann::ordered_json(upright->Showing()) : nlohmann::ordered_json();
    // The game's line about a screenshot (or a shared link) while it shows.
    const ScreenshotNotice* shot = Engine::FindObjectOfType<ScreenshotNotice>();
    const bool shotShown = shot && shot->line && shot->lineBacking && shot->lineBacking->ActiveInHierarchy();
    state["screenshotNotice"] = shotShown ? nlohmann::ordered_json(shot->line->text) : nlohmann::ordered_json();
    // The game's interstitial pacing (for the run) and whether the skip-level entry shows.
    state["lastShowAdsTime"] = GameManager::lastShowAdsTime;
    state["adsCount"] = GameManager::adsCount;
    const RewardBtn* reward = Engine::FindObjectOfType<RewardBtn>();
    state["skipLevelShown"] = reward ? nlohmann::ordered_json(reward->actived()) : nlohmann::ordered_json();
    state["ads"] = DescribeAds();
    DescribeDesigner(state);
    return state.dump();
}

} // namespace App
