#include "App/Web/WebCanvas.h"

#include "App/Desktop/FramebufferImage.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Engine/Screen.h"

namespace App {
namespace {

// The page behind the board while nothing is drawn yet (the renderer clears to the camera's).
constexpr float Background[3] = {0.12f, 0.13f, 0.16f};

} // namespace

void DrawableSize(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height) {
    const double ratio = pixelRatio > 0.0 ? pixelRatio : 1.0;
    width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
}

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = true;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    _context = emscripten_webgl_create_context(Selector, &attributes);
    if (_context <= 0) {
        error = "this browser offers no WebGL 2 (error " + std::to_string(static_cast<int>(_context)) + ")";
        _context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    BeginFrame();
    ClearUndrawn();
    return true;
}

EM_BOOL WebCanvas::OnResize(int, const EmscriptenUiEvent*, void* canvas) {
    static_cast<WebCanvas*>(canvas)->_measureDue = true;
    return EM_FALSE;
}

void WebCanvas::BeginFrame() {
    // The page's layout and pixel ratio are read on a resize or turn of the phone (a zoom is
    // a resize too), and now and then besides (the safe area or the style may change without
    // one), not every frame: each is a call into the page.
    if (_measureDue || --_framesToMeasure <= 0) {
        const double ratio = emscripten_get_device_pixel_ratio();
        _measureDue = false;
        _framesToMeasure = MeasureEvery;
        _pixelRatio = ratio;
        emscripten_get_element_css_size(Selector, &_cssWidth, &_cssHeight);
        int width = 0, height = 0;
        DrawableSize(_cssWidth, _cssHeight, ratio, width, height);
        if (width != _width || height != _height) {
            emscripten_set_canvas_element_size(Selector, width, height);
            _width = width;
            _height = height;
        }
    }
    Engine::Screen::width = _width;
    Engine::Screen::height = _height;
    // A CSS pixel is a phone's density-independent point, which is 1/160 inch; the drawing
    // buffer (in which touches are given) holds this many of its pixels to one.
    const double pixelsPerCss = _cssWidth > 0.0 ? _width / _cssWidth : _pixelRatio;
    Engine::Screen::dpi = static_cast<float>(Engine::Screen::PointsPerInch * pixelsPerCss);
}

void WebCanvas::ClearUndrawn() {
    if (!IsOpen()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glClearColor(Background[0], Background[1], Background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool WebCanvas::Capture(const std::string& file) const {
    return IsOpen() && WriteFramebufferImage(_width, _height, file);
}

} // namespace App
