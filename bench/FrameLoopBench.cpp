// Cost of the frame loop itself with idle components: it should grow linearly with their
// number (compare the per-component figures across the three sizes).
#include <benchmark/benchmark.h>

#include "Engine/Application.h"
#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/SceneObject.h"

namespace {

struct Idle : Engine::Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

void IdleComponents(benchmark::State& state) {
    Engine::Log::SetEcho(false);
    Engine::Application::ResetForTests();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) Engine::SceneObject::Create("idle")->AddComponent<Idle>();
    Engine::Application::Frame();
    for (auto _ : state) Engine::Application::Frame();
    state.SetComplexityN(count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Application::ResetForTests();
}

} // namespace

BENCHMARK(IdleComponents)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
