#include "App/Desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "App/Desktop/FramebufferImage.h"
#include "Engine/Log.h"
#include "Engine/Screen.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace App {
namespace {

// The warm paper colour behind everything the game draws.
constexpr float BackgroundRed = 0.97f, BackgroundGreen = 0.91f, BackgroundBlue = 0.82f;

// Marks what the video and GL libraries allocate for the life of the process while they start
// (the GL driver keeps its one-time set-up even after it is unloaded at exit), so that the
// sanitizer build reports only leaks of ours.
struct LibraryStartUp {
#if defined(__SANITIZE_ADDRESS__)
    LibraryStartUp() { __lsan_disable(); }
    ~LibraryStartUp() { __lsan_enable(); }
#else
    LibraryStartUp() {}
#endif
    LibraryStartUp(const LibraryStartUp&) = delete;
    LibraryStartUp& operator=(const LibraryStartUp&) = delete;
};

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The SDL video drivers worth trying: nothing when there is no display. Left alone, SDL would
// fall back to its offscreen driver and run with nothing on screen (and libwayland would print
// its own complaints), so on X11/Wayland systems only the displays the environment names are
// tried. SDL_VIDEODRIVER still picks any driver by hand. nullopt: let SDL choose.
std::optional<std::string> DisplayDrivers() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    if (IsSet("SDL_VIDEODRIVER")) return std::nullopt;
    std::string drivers;
    if (IsSet("DISPLAY")) drivers = "x11";
    if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
#else
    return std::nullopt;
#endif
}

} // namespace

bool DesktopWindow::Open(std::string& error, bool& noDisplay) {
    const LibraryStartUp startUp;
    noDisplay = false;
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    const std::optional<std::string> drivers = DisplayDrivers();
    if (drivers && drivers->empty()) {
        noDisplay = true;
        error = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    if (drivers) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers->c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Every video driver failed to connect: on a desktop system that means no display.
        noDisplay = true;
        error = SDL_GetError();
        return false;
    }
    _videoStarted = true;

    // Desktop GL 3.3 core with multisampling, then without, then OpenGL ES 3.0 (the shaders
    // are written for both).
    struct Attempt {
        bool embedded;
        int samples;
    };
    const Attempt attempts[] = {{false, 4}, {false, 0}, {true, 4}, {true, 0}};
    // SLIDEPAINT_GLES=1 goes straight to OpenGL ES, as a browser build would run (tests use it).
    const bool onlyEmbedded = IsSet("SLIDEPAINT_GLES");
    std::string reason;
    for (const Attempt& attempt : attempts) {
        if (onlyEmbedded && !attempt.embedded) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.embedded ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            attempt.embedded ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        if (!attempt.embedded) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples);
        _window = SDL_CreateWindow("Slidepaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DefaultWidth,
                                   DefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            reason = std::string("could not open a window: ") + SDL_GetError();
            continue;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context) {
            _embedded = attempt.embedded;
            break;
        }
        reason = std::string("could not create an OpenGL 3.3 core or OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        error = reason;
        Close();
        return false;
    }
    _vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!_vsync) Engine::Log::Info("desktop: vsync is not available; frames are paced by sleeping");

    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // The display's density in drawable pixels (a high-density window draws more pixels than
    // its size in screen units). A display that reports none, or a figure no screen has, is
    // taken as a plain 96 dpi monitor: distances the player feels are authored in inches.
    float dpi = 0.0f;
    int windowWidth = 0;
    SDL_GetWindowSize(_window, &windowWidth, nullptr);
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) != 0 || !(dpi >= 50.0f) ||
        dpi > 1000.0f)
        dpi = 96.0f;
    if (windowWidth > 0 && _drawableWidth > 0)
        dpi *= static_cast<float>(_drawableWidth) / static_cast<float>(windowWidth);
    Engine::Screen::dpi = dpi;
    Engine::Screen::width = _drawableWidth;
    Engine::Screen::height = _drawableHeight;
    return true;
}

void DesktopWindow::Close() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _context = nullptr;
    _window = nullptr;
    _videoStarted = false;
}

void DesktopWindow::BeginFrame() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    Engine::Screen::width = _drawableWidth;
    Engine::Screen::height = _drawableHeight;
    glViewport(0, 0, _drawableWidth, _drawableHeight);
    glClearColor(BackgroundRed, BackgroundGreen, BackgroundBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DesktopWindow::Present() { SDL_GL_SwapWindow(_window); }

bool DesktopWindow::Capture(const std::string& file) const {
    return WriteFramebufferImage(_drawableWidth, _drawableHeight, file);
}

void DesktopWindow::ToggleFullscreen() {
    if (!_window) return;
    SDL_SetWindowFullscreen(_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DesktopWindow::IsFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool DesktopWindow::IsMinimized() const {
    return _window && (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

int DesktopWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

} // namespace App
