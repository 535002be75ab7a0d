#include "App/Runner/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "Engine/Application.h"
#include "Engine/Log.h"

namespace App::StopSignals {
namespace {

volatile std::sig_atomic_t g_received = 0;
// An open /dev/null, put in place of standard input when a signal comes; -1 when the run's
// script does not come from standard input.
int g_noInput = -1;

void OnSignal(int signal) {
    g_received = signal;
    // A read of the script that is under way is interrupted by the signal; one that was about
    // to start would wait for ever, so standard input now ends at once (dup2 is safe here).
    if (g_noInput >= 0) ::dup2(g_noInput, STDIN_FILENO);
}

const char* NameOf(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a stop signal";
    }
}

} // namespace

void Catch(bool endStandardInput) {
    if (endStandardInput && g_noInput < 0) g_noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a read of the script is interrupted
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Received() { return g_received; }

void QuitIfReceived() {
    const int signal = g_received;
    if (signal == 0 || Engine::Application::IsQuitRequested()) return;
    Engine::Log::Info(std::string("Signal ") + NameOf(signal) + " received: quitting.");
    Engine::Application::Quit();
}

} // namespace App::StopSignals
