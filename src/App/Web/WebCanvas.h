// The page's canvas and its WebGL 2 context. The canvas fills the page's safe area (the page's
// style keeps it inside the notch and the home bar); its drawing buffer, where the interface is
// drawn, is its CSS size times the device pixel ratio capped at InterfaceRatioCap. The world is
// drawn apart at the render scale (Engine::RenderScale, fed with the page's frame times), which
// drops when frames are missed and climbs back when there is room. The engine's Screen is set
// from the drawing buffer every frame.
#pragma once

#include <emscripten/html5.h>

#include <string>

#include "Engine/Rendering/RenderScale.h"

namespace App {

class WebCanvas {
public:
    static constexpr const char* Selector = "#canvas";

    // Creates the WebGL 2 context. False, with the reason, when the browser has none.
    bool Open(std::string& error);
    bool IsOpen() const { return _context > 0; }

    // Follows the canvas's CSS size and the pixel ratio (the engine's Screen with them).
    void BeginFrame();
    // Clears the canvas to the page's background, for frames the renderer does not draw.
    void ClearUndrawn();
    // Reads the drawn frame back (before the browser shows it) into a PNG or JPEG file.
    bool Capture(const std::string& file) const;

    // The world's size in pixels at the render scale now in use.
    int WorldWidth() const;
    int WorldHeight() const;
    // One animation frame shown `seconds` after the previous one (the render scale's input).
    void FrameShown(double seconds) { _scale.AddFrame(seconds); }
    const Engine::RenderScale& Scale() const { return _scale; }
    // Holds the world at `scale` (device pixels per CSS pixel, up to the device's own); 0 adapts.
    void FixScale(double scale) {
        _fixedScale = scale;
        _measureDue = true;
    }

    int DrawableWidth() const { return _width; }
    int DrawableHeight() const { return _height; }
    double CssWidth() const { return _cssWidth; }
    double CssHeight() const { return _cssHeight; }

    // Interface pixels per CSS pixel at most: past two a phone's text looks no sharper, and
    // every pixel costs fill on a phone's GPU.
    static constexpr double InterfaceRatioCap = 2.0;

private:
    static constexpr int MeasureEvery = 30;
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* canvas);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    bool _measureDue = true;
    int _framesToMeasure = 0;
    double _pixelRatio = 0.0;  // the canvas's pixels per CSS pixel
    double _deviceRatio = 0.0; // the device's
    Engine::RenderScale _scale;
    double _fixedScale = 0.0;
    int _width = 0, _height = 0;
    double _cssWidth = 0.0, _cssHeight = 0.0;
};

// Drawing-buffer size for a CSS size at a pixel ratio (at least one pixel each way).
void DrawableSize(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height);

} // namespace App
