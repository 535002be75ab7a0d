#include "App/Runner/ScriptRunner.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "App/Runner/Commands.h"
#include "App/Runner/StopSignals.h"
#include "Engine/Application.h"
#include "Engine/Time.h"

namespace App {
namespace {
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line.substr(0, line.find('#')));
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}
} // namespace

RunnerHost HeadlessHost() {
    RunnerHost host;
    host.frame = [] { Engine::Application::Frame(); };
    host.passTime = [](double seconds) {
        if (Engine::VirtualClock* clock = Engine::Time::Virtual()) clock->Advance(seconds);
    };
    return host;
}

ScriptRunner::ScriptRunner(RunnerHost host, std::ostream& out, std::ostream& err)
    : _host(std::move(host)), _out(out), _err(err) {}

namespace {
// Reads one line into `line` without ever holding more than MaxLineLength characters of it;
// the rest of a longer line is skipped and `tooLong` set. False at the end of the stream.
bool ReadLine(std::istream& script, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = script.rdbuf();
    if (!buffer || !script.good()) return false;
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            script.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < ScriptRunner::MaxLineLength) line += static_cast<char>(c);
        else
            tooLong = true;
    }
}
} // namespace

bool OpenScript(const std::string& path, std::ifstream& file, std::string& error) {
    std::error_code failed;
    if (std::filesystem::is_directory(path, failed)) {
        error = "cannot open script " + path + ": it is a folder";
        return false;
    }
    file.open(path);
    if (!file) {
        error = "cannot open script " + path;
        return false;
    }
    return true;
}

ExitStatus ScriptRunner::Run(std::istream& script) {
    int lineNumber = 0;
    std::string line;
    for (bool tooLong = false;;) {
        // The window's close button, Escape or a stop signal during the last line end the
        // script there: no more lines, and no `wait` that outlasts the game.
        StopSignals::QuitIfReceived();
        if (Engine::Application::IsQuitRequested()) break;
        try {
            if (!ReadLine(script, line, tooLong)) break;
        } catch (const std::exception& error) {
            // The stream's buffer reports a failed read (an I/O error) by throwing.
            _err << "line " << lineNumber + 1 << ": the script could not be read: " << error.what() << "\n";
            _status = ExitStatus::Internal;
            break;
        }
        ++lineNumber;
        if (tooLong) {
            _err << "line " << lineNumber << ": longer than " << MaxLineLength << " characters\n";
            _status = ExitStatus::Usage;
            break;
        }
        if (!RunLine(line, lineNumber)) break;
    }
    return _status;
}

bool ScriptRunner::RunLine(const std::string& line, int lineNumber) {
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) return true;
    const Command* command = FindCommand(words.front());
    if (!command) {
        _err << "line " << lineNumber << ": unknown command " << Quoted(words.front()) << "\n";
        _status = ExitStatus::Usage;
        return false;
    }
    words.erase(words.begin());
    try {
        const bool goOn = command->run(*this, words);
        _out.flush();
        if (!goOn) _quit = true;
        return goOn;
    } catch (const UsageError& error) {
        _err << "line " << lineNumber << ": " << error.message << " (usage: " << command->usage << ")\n";
        _status = ExitStatus::Usage;
    } catch (const std::exception& error) {
        _err << "line " << lineNumber << ": internal failure: " << error.what() << "\n";
        _status = ExitStatus::Internal;
    }
    return false;
}

} // namespace App
