// The desktop entry: opens the window, installs the desktop's services (renderer, sound,
// screen capture, controller haptics, game keys), boots the game on the real clock and runs
// the frame loop until the window is closed. With --script it runs the runner's commands in
// the window instead (each frame a real, drawn one), which is how window tests and
// `make screenshots` drive it.
//
// One pass of the loop: SDL events become input, the window is cleared, Application::Frame()
// runs (its render stage gathers the frame and draws it), captures asked for are written from
// the drawn frame, the frame is presented, and without vsync the loop sleeps to the next frame's
// moment, a fixed period after the last one (60 frames a second exactly).
#include "App/Desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "App/Desktop/ClipboardLinkSharer.h"
#include "App/Desktop/ControllerHaptics.h"
#include "App/Desktop/DebugPanelImGui.h"
#include "App/Desktop/DesktopInput.h"
#include "App/Desktop/DesktopWindow.h"
#include "App/Desktop/GLRenderer.h"
#include "App/Desktop/SdlMixer.h"
#include "App/Desktop/SystemBrowser.h"
#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "App/Runner/StopSignals.h"
#include "Engine/Application.h"
#include "Engine/Log.h"
#include "Engine/Platform/Haptics.h"
#include "Engine/Platform/LinkSharer.h"
#include "Engine/Rendering/SceneDrawList.h"
#include "Engine/Rendering/ScreenCapture.h"
#include "Engine/UI/UIDrawList.h"

namespace App {
namespace {

using SteadyClock = std::chrono::steady_clock;

// When the program started, as near as a program can tell: the time its statics were set up,
// before main. The first presented frame is reported against it.
const SteadyClock::time_point processStart = SteadyClock::now();

SteadyClock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// Seconds between frames when the loop paces itself; 0 leaves the pace to the display. With
// vsync the swap waits for the display, so frames follow its refresh. Without it the loop keeps
// the target frame rate (60, set by the game) exactly, or else the display's refresh rate.
double FramePeriod(const DesktopWindow& window) {
    double period = 0.0;
    if (!window.HasVsync())
        period = Engine::Application::targetFrameRate > 0 ? 1.0 / Engine::Application::targetFrameRate
                                                          : 1.0 / window.RefreshRate();
    // A minimised window may present without waiting; there is nothing to show, so stay cool.
    if (window.IsMinimized()) period = std::max(period, 1.0 / 20.0);
    return period;
}

// Engine::ScreenCapture's desktop side: captures asked for during a frame (the game's
// TakeScreenshot, F12) are written from that frame's picture once it has been drawn.
class DesktopCapture final : public Engine::ScreenCaptureBackend {
public:
    bool RequestCapture(const std::filesystem::path& file) override {
        _pending.push_back(file);
        return true;
    }

    void WritePending(const DesktopWindow& window) {
        for (const std::filesystem::path& file : _pending) {
            std::error_code ignored;
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
            const bool written = window.Capture(file.string());
            if (written) Engine::Log::Info("screenshot saved to " + file.string());
            else
                Engine::Log::Error("screenshot: could not write " + file.string());
            Engine::ScreenCapture::Report({file, written ? Engine::CaptureOutcome::Saved : Engine::CaptureOutcome::Failed});
        }
        _pending.clear();
    }

private:
    std::vector<std::filesystem::path> _pending;
};

// The render stage: the frame's world and interface gathered from the scene, then drawn.
class FrameRenderer {
public:
    explicit FrameRenderer(const DesktopWindow& window) : _window(window) {}

    bool Initialize(std::string& error) { return _gl.Initialize(_window.IsEmbeddedGL(), error); }
    void Shutdown() { _gl.Shutdown(); }

    void Render() {
        if (_window.IsMinimized()) return;
        _scene.Gather();
        _ui.Gather();
        _gl.Draw(_scene, _ui, _window.DrawableWidth(), _window.DrawableHeight());
    }

private:
    const DesktopWindow& _window;
    GLRenderer _gl;
    Engine::SceneDrawList _scene;
    Engine::UIDrawList _ui;
};

class DesktopLoop {
public:
    DesktopLoop(DesktopWindow& window, DesktopCapture& capture) : _window(window), _capture(capture) {}

    // Runs one pass. With a capture file the drawn frame is also written there; returns false
    // when that fails. Once the application quits (close button, Escape, `quit`), no frame runs.
    bool Step(const std::string& captureFile = {}) {
        const SteadyClock::time_point start = SteadyClock::now();
        for (SDL_Event event; SDL_PollEvent(&event);) HandleDesktopEvent(event, _window);
        StopSignals::QuitIfReceived();
        if (Engine::Application::IsQuitRequested()) return captureFile.empty();

        _window.BeginFrame();
        Engine::Application::Frame();
        const bool captured = captureFile.empty() || _window.Capture(captureFile);
        _capture.WritePending(_window);
        _window.Present();
        if (!_presented) {
            _presented = true;
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - processStart);
            Engine::Log::Info("first frame shown " + std::to_string(waited.count()) + " ms after start");
            OpenSdlMixer(); // the sound system's set-up waits until the player sees the window
        }

        Pace(start);
        return captured;
    }

    // Lets real time pass with no frames (the runner's `wait`/`background`), keeping the
    // window responsive; events wait in SDL's queue for the next pass. A close of the window
    // or a stop signal ends the wait at once, so the quit comes with the next pass.
    static void PassTime(double seconds) {
        const SteadyClock::time_point end = SteadyClock::now() + Seconds(seconds);
        for (SteadyClock::time_point now = SteadyClock::now(); now < end; now = SteadyClock::now()) {
            SDL_PumpEvents();
            if (StopSignals::Received() != 0 || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
                return;
            std::this_thread::sleep_for(std::min<SteadyClock::duration>(end - now, std::chrono::milliseconds(10)));
        }
    }

private:
    // Sleeps to the next frame's moment. The moments are a fixed period apart from the first
    // one, so time lost in a sleep's wake-up is made up in the next frame and the average is
    // the period exactly; a loop that fell behind by more than a frame starts counting anew.
    void Pace(SteadyClock::time_point start) {
        const double period = FramePeriod(_window);
        if (period <= 0.0) {
            _next = {};
            return;
        }
        const SteadyClock::duration step = Seconds(period);
        _next = _next == SteadyClock::time_point{} ? start + step : _next + step;
        const SteadyClock::time_point now = SteadyClock::now();
        if (_next < now - step) _next = now;
        std::this_thread::sleep_until(_next);
    }

    DesktopWindow& _window;
    DesktopCapture& _capture;
    bool _presented = false;
    SteadyClock::time_point _next{}; // when the next frame starts; unset while vsync paces
};

int RunUntilClosed(DesktopLoop& loop) {
    while (!Engine::Application::IsQuitRequested()) loop.Step();
    return 0;
}

int RunScript(DesktopLoop& loop, std::istream& script) {
    RunnerHost host;
    host.frame = [&loop] { loop.Step(); };
    host.passTime = DesktopLoop::PassTime;
    host.screenshot = [&loop](const std::string& file) { return loop.Step(file); };
    ScriptRunner runner(std::move(host), std::cout, std::cerr);
    const ExitStatus status = runner.Run(script);
    // The end of the script or a bad line end the run as `quit` does, so what was played is
    // saved, as in the headless runner.
    if (!Engine::Application::IsQuitRequested()) Engine::Application::Quit();
    return static_cast<int>(status);
}

} // namespace

int RunDesktop(const LaunchOptions& options) {
    std::ifstream script;
    if (!options.script.empty()) {
        if (std::string error; !OpenScript(options.script, script, error)) {
            std::cerr << "slidepaint: " << error << "\n";
            return static_cast<int>(ExitStatus::Usage);
        }
    }

    ConfigureDesktopInput();
    // SIGINT, SIGTERM and SIGHUP are the game's own (App/Runner/StopSignals.h), not SDL's: a
    // closed terminal saves too, and a signal during a script's `wait` ends it at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StopSignals::Catch(false);
    DesktopWindow window;
    std::string error;
    bool noDisplay = false;
    if (!window.Open(error, noDisplay)) {
        if (noDisplay)
            std::cerr << "slidepaint: no display to open a window on (" << error
                      << "); use --headless to run without one, e.g. slidepaint --headless --script FILE\n";
        else
            std::cerr << "slidepaint: " << error << "\n";
        SDL_Quit();
        return static_cast<int>(ExitStatus::Internal);
    }
    FrameRenderer renderer(window);
    if (!renderer.Initialize(error)) {
        std::cerr << "slidepaint: the renderer could not start: " << error << "\n";
        window.Close();
        SDL_Quit();
        return static_cast<int>(ExitStatus::Internal);
    }

    // The desktop's services go in before the first scene loads, so its objects find them.
    Engine::Application::isHeadless = false;
    InstallControllerHaptics();
    InstallSdlMixer();
    InstallSystemBrowser();
    InstallClipboardLinkSharer();
    auto capture = std::make_shared<DesktopCapture>();
    Engine::ScreenCapture::SetBackend(capture);
    Engine::Application::SetStageHook(Engine::FrameStage::Render, [&renderer] { renderer.Render(); });

    int status = static_cast<int>(ExitStatus::Ok);
    if (!Boot(options, false, error)) {
        std::cerr << "slidepaint: " << error << "\n";
        status = static_cast<int>(ExitStatus::Usage);
        if (DataFolderInUse()) {
            // A player starts the window without a terminal: the window says it too.
            status = static_cast<int>(ExitStatus::InUse);
            if (!script.is_open())
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Slidepaint", error.c_str(), nullptr);
        }
    } else {
        DebugPanelImGui::Install(); // needs the window's GL context
        DesktopLoop loop(window, *capture);
        status = script.is_open() ? RunScript(loop, script) : RunUntilClosed(loop);
        StopSignals::QuitIfReceived();
        if (StopSignals::Received() != 0) status = 128 + StopSignals::Received();
    }

    DebugPanelImGui::Uninstall(); // while the GL context still exists
    Shutdown();
    Engine::Haptics::Install(nullptr); // lets go of the controller while SDL still runs
    Engine::LinkSharer::Install(nullptr);
    Engine::Application::SetStageHook(Engine::FrameStage::Render, nullptr);
    Engine::ScreenCapture::SetBackend(nullptr);
    RemoveSdlMixer();
    ResetDesktopTouches();
    renderer.Shutdown();
    window.Close();
    SDL_Quit();
    return status;
}

} // namespace App
