// Command-line options shared by the desktop window and the headless runner.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App {

struct LaunchOptions {
    bool headless = false;
    bool help = false;
    std::string scene;                // empty: the first scene of the build ("Start")
    std::string dataDir;              // empty: the default persistent data folder
    std::string resources;            // empty: search for Assets/Resources
    std::vector<std::string> prefs;   // "key=value" overrides of the preference store
    std::string script;               // empty: commands from standard input (headless only)
    bool simulatedAds = false;        // the window shows the simulated ad networks instead of none
    std::optional<std::string> level; // a level link to play (its text), in place of the campaign
    std::string executable;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, char** argv, std::string& error);
const char* UsageText();

} // namespace App
