// The engine's log: one line per call on standard error, prefixed "[info] ", "[warn] " or
// "[error] ". Colour tags stay in the text as the game wrote them. Tests and tools may add a
// sink to see the lines; sinks are called on whichever thread logs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

using Sink = std::function<void(LogLevel, const std::string&)>;
// Adds a receiver of every line; returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);
// Whether lines still go to standard error (tests turn this off to keep output quiet).
void SetEcho(bool echo);

} // namespace Log
} // namespace Engine
