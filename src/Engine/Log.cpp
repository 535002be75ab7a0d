/*
 * Writes each message to standard error and passes it to the registered sinks, with one mutex
 * guarding the echo flag, sink list and id counter.
 */
#include "Engine/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine::Log {
namespace {

struct SinkEntry {
    int id;
    Sink sink;
};

// Built on first use, so static initialisers in other files can already log.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
bool g_echo = true;
int g_nextSinkId = 1;

void Write(LogLevel level, std::string_view text) {
    // Indexed by LogLevel's value, so the order must match the enum: Warning is 1, "[warn] ".
    static constexpr const char* prefixes[] = {"[info] ", "[warn] ", "[error] "};
    const std::string line(text);
    std::vector<SinkEntry> sinks;
    {
        std::lock_guard lock(LogMutex());
        if (g_echo) std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(level)], line.c_str());
        sinks = Sinks();
    }
    // Runs on a copy after unlocking, because a sink calling AddSink or RemoveSink would otherwise
    // deadlock on the non-recursive mutex.
    for (const SinkEntry& entry : sinks) entry.sink(level, line);
}

} // namespace

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

int AddSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sinks().push_back({g_nextSinkId, std::move(sink)});
    return g_nextSinkId++;
}

// An unknown id removes nothing.
void RemoveSink(int id) {
    std::lock_guard lock(LogMutex());
    std::erase_if(Sinks(), [id](const SinkEntry& entry) { return entry.id == id; });
}

void SetEcho(bool echo) {
    std::lock_guard lock(LogMutex());
    g_echo = echo;
}

} // namespace Engine::Log
