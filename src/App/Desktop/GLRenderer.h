// The desktop renderer: draws a gathered frame (Engine::SceneDrawList for the world,
// Engine::UIDrawList for the interface) with OpenGL 3.3 core or OpenGL ES 3.0 through
// libepoxy. Each mesh batch is one instanced draw call; each trail one strip; the interface
// is one vertex stream drawn in runs that share a texture. It owns its GL objects: create it
// with a current context and Shutdown() before the context goes.
#pragma once

#include <memory>
#include <string>

namespace Engine {
class SceneDrawList;
class UIDrawList;
} // namespace Engine

namespace App {

class GLRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
    };

    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the shaders and builds the meshes; `embedded` picks GLSL ES. The font is looked
    // up under the resources (Fonts/DejaVuSans.ttf), then in the system's DejaVu folder; with
    // none, labels are not drawn and one line says so. False with the reason in `error`.
    bool Initialize(bool embedded, std::string& error);
    void Shutdown();

    // Clears to the camera's background (or `fallbackBackground` with no camera) and draws the
    // frame into the current framebuffer of width × height pixels.
    void Draw(const Engine::SceneDrawList& scene, const Engine::UIDrawList& ui, int width, int height);
    // The two halves of Draw, for a platform that draws the world at another resolution than
    // the interface: the world (clearing first) into a framebuffer of width × height, then the
    // interface over what the current framebuffer of width × height holds.
    void DrawWorld(const Engine::SceneDrawList& scene, int width, int height);
    void DrawInterface(const Engine::UIDrawList& ui, int width, int height);

    // Draws each batch of many instances as one plain draw of its vertices, placed on the CPU,
    // instead of one instanced draw: for a software renderer (the browser's, without a GPU),
    // whose instanced draws cost by the instance. Off by default.
    void SetExpandInstances(bool expand);

    const Stats& LastStats() const { return _stats; }

private:
    struct State;
    std::unique_ptr<State> _state;
    Stats _stats;
};

} // namespace App
