// Runs runner commands, one per line ('#' starts a comment), against the running game: the
// headless runner on the virtual clock, or the desktop window on the real clock. The commands
// themselves are the table in Commands.cpp.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace App {

// InUse: another copy of the game holds the data folder; this one did not start.
enum class ExitStatus { Ok = 0, Internal = 1, Usage = 2, InUse = 3 };

struct RunnerHost {
    // Runs one frame (and, on the desktop, draws and presents it).
    std::function<void()> frame;
    // Lets `wait S` and `background S` pass real time: on the virtual clock it advances the
    // clock, on the real clock it sleeps. Called with no frames running.
    std::function<void(double seconds)> passTime;
    // Takes a screenshot of the next drawn frame; empty in headless runs.
    std::function<bool(const std::string& file)> screenshot;
};

// The host of a windowless run: frames of the frame loop, time passed on the virtual clock.
RunnerHost HeadlessHost();

// Opens the script file of --script for reading; false with a one-line reason (no such file,
// no permission, a folder) when it cannot be.
bool OpenScript(const std::string& path, std::ifstream& file, std::string& error);

class ScriptRunner {
public:
    ScriptRunner(RunnerHost host, std::ostream& out, std::ostream& err);

    // Longest script line, in characters; a longer one is a bad line, and only this much of it
    // is ever held.
    static constexpr size_t MaxLineLength = 65536;

    // Runs every line of the stream; stops at `quit`, once the application quits, at the first
    // bad line (status Usage), or at an internal failure or a failed read of the script (status
    // Internal).
    ExitStatus Run(std::istream& script);
    // Runs one line; true to go on.
    bool RunLine(const std::string& line, int lineNumber);
    ExitStatus Status() const { return _status; }
    bool QuitRequested() const { return _quit; }

    RunnerHost& Host() { return _host; }
    std::ostream& Out() { return _out; }

private:
    RunnerHost _host;
    std::ostream& _out;
    std::ostream& _err;
    ExitStatus _status = ExitStatus::Ok;
    bool _quit = false;
};

} // namespace App
