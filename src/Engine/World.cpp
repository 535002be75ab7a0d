#include "Engine/World.h"

#include <algorithm>
#include <string>

#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/Recycler.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

namespace Engine {
namespace {

struct DelayedDestroy {
    Ref<SceneObject> object;
    double at = 0.0;
};

// The frame stages that walk components, in the order of Component::StageHook's bits.
enum Stage { FixedUpdateStage, UpdateStage, LateUpdateStage, StageCount };

struct ActiveScratch {
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
};

// Grows whenever components or objects are about to be freed. SetActive takes plain pointers
// (a Ref costs two atomic counts, and a board build switches thousands of components); when
// this moved during its callbacks, it looks each pointer up before using it.
unsigned long long freed = 0;

struct WorldState {
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Component*> components;
    // Per stage, the components whose type defines its hook, in creation order; destroyed
    // ones read as nullptr until the lists are compacted.
    std::vector<Component*> stages[StageCount];
    // Live components that have not started yet: a min-heap on their place in `components`,
    // so that starting them follows creation order as one pass over every component would.
    std::vector<Component*> toStart;
    // Entries of toStart whose component was forgotten (its _waitingStart cleared): taken out
    // in one pass before the components are freed, so that an unload stays linear.
    size_t staleStarts = 0;
    std::vector<Component*> startLater; // scratch of RunStarts
    bool compactComponents = false;
    std::vector<ActiveScratch> activeScratch; // per nesting depth of SetActive
    size_t activeDepth = 0;
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<Ref<Component>> pendingCreation;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    int buildDepth = 0;
    bool compactObjects = false;
    std::vector<SceneObject*> forgotten; // trees forgotten and not freed yet, children first
};

WorldState& State() {
    static WorldState state;
    return state;
}

} // namespace

struct WorldInternal {
// Component::IsActiveAndEnabled, inline for the stage loops.
static bool Runs(const Component* component) {
    return component && component->_live && !component->_destroyed && !component->_object->_destroyPending;
}

static bool StartsLater(const Component* a, const Component* b) { return a->_registryIndex > b->_registryIndex; }

static void WaitForStart(Component& component) {
    if (component._started || component._waitingStart) return;
    component._waitingStart = true;
    auto& heap = State().toStart;
    heap.push_back(&component);
    std::push_heap(heap.begin(), heap.end(), StartsLater);
}

static void Create(Component& component) {
    component._created = true;
    component.OnCreate();
    Refresh(component);
}

// Brings a component's enable state in line with its flags and its object's activity,
// running OnCreate/OnEnable/OnDisable as needed.
static void Refresh(Component& component) {
    const SceneObject& object = component.Object();
    const bool objectActive = !component._destroyed && object.ActiveInHierarchy();
    if (objectActive && !component._created) {
        if (State().buildDepth == 0) Create(component);
        return;
    }
    const bool shouldBeLive = component._created && component._enabled && objectActive;
    if (shouldBeLive && !component._live) {
        component._live = true;
        WaitForStart(component);
        component.OnEnable();
    } else if (!shouldBeLive && component._live) {
        component._live = false;
        component.OnDisable();
    }
    // Most components own no routine: the call is skipped for them (a board's rebuild switches
    // thousands of components off).
    if (!objectActive && !component._routines.empty()) World::StopRoutines(component);
}

// Whether the pointer is still a registered object or component (see `freed`).
static bool IsLive(const SceneObject* object) {
    const auto& objects = State().objects;
    return std::any_of(objects.begin(), objects.end(), [object](const auto& owned) { return owned.get() == object; });
}
static bool IsLive(const Component* component) {
    const auto& components = State().components;
    return std::find(components.begin(), components.end(), component) != components.end();
}

static void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& into) {
    into.push_back(&object);
    for (Transform* child : object.Transform().Children()) CollectSubtree(child->Object(), into);
}

// A routine that has ended gives back its frame and its place in the owner's list at once: a
// long-lived owner (a manager that survives every level) would otherwise gather one state for
// every routine it ever ran. Callers that still need the state hold their own reference.
static void FinishRoutine(RoutineState& state) {
    if (state.finished) return;
    state.finished = true;
    if (state.handle) state.handle.destroy();
    state.handle = {};
    if (Component* owner = state.owner)
        std::erase_if(owner->_routines, [&state](const auto& owned) { return owned.get() == &state; });
}

static void Resume(const std::shared_ptr<RoutineState>& state) {
    auto& promise = state->handle.promise();
    promise.wait = {};
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& error) {
            Log::Error(std::string("A routine failed: ") + error.what());
        } catch (...) {
            Log::Error("A routine failed with an unknown error");
        }
        FinishRoutine(*state);
    } else if (state->handle.done() || state->stopRequested) {
        FinishRoutine(*state);
    } else {
        promise.wait.frame = Time::frameCount;
    }
}

static bool IsDue(const RoutineWait& wait, bool endOfFrame) {
    using Kind = RoutineWait::Kind;
    if (endOfFrame) return wait.kind == Kind::EndOfFrame;
    if (wait.kind == Kind::EndOfFrame || Time::frameCount <= wait.frame) return false;
    switch (wait.kind) {
    case Kind::None:
    case Kind::NextFrame: return true;
    case Kind::ScaledSeconds: return Time::time >= wait.until;
    case Kind::RealSeconds: return Time::realtimeSinceStartup >= wait.until;
    case Kind::Poll: return !wait.keepWaiting || !wait.keepWaiting();
    case Kind::EndOfFrame: return false;
    }
    return false;
}

static void DestroyNow(SceneObject& root) {
    ForgetNow(root);
    DropStaleStarts();
    FreeForgotten();
}

// The first half of DestroyNow: every component of the tree is disabled, destroyed and
// forgotten, and the tree is put aside to be freed by FreeForgotten.
static void ForgetNow(SceneObject& root) {
    ++freed;
    WorldState& state = State();
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    ++SceneObject::destroyMarks;
    for (SceneObject* object : subtree) {
        object->_destroyPending = true;
        for (const auto& owned : object->Components()) {
            Component& component = *owned;
            if (component._live) {
                component._live = false;
                component.OnDisable();
            }
            World::StopRoutines(component);
            component._destroyed = true;
            if (component._created) component.OnDestroy();
        }
    }
    if (Transform* parent = root.Transform().Parent()) parent->DetachChild(&root.Transform());
    // Forget the components first, then free the objects children first.
    for (SceneObject* object : subtree)
        for (const auto& owned : object->Components()) ForgetComponent(*owned);
    // Children first.
    state.forgotten.insert(state.forgotten.end(), subtree.rbegin(), subtree.rend());
}

static void FreeForgotten() {
    WorldState& state = State();
    for (SceneObject* object : state.forgotten) state.objects[object->_registryIndex].reset();
    if (!state.forgotten.empty()) state.compactObjects = true;
    state.forgotten.clear();
}

static void ProcessDestroyQueues() {
    WorldState& state = State();
    while (!state.componentDestroyQueue.empty() || !state.destroyQueue.empty()) {
        auto components = std::move(state.componentDestroyQueue);
        state.componentDestroyQueue.clear();
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            if (!component) continue;
            if (component->_live) {
                component->_live = false;
                component->OnDisable();
            }
            World::StopRoutines(*component);
            if (component->_created) component->OnDestroy();
            ForgetComponent(*component);
            DropStaleStarts();
            auto& owned = component->Object()._components;
            std::erase_if(owned, [component](const auto& entry) { return entry.get() == component; });
        }
        auto objects = std::move(state.destroyQueue);
        state.destroyQueue.clear();
        for (const Ref<SceneObject>& ref : objects)
            if (SceneObject* object = ref.Get()) DestroyNow(*object);
    }
}

static void ForgetComponent(Component& component) {
    ++freed;
    WorldState& state = State();
    auto& components = state.components;
    if (component._registryIndex < components.size() && components[component._registryIndex] == &component) {
        components[component._registryIndex] = nullptr;
        for (int stage = 0; stage < StageCount; ++stage)
            if (component._stageHooks & (1u << stage)) state.stages[stage][component._stageSlots[stage]] = nullptr;
        state.compactComponents = true;
    }
    if (component._waitingStart) {
        component._waitingStart = false;
        ++state.staleStarts;
    }
}

// Takes the forgotten components out of the start heap; call before freeing them.
static void DropStaleStarts() {
    WorldState& state = State();
    if (state.staleStarts == 0) return;
    std::erase_if(state.toStart, [](const Component* component) { return !component->_waitingStart; });
    std::make_heap(state.toStart.begin(), state.toStart.end(), StartsLater);
    state.staleStarts = 0;
}

static void Compact() {
    WorldState& state = State();
    if (state.compactComponents) {
        // Renumbering keeps the relative order, so the start heap stays a heap.
        std::erase(state.components, nullptr);
        for (size_t i = 0; i < state.components.size(); ++i) state.components[i]->_registryIndex = i;
        for (int stage = 0; stage < StageCount; ++stage) {
            auto& list = state.stages[stage];
            std::erase(list, nullptr);
            for (size_t i = 0; i < list.size(); ++i) list[i]->_stageSlots[stage] = static_cast<uint32_t>(i);
        }
        state.compactComponents = false;
    }
    std::erase_if(state.routines, [](const auto& routine) { return routine->finished; });
    if (state.compactObjects) {
        std::erase_if(state.objects, [](const auto& object) { return object == nullptr; });
        for (size_t i = 0; i < state.objects.size(); ++i) state.objects[i]->_registryIndex = i;
        state.compactObjects = false;
    }
}

// Components created during the pass are first seen by the next one.
template <class Callback>
static void ForEachRunning(Stage stage, Callback callback) {
    auto& components = State().stages[stage];
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components[i];
        if (Runs(component) && component->_started) callback(*component);
    }
}

};

using I = WorldInternal;

const std::vector<std::unique_ptr<SceneObject>>& World::Objects() { return State().objects; }
const std::vector<Component*>& World::Components() { return State().components; }

void World::Clear() {
    WorldState& state = State();
    std::vector<SceneObject*> roots;
    for (const auto& object : state.objects)
        if (object && !object->Transform().Parent()) roots.push_back(object.get());
    for (SceneObject* root : roots) I::ForgetNow(*root);
    I::DropStaleStarts();
    I::FreeForgotten();
    I::ProcessDestroyQueues();
    for (const auto& routine : state.routines) I::FinishRoutine(*routine);
    state = WorldState{};
}

SceneObject* World::NewObject(std::string name, Scene* scene) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
    SceneObject* raw = object.get();
    raw->_registryIndex = State().objects.size();
    State().objects.push_back(std::move(object));
    return raw;
}

void World::OnComponentAttached(Component* component) {
    WorldState& state = State();
    component->_registryIndex = state.components.size();
    state.components.push_back(component);
    for (int stage = 0; stage < StageCount; ++stage) {
        if (!(component->_stageHooks & (1u << stage))) continue;
        component->_stageSlots[stage] = static_cast<uint32_t>(state.stages[stage].size());
        state.stages[stage].push_back(component);
    }
    if (state.buildDepth > 0) {
        state.pendingCreation.emplace_back(component);
        return;
    }
    I::Refresh(*component);
}

void World::BeginBuild() { ++State().buildDepth; }

void World::EndBuild() {
    WorldState& state = State();
    if (--state.buildDepth > 0) return;
    while (!state.pendingCreation.empty()) {
        auto pending = std::move(state.pendingCreation);
        state.pendingCreation.clear();
        for (const Ref<Component>& ref : pending)
            if (Component* component = ref.Get(); component && !component->_created) I::Refresh(*component);
    }
}

void World::SetActive(SceneObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    ++SceneObject::activeChanges;
    // Callbacks may switch other objects (a nested call takes the next scratch lists) and add
    // components, so the subtree and each object's components are taken first. The lists are
    // kept, so switching pooled objects allocates nothing once they have grown.
    WorldState& state = State();
    const size_t depth = state.activeDepth++;
    if (state.activeScratch.size() <= depth) state.activeScratch.resize(depth + 1);
    state.activeScratch[depth].objects.clear();
    I::CollectSubtree(object, state.activeScratch[depth].objects);
    const unsigned long long freedBefore = freed;
    for (size_t i = 0; i < state.activeScratch[depth].objects.size(); ++i) {
        SceneObject* member = state.activeScratch[depth].objects[i];
        if (freed != freedBefore && !I::IsLive(member)) continue;
        auto& components = state.activeScratch[depth].components;
        components.clear();
        for (const auto& owned : member->Components()) components.push_back(owned.get());
        for (size_t c = 0; c < state.activeScratch[depth].components.size(); ++c) {
            Component* component = state.activeScratch[depth].components[c];
            if (freed != freedBefore && !I::IsLive(component)) continue;
            I::Refresh(*component);
        }
    }
    state.activeScratch[depth].components.clear();
    --state.activeDepth;
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) return;
    component._enabled = enabled;
    I::Refresh(component);
}

void World::RequestDestroy(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        State().delayedDestroys.push_back({Ref<SceneObject>(&object), Time::time + delay});
        return;
    }
    std::vector<SceneObject*> subtree;
    I::CollectSubtree(object, subtree);
    ++SceneObject::destroyMarks;
    for (SceneObject* member : subtree) member->_destroyPending = true;
    State().destroyQueue.emplace_back(&object);
}

void World::RequestDestroy(Component& component) {
    component._destroyed = true;
    ++SceneObject::structureChanges;
    State().componentDestroyQueue.emplace_back(&component);
}

void World::MoveToScene(SceneObject& object, Scene* scene) {
    std::vector<SceneObject*> subtree;
    I::CollectSubtree(object, subtree);
    for (SceneObject* member : subtree) member->_scene = scene;
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.IsValid()) return {};
    if (owner._destroyed || !owner.Object().ActiveInHierarchy() || owner.Object().IsBeingDestroyed()) {
        Log::Warning("A routine could not start because the object \"" + owner.Object().Name() + "\" is inactive.");
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(RecyclingAllocator<RoutineState>());
    state->handle = routine.Release();
    state->owner = &owner;
    owner._routines.push_back(state);
    State().routines.push_back(state);
    I::Resume(state);
    return RoutineHandle(state);
}

void World::StopRoutines(Component& owner) {
    if (owner._routines.empty()) return; // the usual case: switching objects off calls this for every component
    auto routines = std::move(owner._routines);
    owner._routines.clear();
    for (const auto& routine : routines) StopRoutine(routine);
    // The list's room goes back to the owner (unless a stop started new routines), so that
    // routines started again later need no new list.
    routines.clear();
    if (owner._routines.empty()) owner._routines.swap(routines);
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    I::FinishRoutine(*state);
}

// As one pass over the components in creation order would: a component is started when the
// pass reaches it and it runs; one that comes alive during the pass is started in it only if
// the pass has not gone by its place yet (else next frame), one created during the pass next
// frame. One that does not run when reached waits until it comes alive again.
void World::RunStarts() {
    WorldState& state = State();
    auto& heap = state.toStart;
    const size_t count = state.components.size();
    bool reachedAny = false;
    size_t reached = 0;
    state.startLater.clear();
    while (!heap.empty()) {
        Component* component = heap.front();
        const size_t index = component->_registryIndex;
        if (index >= count) break;
        std::pop_heap(heap.begin(), heap.end(), I::StartsLater);
        heap.pop_back();
        if (reachedAny && index < reached) {
            state.startLater.push_back(component);
            continue;
        }
        reachedAny = true;
        reached = index;
        component->_waitingStart = false;
        if (!I::Runs(component) || component->_started) continue;
        component->_started = true;
        component->OnStart();
    }
    for (Component* component : state.startLater) {
        heap.push_back(component);
        std::push_heap(heap.begin(), heap.end(), I::StartsLater);
    }
}

void World::RunFixedUpdates() {
    I::ForEachRunning(FixedUpdateStage, [](Component& component) { component.OnFixedUpdate(); });
}

void World::RunUpdates() {
    I::ForEachRunning(UpdateStage, [](Component& component) { component.OnUpdate(); });
}

void World::RunLateUpdates() {
    I::ForEachRunning(LateUpdateStage, [](Component& component) { component.OnLateUpdate(); });
}

void World::ResumeRoutines(bool endOfFrame) {
    auto& routines = State().routines;
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked at through the list's own reference (a copy costs two atomic counts per
        // routine and frame); held by a copy of its own only while it runs.
        const RoutineState& routine = *routines[i];
        if (routine.finished || routine.running) continue;
        if (routine.owner->Object().IsBeingDestroyed()) continue;
        if (!I::IsDue(routine.handle.promise().wait, endOfFrame)) continue;
        const std::shared_ptr<RoutineState> running = routines[i];
        I::Resume(running);
    }
}

void World::FinishFrame() {
    WorldState& state = State();
    auto delayed = std::move(state.delayedDestroys);
    state.delayedDestroys.clear();
    for (DelayedDestroy& entry : delayed) {
        if (!entry.object) continue;
        if (Time::time >= entry.at) RequestDestroy(*entry.object, 0.0f);
        else state.delayedDestroys.push_back(std::move(entry));
    }
    I::ProcessDestroyQueues();
    I::Compact();
}

void World::UnloadSceneObjects(Scene* persistent) {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& object : State().objects)
        if (object && !object->Transform().Parent() && object->GetScene() != persistent) roots.emplace_back(object.get());
    // Forgotten all first, then the start heap cleaned once, then freed: linear in the objects.
    for (const Ref<SceneObject>& root : roots)
        if (root) I::ForgetNow(*root);
    I::DropStaleStarts();
    I::FreeForgotten();
    I::ProcessDestroyQueues();
    I::Compact();
}

} // namespace Engine
