/*
 * Lets the world be drawn at one size and shown at another. Each frame runs as Begin, the caller's
 * drawing, then Present: Begin binds the multisampled framebuffer, rebuilding it through Make when
 * the size has changed, and Present resolves it into a texture and stretches that over the canvas.
 * Free drops the sized objects but keeps the shader program, which is made once and outlives every
 * resize. Present relies on a Begin that returned true, since it uses the objects and size that
 * call left ready.
 */
#include "App/Web/WorldTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "Engine/Log.h"

namespace App {
namespace {

// As the canvas's own antialiasing gave before: four samples, which WebGL 2 always offers for
// RGBA8 and 24-bit depth (both renderable by the standard), so nothing is asked of the GPU:
// each question (a completeness check, a format query) waits a round trip to it.
constexpr int Samples = 4;

// Leaves the new buffer bound and hands its name to the caller, who must delete it.
GLuint Renderbuffer(GLenum format, int samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return buffer;
}

// A quad over the whole canvas from the vertex index alone (a strip of four), sampling the world.
constexpr const char* QuadVertex = R"(#version 300 es
out vec2 uv;
void main() {
    uv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
})";
constexpr const char* QuadFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D world;
out vec4 colour;
void main() { colour = vec4(texture(world, uv).rgb, 1.0); })";

// Does not ask whether the compile worked: a shader that failed to compile makes the link fail,
// and MakeProgram checks that.
GLuint Shader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

bool WorldTarget::MakeProgram() {
    const GLuint vertex = Shader(GL_VERTEX_SHADER, QuadVertex), fragment = Shader(GL_FRAGMENT_SHADER, QuadFragment);
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here; GL keeps them until the program itself
    // goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

// Builds everything anew, because the texture's storage is immutable and cannot be resized. The
// size is recorded only at the end, so a failed attempt never looks like a finished target.
bool WorldTarget::Make(int width, int height) {
    Free();
    glGenFramebuffers(1, &_multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, _multisampled);
    _colour = Renderbuffer(GL_RGBA8, Samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    _depth = Renderbuffer(GL_DEPTH_COMPONENT24, Samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);

    glGenTextures(1, &_resolvedColour);
    glBindTexture(GL_TEXTURE_2D, _resolvedColour);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolvedColour, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The program does not depend on the size, so only the first successful Make builds it.
    if (!_program && !MakeProgram()) {
        Engine::Log::Warning(
            "graphics: the world's offscreen drawing could not start; it is drawn at the canvas's resolution");
        Free();
        // Stops Begin from trying again, and logging again, on every later frame.
        _failed = true;
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

// GL ignores the name 0 when deleting, so this also works before the first Make. With the size
// back at zero, the next Begin with a valid size has to call Make.
void WorldTarget::Free() {
    const GLuint framebuffers[] = {_multisampled, _resolved};
    const GLuint renderbuffers[] = {_colour, _depth};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &_resolvedColour);
    _multisampled = _colour = _depth = _resolved = _resolvedColour = 0;
    _width = _height = 0;
}

bool WorldTarget::Begin(int width, int height) {
    if (_failed || width <= 0 || height <= 0) return false;
    // An unchanged size costs only the bind below.
    if ((width != _width || height != _height) && !Make(width, height)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _multisampled);
    return true;
}

void WorldTarget::Present(int canvasWidth, int canvasHeight) {
    // A multisampled picture resolves only at its own size: into the texture, which one quad
    // then stretches over the canvas.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
    // Source and destination rectangles are equal, as a multisampled blit requires. Only colour is
    // copied; depth is not needed after the world is drawn.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, canvasWidth, canvasHeight);
    // The quad must cover every pixel whatever state the world's drawing left. These stay disabled
    // afterwards, so later drawing must enable what it needs.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _resolvedColour);
    glUniform1i(glGetUniformLocation(_program, "world"), 0);
    // No vertex attributes are read: indices 0 to 3 give uv (0,0), (1,0), (0,1), (1,1), which
    // become the canvas corners from (-1,-1) to (1,1).
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace App
