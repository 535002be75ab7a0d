// The desktop window: a resizable, HiDPI-aware SDL2 window with an OpenGL 3.3 core context
// (functions through libepoxy; 4x multisampling when the driver has it, an OpenGL ES 3.0
// context when desktop GL is missing, or at once with SLIDEPAINT_GLES=1 in the environment)
// and vsync when the driver allows it. One window per
// process; it owns the SDL video subsystem for its lifetime. Sizes are in drawable pixels.
#pragma once

#include <string>

struct SDL_Window;

namespace App {

class DesktopWindow {
public:
    // Portrait phone proportions, in window units (HiDPI screens get more pixels).
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    DesktopWindow() = default;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow() { Close(); }

    // Starts SDL video and opens the window. On failure returns false with a one-line reason
    // in `error`, and `noDisplay` set when there is no display to open it on.
    bool Open(std::string& error, bool& noDisplay);
    void Close();

    // Reads the drawable size into Engine::Screen and clears the frame to the background (the
    // renderer then draws over it with the camera's own).
    void BeginFrame();
    void Present();
    // Writes what was drawn this frame (before Present) to a PNG, or a JPEG for .jpg/.jpeg.
    bool Capture(const std::string& file) const;

    // F11: between the window and the whole screen (at the desktop's resolution).
    void ToggleFullscreen();
    bool IsFullscreen() const;

    bool HasVsync() const { return _vsync; }
    // True for an OpenGL ES context (shaders then use GLSL ES).
    bool IsEmbeddedGL() const { return _embedded; }
    bool IsMinimized() const;
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    // Display refresh rate in Hz (60 when the display does not say).
    int RefreshRate() const;

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    bool _vsync = false;
    bool _embedded = false;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
};

} // namespace App
