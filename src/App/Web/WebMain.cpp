// The browser entry: the page has mounted the saved-data folder (IndexedDB, read before this
// runs) and laid the resources out under /Assets/Resources; here the WebGL 2 canvas, the
// input, sound and page services go in, the game boots on the page's clock, and the frame
// loop runs one frame per animation frame of the browser (the loop never blocks).
//
// The page's scripts drive the game through window.slidepaint.command(line) (web/page.js),
// which runs one line of the runner's command table here: commands that run frames run them
// at once, each drawn, on a clock that moves 1/60 s per frame, so their effect is the same as
// on the desktop however fast the browser is.
#include <emscripten/emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "App/Desktop/GLRenderer.h"
#include "App/Runner/Boot.h"
#include "App/Runner/LaunchOptions.h"
#include "App/Runner/ScriptRunner.h"
#include "App/Web/WebAudio.h"
#include "App/Web/WebCanvas.h"
#include "App/Web/WebInput.h"
#include "App/Web/WebLibrary.h"
#include "App/Web/WebServices.h"
#include "App/Web/WorldTarget.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Engine/Rendering/SceneDrawList.h"
#include "Engine/Rendering/ScreenCapture.h"
#include "Engine/Scene.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UIDrawList.h"
#include "Flow/BoardSession.h"
#include "Shell/Loader.h"

namespace App {
namespace {

constexpr const char* DataFolder = "/data";
constexpr const char* ResourceFolder = "/Assets/Resources";

// The page's clock (performance.now), plus the time that runner commands let pass: a command
// frame moves it 1/60 s, `wait`/`background` by their seconds. It never goes back.
class PageClock final : public Engine::Clock {
public:
    double Now() const override { return emscripten_get_now() / 1000.0 + _passed; }
    void Pass(double seconds) { _passed += seconds; }

private:
    double _passed = 0.0;
};

struct WebGame {
    WebCanvas canvas;
    GLRenderer renderer;
    WorldTarget world;
    double lastAnimationFrame = 0.0; // ms, the page's clock
    bool rendererReady = false;
    bool drawing = true; // off only while the page measures the game's own work
    Engine::SceneDrawList scene;
    Engine::UIDrawList ui;
    std::shared_ptr<WebScreenshots> screenshots;
    std::shared_ptr<PageClock> clock;
    bool firstFrameDone = false;
    bool stopped = false;
    bool handedOver = false; // the page stopped the game for another tab: the page says so itself
};

WebGame& Game() {
    static WebGame* game = new WebGame(); // lives as long as the page
    return *game;
}

void Render() {
    WebGame& game = Game();
    if (!game.rendererReady || !game.drawing) return;
    game.scene.Gather();
    game.ui.Gather();
    const int width = game.canvas.DrawableWidth(), height = game.canvas.DrawableHeight();
    const int worldWidth = game.canvas.WorldWidth(), worldHeight = game.canvas.WorldHeight();
    if (game.world.Begin(worldWidth, worldHeight)) {
        game.renderer.DrawWorld(game.scene, worldWidth, worldHeight);
        game.world.Present(width, height);
    } else {
        game.renderer.DrawWorld(game.scene, width, height);
    }
    game.renderer.DrawInterface(game.ui, width, height);
}

void StopWhenQuit() {
    WebGame& game = Game();
    if (game.stopped || !Engine::Application::IsQuitRequested()) return;
    game.stopped = true;
    emscripten_cancel_main_loop();
    if (!game.handedOver) slidepaint_show_message("The game has closed; reload the page to play again.");
}

// One frame: the canvas follows the page's size, the engine runs its frame (drawing in its
// render stage), and screenshots asked for are taken from the drawn picture.
void RunFrame() {
    WebGame& game = Game();
    if (game.stopped) return;
    game.canvas.BeginFrame();
    Engine::Application::Frame();
    AskForFocusedText();
    if (game.screenshots) game.screenshots->WritePending();
    if (!game.firstFrameDone) {
        game.firstFrameDone = true;
        slidepaint_first_frame(game.rendererReady ? 1 : 0);
    }
    StopWhenQuit();
}

// A hidden page gets no animation frames; the game is paused then and needs none. A pause of
// the game's own (an advertisement's overlay in front) is no reason to stop: the overlay's
// countdown, its close control and what it hands back when it ends all run in frames. The
// time between the frames the player sees sets the world's render scale.
void AnimationFrame() {
    WebGame& game = Game();
    const double now = emscripten_get_now();
    if (game.lastAnimationFrame > 0.0) game.canvas.FrameShown((now - game.lastAnimationFrame) / 1000.0);
    game.lastAnimationFrame = now;
    if (!PageHidden()) RunFrame();
}

RunnerHost PageHost() {
    RunnerHost host;
    host.frame = [] {
        Game().clock->Pass(Engine::VirtualClock::FrameStep);
        RunFrame();
    };
    host.passTime = [](double seconds) { Game().clock->Pass(seconds); };
    host.screenshot = [](const std::string& file) {
        Game().clock->Pass(Engine::VirtualClock::FrameStep);
        RunFrame();
        return Game().canvas.Capture(file);
    };
    return host;
}

struct CommandResult {
    std::string output;
    std::string errors;
};

CommandResult& LastCommand() {
    static CommandResult result;
    return result;
}

int Start(int argc, char** argv) {
    std::string error;
    auto options = ParseLaunchOptions(argc, argv, error);
    if (!options) {
        Engine::Log::Error("the page's options are not understood: " + error);
        options = LaunchOptions{};
    }
    if (options->dataDir.empty()) options->dataDir = DataFolder;
    if (options->resources.empty()) options->resources = ResourceFolder;

    WebGame& game = Game();
    Engine::Application::isHeadless = false;
    if (!game.canvas.Open(error)) {
        // Without a picture the game still runs (and the page's commands still answer).
        Engine::Log::Error("graphics: " + error);
        slidepaint_show_message("This browser cannot show the game: it offers no WebGL 2. "
                                "Try a current browser, or turn hardware acceleration on.");
    } else if (!game.renderer.Initialize(true, error)) {
        Engine::Log::Error("graphics: the renderer could not start: " + error);
        slidepaint_show_message("The game's graphics could not start on this browser.");
    } else {
        game.rendererReady = true;
        // A phone's GPU and a software renderer alike draw one long vertex stream faster than
        // hundreds of instances of a cube.
        game.renderer.SetExpandInstances(true);
    }

    InstallWebInput(game.canvas);
    InstallWebAudio();
    InstallWebServices();
    game.screenshots = InstallWebScreenshots(game.canvas);
    Engine::Application::SetStageHook(Engine::FrameStage::Render, Render);

    if (!Boot(*options, false, error)) {
        Engine::Log::Error(error + "; starting in the first scene instead");
        options->scene.clear();
        if (!Boot(*options, false, error)) {
            Engine::Log::Error(error);
            return 1;
        }
    }
    game.clock = std::make_shared<PageClock>();
    Engine::Time::SetClock(game.clock);
    emscripten_set_main_loop(AnimationFrame, 0, false);
    return 0;
}

} // namespace
} // namespace App

extern "C" {

// Runs one line of the runner's commands; returns the runner's status for it (0 ok, 1 an
// internal failure, 2 a bad line). What it printed is in slidepaint_command_output(), its
// error lines in slidepaint_command_errors().
EMSCRIPTEN_KEEPALIVE int slidepaint_command(const char* line) {
    std::ostringstream out, err;
    App::ScriptRunner runner(App::PageHost(), out, err);
    runner.RunLine(line ? line : "", 1);
    App::LastCommand() = {out.str(), err.str()};
    App::StopWhenQuit();
    return static_cast<int>(runner.Status());
}

EMSCRIPTEN_KEEPALIVE const char* slidepaint_command_output() { return App::LastCommand().output.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* slidepaint_command_errors() { return App::LastCommand().errors.c_str(); }

// Where the visible control bound to `handler` is, as "x y" in CSS pixels from the canvas's
// top left (empty when there is none): the page's tests tap controls where a player would.
EMSCRIPTEN_KEEPALIVE const char* slidepaint_locate(const char* handler) {
    static std::string answer;
    answer.clear();
    const Engine::Button* button = Engine::Button::FindBound(handler ? handler : "");
    const App::WebCanvas& canvas = App::Game().canvas;
    if (!button || canvas.DrawableWidth() <= 0 || canvas.DrawableHeight() <= 0) return answer.c_str();
    const Engine::Vector2 centre = button->ScreenRect().Center();
    const double x = centre.x * canvas.CssWidth() / canvas.DrawableWidth();
    const double y = (1.0 - centre.y / canvas.DrawableHeight()) * canvas.CssHeight();
    answer = std::to_string(x) + " " + std::to_string(y);
    return answer.c_str();
}

// Opens a level link while the game runs (the page's address changed to "#level=TEXT"): a sound
// board is played at once, a bad one is refused on the menu with its notice. During the start
// screen the link only changes where the start screen goes next.
EMSCRIPTEN_KEEPALIVE void slidepaint_open_level(const char* text) {
    const bool opened = BoardSession::OpenLink(text ? text : "");
    const std::string next = opened ? "Game" : "MHome";
    if (Engine::SceneManager::ActiveScene().Name() == "Start" && Loader::instance) Loader::instance->sceneToLoad = next;
    else
        Engine::SceneManager::LoadScene(next);
}

// The page's word on a screenshot it was handed (slidepaint_share_file): 1 shared, 2 not
// shared, 3 downloaded, anything else lost.
EMSCRIPTEN_KEEPALIVE void slidepaint_screenshot_handed_over(const char* path, int outcome) {
    using Engine::CaptureOutcome;
    const CaptureOutcome what = outcome == 1   ? CaptureOutcome::Shared
                                : outcome == 2 ? CaptureOutcome::NotShared
                                : outcome == 3 ? CaptureOutcome::Downloaded
                                               : CaptureOutcome::Failed;
    Engine::ScreenCapture::Report({path ? path : "", what});
}

// Switches drawing off and on; the page's measurements time the game's work without the GPU's.
EMSCRIPTEN_KEEPALIVE void slidepaint_set_drawing(int drawing) { App::Game().drawing = drawing != 0; }

// The world's render scale now in use, in device pixels per CSS pixel (the page's measurements).
EMSCRIPTEN_KEEPALIVE double slidepaint_render_scale() {
    const App::WebCanvas& canvas = App::Game().canvas;
    return canvas.CssWidth() > 0.0 ? canvas.WorldWidth() / canvas.CssWidth() : 0.0;
}

// Holds the world's render scale at `scale` device pixels per CSS pixel (0 lets it adapt
// again): the page's measurements compare the adaptive scale with fixed ones.
EMSCRIPTEN_KEEPALIVE void slidepaint_fix_render_scale(double scale) { App::Game().canvas.FixScale(scale); }

// The page's own pause (a hidden page), for pages that learn of it another way.
EMSCRIPTEN_KEEPALIVE void slidepaint_set_paused(int paused) { App::SetPageHidden(paused != 0); }

// Another tab of the site takes the saved data over: the game quits here as at any quit (its
// records are written, the page hands them to IndexedDB) and its frame loop stops for good.
EMSCRIPTEN_KEEPALIVE void slidepaint_hand_over() {
    App::Game().handedOver = true;
    Engine::Application::Quit();
    App::StopWhenQuit();
}
}

int main(int argc, char** argv) { return App::Start(argc, argv); }
