// The frame loop and the application's life: pause, resume and quit.
//
// One call of Frame():
//   1. Input: queued backend events become this frame's input state; a pending pause or
//      resume reaches the components (OnApplicationPause) and the pause listeners.
//   2. OnStart for components that are enabled and have not started.
//   3. Fixed steps of Time::fixedDeltaTime scaled seconds, as many as the accumulated scaled
//      time allows (at most 8 a frame): OnFixedUpdate for all, then the physics stage (the
//      physics step, then its contact and trigger callbacks).
//   4. OnUpdate for all.
//   5. Routines waiting for the next frame, scaled seconds, real seconds or a predicate.
//   6. The tween stage.
//   7. OnLateUpdate, then the render stage (nothing in headless mode).
//   8. Routines waiting for the end of the frame; delayed destroys and the pending scene load.
// Callbacks run in creation order. With the virtual clock installed each frame advances it by
// exactly 1/60 s.
#pragma once

#include <functional>

namespace Engine {

enum class FrameStage { Physics, Tweens, Render };

class Application {
public:
    static void Frame();

    // Puts the physics step and the tween update into their stages (done at boot).
    static void InstallModules();
    // Installs the work of a stage owned by another engine module (one hook per stage).
    static void SetStageHook(FrameStage stage, std::function<void()> hook);

    // Pause and resume as a phone would report them: components get OnApplicationPause and
    // the listeners are told. Repeated calls with the same value do nothing.
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Components get OnApplicationQuit, then the quit listeners run; the loop should end.
    static void Quit();
    static bool IsQuitRequested();

    // Called with true when the application pauses and false when it resumes.
    static int AddPauseListener(std::function<void(bool)> listener);
    static int AddQuitListener(std::function<void()> listener);
    static void RemoveListener(int id);

    // How far the time between fixed steps has run since the last one, 0..1: where a frame
    // drawn now lies between the last two fixed steps.
    static double FixedStepFraction();

    static inline int targetFrameRate = -1;
    static inline bool isHeadless = true;

    // Back to a fresh start: world, scenes' active state, time, input, listeners (tests).
    static void ResetForTests();
};

} // namespace Engine
