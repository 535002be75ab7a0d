// The desktop entry: opens the window, boots the game on the real clock and runs the frame
// loop until the window is closed. With --script it runs the runner's commands in the window
// instead (each `frames` step is a real, drawn frame), which is how window tests drive it.
//
// One pass of the loop: SDL events become input, the window is cleared, Application::Frame()
// runs (its render stage draws over the clear), the frame is presented, and what is left of
// the frame is slept off when neither vsync nor Application::targetFrameRate did that.
#include "App/Desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "App/Desktop/ControllerHaptics.h"
#include "App/Desktop/DesktopInput.h"
#include "App/Desktop/DesktopWindow.h"
#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"
#include "Engine/Platform/Haptics.h"

namespace App {
namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// Seconds one pass of the loop should take at least; 0 leaves the pace to vsync.
double FramePeriod(const DesktopWindow& window) {
    double period = 0.0;
    if (Engine::Application::targetFrameRate > 0) period = 1.0 / Engine::Application::targetFrameRate;
    if (period == 0.0 && !window.HasVsync()) period = 1.0 / window.RefreshRate();
    // A minimised window may present without waiting; there is nothing to show, so stay cool.
    if (window.IsMinimized()) period = std::max(period, 1.0 / 20.0);
    return period;
}

class DesktopLoop {
public:
    explicit DesktopLoop(DesktopWindow& window) : _window(window) {}

    // Runs one pass. With a capture file the drawn frame is also written there; returns false
    // when that fails. Once the application quits (close button, `quit`), no frame runs.
    bool Step(const std::string& captureFile = {}) {
        const SteadyClock::time_point start = SteadyClock::now();
        for (SDL_Event event; SDL_PollEvent(&event);) HandleDesktopEvent(event, _window);
        if (Engine::Application::IsQuitRequested()) return captureFile.empty();

        _window.BeginFrame();
        BeginDesktopInputFrame(_window);
        Engine::Application::Frame();
        const bool captured = captureFile.empty() || _window.Capture(captureFile);
        _window.Present();

        const double period = FramePeriod(_window);
        if (period > 0.0) std::this_thread::sleep_until(start + Seconds(period));
        return captured;
    }

    // Lets real time pass with no frames (the runner's `wait`/`background`), keeping the
    // window responsive; events wait in SDL's queue for the next pass.
    static void PassTime(double seconds) {
        const SteadyClock::time_point end = SteadyClock::now() + Seconds(seconds);
        for (SteadyClock::time_point now = SteadyClock::now(); now < end; now = SteadyClock::now()) {
            SDL_PumpEvents();
            std::this_thread::sleep_for(std::min<SteadyClock::duration>(end - now, std::chrono::milliseconds(10)));
        }
    }

private:
    DesktopWindow& _window;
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
    return static_cast<int>(runner.Run(script));
}

} // namespace

int RunDesktop(const LaunchOptions& options) {
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::cerr << "slidepaint: cannot open script " << options.script << "\n";
            return static_cast<int>(ExitStatus::Usage);
        }
    }

    ConfigureDesktopInput();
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

    Engine::Application::isHeadless = false;
    InstallControllerHaptics(); // before the first scene, whose managers take the service
    if (!Boot(options, false, error)) {
        std::cerr << "slidepaint: " << error << "\n";
        Engine::Haptics::Install(nullptr);
        window.Close();
        SDL_Quit();
        return static_cast<int>(ExitStatus::Usage);
    }

    DesktopLoop loop(window);
    const int status = script.is_open() ? RunScript(loop, script) : RunUntilClosed(loop);

    Shutdown();
    Engine::Haptics::Install(nullptr); // lets go of the controller while SDL still runs
    ResetDesktopTouches();
    window.Close();
    SDL_Quit();
    return status;
}

} // namespace App
