#include "App/Runner/HeadlessMain.h"

#include <fstream>
#include <iostream>

#include "App/Runner/Boot.h"
#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"

namespace App {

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
        return static_cast<int>(ExitStatus::Usage);
    }
    ScriptRunner runner(HeadlessHost(), std::cout, std::cerr);
    const ExitStatus status = runner.Run(options.script.empty() ? std::cin : file);
    Shutdown();
    return static_cast<int>(status);
}

} // namespace App
