// Entry point. Two programs are built from this file:
//   slidepaint         the headless runner and the launcher of the window: it links no window,
//                      GL or audio library, so a headless run starts as fast as the game boots;
//                      without --headless it replaces itself with slidepaint-window beside it.
//   slidepaint-window  the desktop window (SDL2, OpenGL, SDL2_mixer); it runs --headless too.
#include <iostream>

#include "App/Runner/HeadlessMain.h"
#include "App/Runner/LaunchOptions.h"

#ifdef SLIDEPAINT_DESKTOP
#include "App/Desktop/DesktopApp.h"
#elif defined(SLIDEPAINT_WINDOW_PROGRAM)
#include "App/WindowLauncher.h"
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
#elif defined(SLIDEPAINT_WINDOW_PROGRAM)
    return App::OpenWindowProgram(SLIDEPAINT_WINDOW_PROGRAM, argv);
#else
    std::cerr << "slidepaint: this build has no desktop window; run it with --headless.\n";
    return 1;
#endif
}
