// The debug options panel on the desktop. See DebugPanelImGui.h. Sections:
//   [State]   the ImGui context, the window, what the panel kept from the game
//   [Events]  the SDL event filter: ImGui's input, the touches and keys it keeps
//   [Drawing] the end-of-frame component and the options window
#include "App/Desktop/DebugPanelImGui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cfloat>
#include <set>
#include <string>

#include "App/Desktop/LevelEditorInspector.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/Platform/DebugPanel.h"
#include "Engine/Ref.h"
#include "Engine/Routine.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Flow/LevelEditor.h"

namespace App::DebugPanelImGui {
namespace {

// [State] ----------------------------------------------------------------------------------------

class PanelHost;

struct PanelState {
    bool installed = false;
    SDL_Window* window = nullptr;
    SDL_threadID mainThread = 0;
    SDL_EventFilter previousFilter = nullptr;
    void* previousData = nullptr;
    // Mouse-made fingers and keys whose press the panel took: their moves and releases are
    // kept from the game too, and only theirs, so nothing the game saw pressed stays down.
    std::set<SDL_FingerID> keptFingers;
    std::set<SDL_Scancode> keptKeys;
    bool mouseForwarded = false; // the editor was told the left button went down
    // Where the window's events last put the pointer (window points), -FLT_MAX when outside.
    // ImGui takes it from here: the backend's own reading of the global pointer can lag
    // behind the events on some X servers, and the panel must judge clicks by what ImGui saw.
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};
    Engine::Ref<PanelHost> host;
};

PanelState& State() {
    static PanelState state;
    return state;
}

bool InEditor() { return Engine::SceneManager::ActiveScene().Name() == LevelEditor::SceneName; }

// Window points (origin top left) to drawable pixels (origin bottom left), as Engine::Input has it.
Engine::Vector2 ToScreen(int x, int y) {
    int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(State().window, &width, &height);
    SDL_GL_GetDrawableSize(State().window, &drawableWidth, &drawableHeight);
    if (width <= 0 || height <= 0) return Engine::Vector2(0.0f);
    const float sx = static_cast<float>(drawableWidth) / static_cast<float>(width);
    const float sy = static_cast<float>(drawableHeight) / static_cast<float>(height);
    return {static_cast<float>(x) * sx, static_cast<float>(height - y) * sy};
}

// [Events] ---------------------------------------------------------------------------------------

// The editor steers the piece with the mouse (PlayerController::EditorMove); elsewhere the
// mouse stays the panel's alone, as the window's input expects.
void ForwardMouse(const SDL_Event& event) {
    PanelState& state = State();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || !InEditor()) return;
        Engine::Input::QueueMousePosition(ToScreen(event.button.x, event.button.y));
        Engine::Input::QueueMouseButton(0, true);
        state.mouseForwarded = true;
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !state.mouseForwarded) return;
        Engine::Input::QueueMousePosition(ToScreen(event.button.x, event.button.y));
        Engine::Input::QueueMouseButton(0, false);
        state.mouseForwarded = false;
        return;
    case SDL_MOUSEMOTION:
        if (state.mouseForwarded) Engine::Input::QueueMousePosition(ToScreen(event.motion.x, event.motion.y));
        return;
    default: return;
    }
}

// 1 lets the event on to the game, 0 keeps it. `io` answers for the previous ImGui frame,
// which is what the pointer was over when this event happened.
int Filter(const SDL_Event& event) {
    PanelState& state = State();
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION: state.pointer = ImVec2(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: state.pointer = ImVec2(event.button.x, event.button.y); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) state.pointer = ImVec2(-FLT_MAX, -FLT_MAX);
        break;
    default: break;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        // F1 always reaches the game's input, where the panel's host reads it (so a runner
        // script's `key F1` toggles the panel as the key does).
        if (event.key.keysym.scancode == SDL_SCANCODE_F1) return 1;
        if (io.WantCaptureKeyboard) {
            state.keptKeys.insert(event.key.keysym.scancode);
            return 0;
        }
        return 1;
    case SDL_KEYUP: return state.keptKeys.erase(event.key.keysym.scancode) > 0 ? 0 : 1;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID && io.WantCaptureMouse) {
            state.keptFingers.insert(event.tfinger.fingerId);
            return 0;
        }
        return 1;
    case SDL_FINGERMOTION:
        return event.tfinger.touchId == SDL_MOUSE_TOUCHID && state.keptFingers.contains(event.tfinger.fingerId) ? 0 : 1;
    case SDL_FINGERUP:
        return event.tfinger.touchId == SDL_MOUSE_TOUCHID && state.keptFingers.erase(event.tfinger.fingerId) > 0 ? 0
                                                                                                                 : 1;
    case SDL_MOUSEBUTTONDOWN:
        if (!io.WantCaptureMouse) ForwardMouse(event);
        return 1;
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: ForwardMouse(event); return 1;
    default: return 1;
    }
}

int SDLCALL FilterEntry(void*, SDL_Event* event) {
    PanelState& state = State();
    // Events pushed from other threads (device hot-plugging) are none of the panel's business,
    // and ImGui may only be touched from the main thread.
    const bool mine = state.installed && event && SDL_ThreadID() == state.mainThread;
    const int verdict = mine ? Filter(*event) : 1;
    if (verdict && state.previousFilter) return state.previousFilter(state.previousData, event);
    return verdict;
}

// [Drawing] --------------------------------------------------------------------------------------

void DrawOptions() {
    bool open = true;
    ImGui::SetNextWindowPos(ImVec2(12.0f, 12.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(240.0f, 0.0f), ImGuiCond_FirstUseEver);
    std::string picked;
    if (ImGui::Begin("Debug options (F1)", &open)) {
        const std::vector<std::string> entries = Engine::DebugPanel::Entries();
        if (entries.empty()) ImGui::TextDisabled("No options declared.");
        for (const std::string& name : entries)
            if (ImGui::Button(name.c_str(), ImVec2(-1.0f, 0.0f))) picked = name;
    }
    ImGui::End();
    if (!open) Engine::DebugPanel::SetShown(false);
    // Run after the window is finished: an option may change scenes or the option list.
    if (!picked.empty()) Engine::DebugPanel::Invoke(picked);
}

void DrawFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::GetIO().MousePos = State().pointer;
    ImGui::NewFrame();
    if (Engine::DebugPanel::IsShown()) DrawOptions();
    if (LevelEditor* editor = LevelEditor::Current()) DrawLevelEditorInspector(*editor);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Draws at the end of every frame (after the render stage, before capture and present); F1
// shows and hides the options.
class PanelHost final : public Engine::Component {
public:
    void OnCreate() override { StartRoutine(EveryFrameEnd()); }
    void OnUpdate() override {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::F1)) Engine::DebugPanel::Toggle();
    }

private:
    static Engine::Routine EveryFrameEnd() {
        for (;;) {
            co_await Engine::EndOfFrame();
            if (State().installed) DrawFrame();
        }
    }
};

} // namespace

bool Install() {
    PanelState& state = State();
    if (state.installed) return true;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) {
        Engine::Log::Error("Debug panel: no OpenGL window is current; the panel stays off.");
        return false;
    }
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    if (profile & SDL_GL_CONTEXT_PROFILE_ES) {
        Engine::Log::Info("Debug panel: not available on an OpenGL ES context.");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini left in the working directory
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Engine::Log::Error("Debug panel: Dear ImGui could not start on this window; the panel stays off.");
        ImGui::DestroyContext();
        return false;
    }
    state.window = window;
    state.mainThread = SDL_ThreadID();
    if (!SDL_GetEventFilter(&state.previousFilter, &state.previousData)) {
        state.previousFilter = nullptr;
        state.previousData = nullptr;
    }
    SDL_SetEventFilter(FilterEntry, nullptr);
    Engine::SceneObject* object = Engine::SceneObject::Create("DebugPanelImGui");
    Engine::DontDestroyOnLoad(object);
    state.host = object->AddComponent<PanelHost>();
    state.installed = true;
    return true;
}

void Uninstall() {
    PanelState& state = State();
    if (!state.installed) return;
    state.installed = false;
    SDL_SetEventFilter(state.previousFilter, state.previousData);
    if (state.host) Engine::Destroy(&state.host->Object());
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    state = PanelState{};
}

bool IsInstalled() { return State().installed; }

} // namespace App::DebugPanelImGui
