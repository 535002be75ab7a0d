// The desktop window: a resizable, HiDPI-aware SDL2 window with an OpenGL 3.3 core context
// (functions through libepoxy) and vsync when the driver allows it. One window per process;
// it owns the SDL video subsystem for its lifetime. Sizes are in drawable pixels.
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

    // Reads the drawable size into Engine::Screen and clears the frame to the background.
    void BeginFrame();
    void Present();
    // Writes what was drawn this frame (before Present) to a PNG, or a JPEG for .jpg/.jpeg.
    bool Capture(const std::string& file) const;

    bool HasVsync() const { return _vsync; }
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
    int _drawableWidth = 0;
    int _drawableHeight = 0;
};

} // namespace App
