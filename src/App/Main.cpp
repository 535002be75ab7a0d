// Entry point: the desktop window by default, the headless runner with --headless.
#include <iostream>

#include "App/Runner/HeadlessMain.h"
#include "App/Runner/LaunchOptions.h"

#ifdef SLIDEPAINT_DESKTOP
#include "App/Desktop/DesktopApp.h"
#endif

int main(int argc, char** argv) {
    std::string error;
    const auto options = App::ParseLaunchOptions(argc, argv, error);
    if (!options) {
        std::cerr << "slidepaint: " << error << "\n" << App::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << App::UsageText();
        return 0;
    }
    if (options->headless) return App::RunHeadless(*options);
#ifdef SLIDEPAINT_DESKTOP
    return App::RunDesktop(*options);
#else
    std::cerr << "slidepaint: this build has no desktop window; run it with --headless.\n";
    return 1;
#endif
}
