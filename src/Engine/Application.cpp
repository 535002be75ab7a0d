/*
 * Runs one frame as a fixed sequence of stages and holds the application-wide pause and quit
 * state. Frame drives the world's components, with the stage hooks called between their phases.
 * Pause and quit changes go first to the active components and then to the registered listeners.
 * The pause flag is only announced: Frame itself skips no stage because of it.
 */
#include "Engine/Application.h"

#include <algorithm>
#include <array>
#include <map>

#include "Engine/Component.h"
#include "Engine/Input.h"
#include "Engine/Physics.h"
#include "Engine/Platform/Haptics.h"
#include "Engine/Tween.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/World.h"

namespace Engine {
namespace {

constexpr int MaxFixedStepsPerFrame = 8;

struct AppState {
    std::array<std::function<void()>, 3> hooks;
    std::map<int, std::function<void(bool)>> pauseListeners;
    std::map<int, std::function<void()>> quitListeners;
    int nextListenerId = 1;
    bool paused = false;
    bool quitRequested = false;
    double fixedAccumulator = 0.0;
};

AppState& State() {
    static AppState state;
    return state;
}

void RunHook(FrameStage stage) {
    if (auto& hook = State().hooks[static_cast<int>(stage)]) hook();
}

// Snapshot of the created components, for callbacks that reach every component.
std::vector<Ref<Component>> CreatedComponents() {
    // Callbacks may create or destroy components, so callers walk this copy instead of the live
    // list, and test each Ref again before using it. Inactive or disabled components are left out
    // and hear nothing.
    std::vector<Ref<Component>> components;
    for (Component* component : World::Components())
        if (component && !component->IsDestroyed() && component->IsActiveAndEnabled()) components.emplace_back(component);
    return components;
}

void RunFixedSteps() {
    AppState& state = State();
    state.fixedAccumulator += Time::deltaTime;
    int steps = 0;
    // The tolerance keeps rounding error from putting off a step that is due. With a fixed step of
    // 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
    while (state.fixedAccumulator + 1e-9 >= Time::fixedDeltaTime && steps < MaxFixedStepsPerFrame) {
        World::RunFixedUpdates();
        RunHook(FrameStage::Physics);
        state.fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
    }
    // Drops the backlog after a long frame, which would otherwise keep later frames at the cap. At
    // 0.02, a frame of 0.5 runs eight steps and its remaining 0.34 is cut to 0.02.
    if (steps == MaxFixedStepsPerFrame) state.fixedAccumulator = std::min(state.fixedAccumulator, static_cast<double>(Time::fixedDeltaTime));
}

} // namespace

void Application::Frame() {
    if (VirtualClock* clock = Time::Virtual()) clock->Advance(VirtualClock::FrameStep);
    Time::BeginFrame();
    Input::BeginFrame();
    World::RunStarts();
    RunFixedSteps();
    World::RunUpdates();
    World::ResumeRoutines(false);
    RunHook(FrameStage::Tweens);
    World::RunLateUpdates();
    RunHook(FrameStage::Render);
    World::ResumeRoutines(true);
    World::FinishFrame();
    SceneManager::CarryOutPendingLoad();
}

double Application::FixedStepFraction() {
    if (!(Time::fixedDeltaTime > 0.0f)) return 1.0;
    // A carried 0.01 at a step of 0.02 gives 0.5. The clamp is needed because the tolerance in
    // RunFixedSteps can leave the accumulator slightly below zero.
    return std::clamp(State().fixedAccumulator / Time::fixedDeltaTime, 0.0, 1.0);
}

void Application::InstallModules() {
    Physics::Install();
    Tween::Install();
}

void Application::SetStageHook(FrameStage stage, std::function<void()> hook) {
    State().hooks[static_cast<int>(stage)] = std::move(hook);
}

void Application::SetPaused(bool paused) {
    AppState& state = State();
    if (state.paused == paused) return;
    // Set before anyone is told, so callbacks already read the new value from IsPaused, and a
    // nested call with the same value returns at once.
    state.paused = paused;
    for (const Ref<Component>& component : CreatedComponents())
        if (component) component->OnApplicationPause(paused);
    // Copied after the components have run: a listener added by one of them still hears this
    // change, while one removed during the loop below is still called.
    auto listeners = state.pauseListeners;
    for (auto& [id, listener] : listeners) listener(paused);
}

bool Application::IsPaused() { return State().paused; }

void Application::Quit() {
    AppState& state = State();
    if (state.quitRequested) return;
    state.quitRequested = true;
    for (const Ref<Component>& component : CreatedComponents())
        if (component) component->OnApplicationQuit();
    auto listeners = state.quitListeners;
    for (auto& [id, listener] : listeners) listener();
}

bool Application::IsQuitRequested() { return State().quitRequested; }

int Application::AddPauseListener(std::function<void(bool)> listener) {
    AppState& state = State();
    state.pauseListeners[state.nextListenerId] = std::move(listener);
    // Both kinds of listener draw from one counter, so an id belongs to one map only and
    // RemoveListener can try both.
    return state.nextListenerId++;
}

int Application::AddQuitListener(std::function<void()> listener) {
    AppState& state = State();
    state.quitListeners[state.nextListenerId] = std::move(listener);
    return state.nextListenerId++;
}

void Application::RemoveListener(int id) {
    State().pauseListeners.erase(id);
    State().quitListeners.erase(id);
}

void Application::ResetForTests() {
    World::Clear();
    SceneManager::ClearRegistry();
    Input::Reset();
    // The id counter is left running, so an id kept from before the reset cannot remove a newer
    // listener.
    AppState& state = State();
    state.pauseListeners.clear();
    state.quitListeners.clear();
    state.paused = false;
    state.quitRequested = false;
    state.fixedAccumulator = 0.0;
    Time::SetClock(std::make_shared<VirtualClock>());
    targetFrameRate = -1;
    Tween::KillAll();
    Physics::Reset();
    Haptics::Install(nullptr);
    InstallModules();
}

} // namespace Engine
