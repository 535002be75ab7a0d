/*
 * Plays a whole windowless session: opens the script, boots the game, feeds the commands to a
 * ScriptRunner and turns the outcome into the process exit status.
 */
#include "App/Runner/HeadlessMain.h"

#include <fstream>
#include <iostream>

#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "App/Runner/StopSignals.h"
#include "Engine/Application.h"
#include "Engine/Log.h"

namespace App {

int RunHeadless(const LaunchOptions& options) {
    Engine::Application::isHeadless = true;
    std::ifstream file;
    if (!options.script.empty()) {
        if (std::string error; !OpenScript(options.script, file, error)) {
            std::cerr << "slidepaint: " << error << "\n";
            return static_cast<int>(ExitStatus::Usage);
        }
    }
    std::string error;
    if (!Boot(options, true, error)) {
        std::cerr << "slidepaint: " << error << "\n";
        return static_cast<int>(DataFolderInUse() ? ExitStatus::InUse : ExitStatus::Usage);
    }
    StopSignals::Catch(options.script.empty());
    RunnerHost host = HeadlessHost();
    // A single command may run many frames, so the signal check sits in front of each one. Once a
    // quit is requested, the remaining frames of that command do nothing.
    host.frame = [frame = std::move(host.frame)] {
        StopSignals::QuitIfReceived();
        if (!Engine::Application::IsQuitRequested()) frame();
    };
    ScriptRunner runner(std::move(host), std::cout, std::cerr);
    const ExitStatus status = runner.Run(options.script.empty() ? std::cin : file);
    // The end of the script, a bad line or a signal end the run as `quit` does, so what was
    // played is saved.
    StopSignals::QuitIfReceived();
    if (!Engine::Application::IsQuitRequested()) Engine::Application::Quit();
    Shutdown();
    // A stop signal outranks the script's own status. SIGTERM, number 15, gives 143, the shell's
    // convention for a process ended by a signal.
    if (StopSignals::Received() != 0) return 128 + StopSignals::Received();
    return static_cast<int>(status);
}

} // namespace App
