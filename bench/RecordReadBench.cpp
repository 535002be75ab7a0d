// Reading a saved record whose object has many members (a damaged or hostile file): the time
// per member should stay flat as the count grows tenfold, since the parser appends members
// instead of searching the ones before. The same texts parsed by the JSON library's own
// ordered document builder are timed beside it, for the ratio (its inserts search, so its time
// per member grows with the count). Each run prints the members read and the time per member.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Json.h"
#include "Flow/GameData.h"

namespace {

std::string RecordWithMembers(int members) {
    std::string text = R"({"currentLevel":7,"targetLevel":7,"levelCircle":1,"unlockedLevel":7)";
    for (int i = 0; i < members; ++i) text += ",\"m" + std::to_string(i) + "\":0";
    return text + "}";
}

void ReadRecord(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    const std::string text = RecordWithMembers(members);
    for (auto _ : state) {
        GameData record;
        const Engine::Json::Result result = Engine::Json::Read(text, record);
        benchmark::DoNotOptimize(result.Ok());
        if (!result || record.currentLevel != 7) state.SkipWithError("the record did not read");
    }
    state.counters["members"] = members;
    state.counters["per_member"] = benchmark::Counter(
        static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LibraryOrderedParse(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    const std::string text = RecordWithMembers(members);
    for (auto _ : state) {
        const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(document.size());
    }
    state.counters["members"] = members;
    state.counters["per_member"] = benchmark::Counter(
        static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ReadRecord)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryOrderedParse)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
