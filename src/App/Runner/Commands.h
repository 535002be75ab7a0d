// The runner's command table: one entry per command, all in Commands.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace App {

class ScriptRunner;

// Thrown by a command for a bad argument; the runner reports it with the line number.
struct UsageError {
    std::string message;
};

struct Command {
    const char* name;
    const char* usage;
    // Returns false to end the script (quit).
    std::function<bool(ScriptRunner& runner, const std::vector<std::string>& args)> run;
};

// Readers of a command's numbers, for every command file: a bad one throws UsageError naming
// the word. Any whole number ("... is not a whole number"), or one from 0 to `most` ("... is
// not a whole number from 0 to N").
int ParseWhole(const std::string& text);
long long ParseWholeUpTo(const std::string& text, long long most);

// A word of the script in quotes for a message, cut to its first 60 characters (and its length
// named) when it is longer, so a huge line never reaches the log whole.
std::string Quoted(const std::string& text);
// The same without the quotes.
std::string Shortened(const std::string& text);

const std::vector<Command>& CommandTable();
const Command* FindCommand(const std::string& name);

// One line of JSON describing the running game (used by `dump state`).
std::string DescribeState();

} // namespace App
