#include "App/Runner/HeadlessMain.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>

#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"
#include "Engine/Log.h"

namespace App {
namespace {

// The signal that asked the run to end (SIGTERM, SIGINT), or 0.
volatile std::sig_atomic_t g_stopSignal = 0;
// An open /dev/null, put in place of standard input when a stop signal comes.
int g_noInput = -1;

void OnStopSignal(int signal) {
    g_stopSignal = signal;
    // A read of the script that is under way is interrupted by the signal; one that was about
    // to start would wait for ever, so standard input now ends at once (dup2 is safe here).
    if (g_noInput >= 0) ::dup2(g_noInput, STDIN_FILENO);
}

// SIGTERM and SIGINT end the run like `quit`: the handler only notes the signal and ends the
// script's input; the next frame, or the end of the script, sees it and quits, so the records
// are saved on the main thread as at any quit.
void CatchStopSignals() {
    g_noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a read of the script is interrupted
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void QuitOnStopSignal() {
    if (g_stopSignal == 0 || Engine::Application::IsQuitRequested()) return;
    Engine::Log::Info(std::string("Signal ") + (g_stopSignal == SIGTERM ? "SIGTERM" : "SIGINT") +
                      " received: quitting.");
    Engine::Application::Quit();
}

} // namespace

int RunHeadless(const LaunchOptions& options) {
    Engine::Application::isHeadless = true;
    std::ifstream file;
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::cerr << "slidepaint: cannot open script " << options.script << "\n";
            return static_cast<int>(ExitStatus::Usage);
        }
    }
    std::string error;
    if (!Boot(options, true, error)) {
        std::cerr << "slidepaint: " << error << "\n";
        return static_cast<int>(DataFolderInUse() ? ExitStatus::InUse : ExitStatus::Usage);
    }
    CatchStopSignals();
    RunnerHost host = HeadlessHost();
    host.frame = [frame = std::move(host.frame)] {
        QuitOnStopSignal();
        if (!Engine::Application::IsQuitRequested()) frame();
    };
    ScriptRunner runner(std::move(host), std::cout, std::cerr);
    const ExitStatus status = runner.Run(options.script.empty() ? std::cin : file);
    // The end of the script, a bad line or a signal end the run as `quit` does, so what was
    // played is saved.
    QuitOnStopSignal();
    if (!Engine::Application::IsQuitRequested()) Engine::Application::Quit();
    Shutdown();
    if (g_stopSignal != 0) return 128 + g_stopSignal;
    return static_cast<int>(status);
}

} // namespace App
