// Where the browser draws the world: an offscreen, multisampled framebuffer at the world's
// render scale (Engine::RenderScale), resolved into a texture and drawn over the canvas as one
// stretched quad, over which the interface is then drawn at the canvas's own resolution, so
// the text stays sharp however far the world's resolution has dropped. (A software renderer
// draws a textured quad far faster than it blits between sizes.) Needs the canvas's WebGL 2
// context current; owns its GL objects for the page's life.
#pragma once

namespace App {

class WorldTarget {
public:
    WorldTarget() = default;
    WorldTarget(const WorldTarget&) = delete;
    WorldTarget& operator=(const WorldTarget&) = delete;

    // Binds the world's framebuffer at width × height (made or resized as needed). False when
    // its drawing could not start (no shader); the world is then drawn on the canvas itself.
    bool Begin(int width, int height);
    // Puts the drawn world onto the canvas (framebuffer 0) of canvasWidth × canvasHeight and
    // leaves the canvas bound.
    void Present(int canvasWidth, int canvasHeight);

private:
    bool Make(int width, int height);
    void Free();

    bool MakeProgram();

    unsigned _multisampled = 0, _colour = 0, _depth = 0; // the world's framebuffer
    unsigned _resolved = 0, _resolvedColour = 0;         // single-sampled texture, for stretching
    unsigned _program = 0;                               // draws the texture over the canvas
    int _width = 0, _height = 0;
    bool _failed = false;
};

} // namespace App
