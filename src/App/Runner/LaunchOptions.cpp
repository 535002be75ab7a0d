/*
 * Turns argv into a LaunchOptions in one pass from left to right, or into a one-line reason when
 * an argument is not understood. Parsing stops at the first bad argument, so the caller gets a
 * complete result or none. Only the form is checked here: names and paths are stored as given.
 */
#include "App/Runner/LaunchOptions.h"

#include <string_view>

namespace App {

const char* UsageText() {
    return "usage: slidepaint [--headless] [--scene NAME] [--data-dir DIR] [--resources DIR]\n"
           "                  [--pref key=value]... [--script FILE] [--simulated-ads] [--level TEXT]\n"
           "  --headless   run without a window on the virtual clock, reading runner commands\n"
           "               from --script FILE or standard input\n"
           "  --script     (without --headless) run the commands in the real window\n"
           "  --simulated-ads  the window shows the simulated ad networks (banners, videos with\n"
           "               a countdown) instead of none; headless runs always simulate them\n"
           "  --level      play the level of a link (the text after #level= of a shared address)\n"
           "               after the start screen; a bad link is refused on the menu\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error) {
    LaunchOptions options;
    // With argc 0, argv[0] is a null pointer, which must not be assigned to a string.
    options.executable = argc > 0 ? argv[0] : "";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as an
        // option. Whatever follows is taken, even with dashes: `--scene --headless` names a scene
        // "--headless" and leaves the headless flag off.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = "option " + std::string(option) + " needs a value";
                return false;
            }
            into = argv[++i];
            // An empty folder or name would silently mean the default (the real data folder).
            if (into.empty()) {
                error = "option " + std::string(option) + " needs a value, got an empty one";
                return false;
            }
            return true;
        };
        if (option == "--headless") options.headless = true;
        else if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--simulated-ads")
            options.simulatedAds = true;
        else if (option == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (option == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (option == "--resources") {
            if (!value(options.resources)) return std::nullopt;
        } else if (option == "--script") {
            if (!value(options.script)) return std::nullopt;
        } else if (option == "--level") {
            // Any text is taken, even an empty one: the game refuses a bad link itself, on screen.
            if (i + 1 >= argc) {
                error = "option --level needs a value";
                return std::nullopt;
            }
            // Assigning engages the optional, so `--level ""` stays distinct from no --level at
            // all.
            options.level = argv[++i];
        } else if (option == "--pref") {
            std::string assignment;
            if (!value(assignment)) return std::nullopt;
            // Only a non-empty key and the sign are required: `a=` and `a=b=c` are kept whole,
            // while `a` and `=b` are refused.
            if (assignment.find('=') == std::string::npos || assignment.front() == '=') {
                error = "--pref needs key=value, got \"" + assignment + "\"";
                return std::nullopt;
            }
            options.prefs.push_back(assignment);
        } else {
            error = "unknown option " + std::string(option);
            return std::nullopt;
        }
    }
    return options;
}

} // namespace App
