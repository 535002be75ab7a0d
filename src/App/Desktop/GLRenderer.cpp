// Sections:
//   [SECTION] Shaders and programs
//   [SECTION] Meshes (box, quad, sphere)
//   [SECTION] Textures (sprites, glyph atlases)
//   [SECTION] World: instanced batches, trails
//   [SECTION] Interface: quads and labels
#include "App/Desktop/GLRenderer.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "App/Desktop/FontAtlas.h"
#include "App/Desktop/Shaders.h"
#include "Engine/Log.h"
#include "Engine/Rendering/SceneDrawList.h"
#include "Engine/Resources.h"
#include "Engine/UI/UIDrawList.h"

namespace App {
namespace {

// The light falls from behind the camera's left shoulder, a little from below the board (the
// camera looks up at it), so the faces turned to the player are lit and their sides shaded.
const glm::vec3 TowardLight = glm::normalize(glm::vec3(-0.35f, -0.45f, -1.0f));
constexpr float Ambient = 0.5f;
constexpr float Diffuse = 0.55f;

// Looked up through Engine::Resources; SystemFont stands in for it only when a label names no font
// of its own (see FontFor).
constexpr const char* DefaultFont = "Fonts/DejaVuSans.ttf";
constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// [SECTION] Shaders and programs ---------------------------------------------------------------

GLuint CompileShader(GLenum kind, const char* header, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // The header comes first because GLSL wants #version ahead of everything else. Both strings
    // are compiled as one source, so the same shader body serves desktop GL and OpenGL ES.
    const char* sources[] = {header, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // A longer log is cut to fit, and the zero fill keeps the text terminated even when the driver
    // writes nothing.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

// Returns a program the caller must delete, or 0 with the reason in `error`. Each failing path
// deletes the shaders made so far, so a failure leaves no GL object behind.
GLuint LinkProgram(const char* header, const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, header, vertex, error);
    if (!vs) return 0;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so this can
    // be done before the link status is read, and both outcomes are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program: ") + log;
    glDeleteProgram(program);
    return 0;
}

// [SECTION] Meshes (box, quad, sphere) ---------------------------------------------------------

struct MeshVertex {
    // Attribute 0, with the normal as attribute 1; Upload describes this layout to GL by offset.
    glm::vec3 position;
    glm::vec3 normal;
};

// A mesh on the CPU, used twice: Upload copies it to the GPU, and Expand walks it to place batches
// itself. Indices are 16 bits, so a mesh can address at most 65536 vertices; the largest here, the
// sphere, has 425.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<GLushort> indices;

    // A flat face of four corners; wound so that it is counter-clockwise on screen when its
    // outer side faces the camera in our left-handed world (the corners' cross product points
    // away from the outer side).
    void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        // Taken before the corners are added, so the indices point at this face's own four
        // vertices.
        const auto base = static_cast<GLushort>(vertices.size());
        // Swapping b and d walks the same outline the other way round. For QuadMesh, b - a is (1,
        // 0, 0) and c - a is (1, 1, 0); their cross product (0, 0, 1) against the outward (0, 0,
        // -1) gives -1, so nothing is swapped.
        if (glm::dot(glm::cross(b - a, c - a), outward) > 0.0f) std::swap(b, d);
        for (const glm::vec3& corner : {a, b, c, d}) vertices.push_back({corner, outward});
        // Two triangles sharing the a-c diagonal. The second face of a mesh has base 4 and adds 4,
        // 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(base + i));
    }
};

// A cube of side 1 centred on the origin. Corners are not shared between faces, since each face
// needs its own flat normal: 24 vertices and 36 indices.
MeshData BoxMesh() {
    MeshData mesh;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            // The remainder picks the two axes lying in the face: for axis 2 these are 0 and 1.
            // They are the same for both signs, so opposite faces arrive with opposite windings
            // and Face turns one of them round.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 centre = normal * h;
            mesh.Face(centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
        }
    return mesh;
}

// A unit square in the z = 0 plane with its outer side towards -z. In the opaque pass culling
// hides it from behind; in the see-through pass it shows from both sides.
MeshData QuadMesh() {
    MeshData mesh;
    mesh.Face({-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    return mesh;
}

// A sphere of diameter 1 built from 17 rows of 25 vertices. The last vertex of a row repeats the
// first one's position, so the index loop can use a + 1 without wrapping round.
MeshData SphereMesh() {
    MeshData mesh;
    constexpr int Rings = 16, Segments = 24;
    for (int ring = 0; ring <= Rings; ++ring) {
        // Runs from 0 at the +y pole to pi at the -y pole; ring 8 is the equator.
        const float polar = static_cast<float>(ring) / Rings * Engine::Math::Pi;
        for (int segment = 0; segment <= Segments; ++segment) {
            const float around = static_cast<float>(segment) / Segments * 2.0f * Engine::Math::Pi;
            const glm::vec3 normal(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
            mesh.vertices.push_back({normal * 0.5f, normal});
        }
    }
    for (int ring = 0; ring < Rings; ++ring)
        for (int segment = 0; segment < Segments; ++segment) {
            // `b` lies one row further from the +y pole than `a`. Ring 1, segment 2 gives a = 27
            // and b = 52.
            const int a = ring * (Segments + 1) + segment, b = a + Segments + 1;
            // Same winding rule as MeshData::Face, triangle by triangle; the ones squeezed to
            // nothing at the poles are left out.
            const int triangles[2][3] = {{a, a + 1, b + 1}, {a, b + 1, b}};
            for (const auto& triangle : triangles) {
                const glm::vec3 p0 = mesh.vertices[static_cast<size_t>(triangle[0])].position;
                const glm::vec3 p1 = mesh.vertices[static_cast<size_t>(triangle[1])].position;
                const glm::vec3 p2 = mesh.vertices[static_cast<size_t>(triangle[2])].position;
                const glm::vec3 cross = glm::cross(p1 - p0, p2 - p0);
                if (glm::length(cross) < 1e-7f) continue;
                // The sum of the corners is three times the triangle's centre, and as the sphere
                // sits on the origin it points outwards, so it can stand in for the outward
                // normal.
                const bool flip = glm::dot(cross, p0 + p1 + p2) > 0.0f;
                mesh.indices.push_back(static_cast<GLushort>(triangle[0]));
                mesh.indices.push_back(static_cast<GLushort>(triangle[flip ? 2 : 1]));
                mesh.indices.push_back(static_cast<GLushort>(triangle[flip ? 1 : 2]));
            }
        }
    return mesh;
}

// The GL objects of one uploaded mesh. It has no destructor that frees them: Release must be
// called while the context is current.
struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
};

// `instanceBuffer` must already exist, though it may still be empty: DrawWorld fills it each
// frame.
GpuMesh Upload(const MeshData& data, GLuint instanceBuffer) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &mesh.indexBuffer);
    // The vertex array remembers this binding, so it must be made while the array is bound. Later
    // draws then need only bind the array to find their indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(GLushort)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    // Per-instance attributes: a model matrix (four columns) and a colour, read from the shared
    // instance buffer at an offset set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Divisor 1 moves these attributes on once per instance instead of once per vertex. No
    // pointers are set for them here, so drawBatch must set them before it draws from this mesh.
    for (GLuint location = 2; location <= 6; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    return mesh;
}

// Clearing the names afterwards makes a second call harmless, as GL ignores deletion of 0.
void Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

// Twenty floats are the 4 × 4 model matrix and the colour, 80 bytes in all, which is also the
// stride drawBatch uses. A field added to DrawInstance would stop the build here.
static_assert(sizeof(Engine::DrawInstance) == sizeof(float) * 20, "instances are uploaded as they are stored");

// A mesh corner already placed in the world, with its batch's colour (SetExpandInstances).
struct ExpandedVertex {
    // Read as attributes 0, 1 and 6, the locations that the instanced path uses for position,
    // normal and colour, so one mesh program draws both kinds of batch.
    glm::vec3 position;
    glm::vec3 normal;
    Engine::Color color;
};

// Batches with at least this many instances are expanded; a few instances cost little either way.
constexpr size_t ExpandFrom = 16;

// Appends the triangles of `mesh` placed by each instance, as the mesh shader would place them:
// normals through the inverse transpose of the model's 3 × 3 part (see Shaders::MeshVertex).
void Expand(const MeshData& mesh, const std::vector<Engine::DrawInstance>& instances, std::vector<ExpandedVertex>& out) {
    // The output is not indexed: each index becomes a whole vertex. Sixteen boxes therefore add 16
    // × 36 = 576 vertices. Existing contents of `out` are kept, so several batches can share it.
    for (const Engine::DrawInstance& instance : instances) {
        const glm::mat3 linear(instance.model);
        // For a matrix of rotation and scale, dividing by the squared column lengths and then
        // applying the matrix equals the inverse transpose. With x scaled by 2, the normal (1, 0,
        // 0) becomes 0.25 along x and then 0.5, which is 1 / 2 as wanted. The result is not of
        // unit length.
        const glm::vec3 squared(glm::dot(linear[0], linear[0]), glm::dot(linear[1], linear[1]),
                                glm::dot(linear[2], linear[2]));
        // The floor avoids a division by zero when an axis is scaled to nothing.
        const glm::vec3 inverse = 1.0f / glm::max(squared, glm::vec3(1e-8f));
        for (GLushort index : mesh.indices) {
            const MeshVertex& corner = mesh.vertices[index];
            out.push_back({glm::vec3(instance.model * glm::vec4(corner.position, 1.0f)), linear * (corner.normal * inverse),
                           instance.color});
        }
    }
}

struct InterfaceVertex {
    // Position in pixels and texture coordinates. The struct's twelve floats are split into five
    // attributes in Initialize, whose offsets must follow any change made here.
    float x, y, u, v;
    float r, g, b, a;
    // Place within the quad, from 0 to 1 on both axes, independent of the texture coordinates,
    // which may cover just a part of a picture.
    float localX, localY;
    // Taken from the item's radial settings; an image that is not radial, and each glyph, carries
    // the amount 1.
    float fillAmount, fillOrigin;
};

struct InterfaceRun {
    // Consecutive vertices that share a texture and a mode, drawn by one call. The mode tells the
    // shader how to use the texture: 0 for plain colour, 1 for a sprite, 2 for glyph coverage.
    GLuint texture;
    int mode;
    GLsizei first, count;
};

} // namespace

// Everything that lives as long as the GL context: object names, cached pictures and fonts, and
// the lists rebuilt each frame. Initialize creates it and Shutdown drops it; while it is absent,
// drawing calls return without touching GL.
struct GLRenderer::State {
    GLuint meshProgram = 0, ribbonProgram = 0, interfaceProgram = 0;
    // Uniform locations start at -1, which glUniform calls silently ignore; GL also reports -1 for
    // a uniform that the linked program does not use.
    GLint meshViewProjection = -1, meshTowardLight = -1, meshAmbient = -1, meshDiffuse = -1, meshLit = -1;
    GLint ribbonViewProjection = -1;
    GLint interfaceProjection = -1, interfaceMode = -1, interfaceTexture = -1;

    GLuint instanceBuffer = 0;
    GpuMesh meshes[3]; // by Engine::MeshKind
    GLuint ribbonVao = 0, ribbonBuffer = 0;
    GLuint interfaceVao = 0, interfaceBuffer = 0;
    GLuint whiteTexture = 0;

    std::map<std::string, GLuint> sprites; // 0: the picture could not be read (said once)
    std::map<std::string, std::unique_ptr<FontAtlas>> fonts; // by Text::font ("" the default)

    std::vector<Engine::DrawInstance> instances; // this frame's, every batch in turn

    // Batches drawn as plain vertices (SetExpandInstances): the meshes' corners kept on the CPU,
    // this frame's placed vertices, and each batch's range of them (count 0: drawn instanced).
    bool expandInstances = false;
    // Kept after the upload because Expand needs the corners on the CPU. Indexed by
    // Engine::MeshKind, as `meshes` is.
    MeshData meshData[3];
    GLuint expandedVao = 0, expandedBuffer = 0;
    std::vector<ExpandedVertex> expanded;
    std::vector<std::pair<size_t, size_t>> expandedRanges;
    // This list and the two below are cleared rather than freed between uses, so their memory is
    // reused from frame to frame.
    std::vector<InterfaceVertex> interfaceVertices;
    std::vector<InterfaceRun> interfaceRuns;
    std::vector<GlyphQuad> glyphs;
};

GLRenderer::GLRenderer() = default;
// Frees memory only. The GL objects go in Shutdown, which has to run first, while the context is
// still current.
GLRenderer::~GLRenderer() = default;

bool GLRenderer::Initialize(bool embedded, std::string& error) {
    // Built aside and moved into `_state` only at the end, so a failed start leaves the renderer
    // without a state and its drawing calls do nothing.
    auto state = std::make_unique<State>();
    // OpenGL ES has no default float precision in fragment shaders, so the embedded header has to
    // declare one.
    const char* header = embedded ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  : "#version 330 core\n";
    state->meshProgram = LinkProgram(header, Shaders::MeshVertex, Shaders::MeshFragment, error);
    if (!state->meshProgram) return false;
    state->ribbonProgram = LinkProgram(header, Shaders::RibbonVertex, Shaders::RibbonFragment, error);
    if (!state->ribbonProgram) return false;
    state->interfaceProgram = LinkProgram(header, Shaders::InterfaceVertex, Shaders::InterfaceFragment, error);
    if (!state->interfaceProgram) return false;

    state->meshViewProjection = glGetUniformLocation(state->meshProgram, "uViewProjection");
    state->meshTowardLight = glGetUniformLocation(state->meshProgram, "uTowardLight");
    state->meshAmbient = glGetUniformLocation(state->meshProgram, "uAmbient");
    state->meshDiffuse = glGetUniformLocation(state->meshProgram, "uDiffuse");
    state->meshLit = glGetUniformLocation(state->meshProgram, "uLit");
    state->ribbonViewProjection = glGetUniformLocation(state->ribbonProgram, "uViewProjection");
    state->interfaceProjection = glGetUniformLocation(state->interfaceProgram, "uProjection");
    state->interfaceMode = glGetUniformLocation(state->interfaceProgram, "uMode");
    state->interfaceTexture = glGetUniformLocation(state->interfaceProgram, "uTexture");

    // Must come before the Upload calls below, which take its name.
    glGenBuffers(1, &state->instanceBuffer);
    state->meshData[static_cast<int>(Engine::MeshKind::Box)] = BoxMesh();
    state->meshData[static_cast<int>(Engine::MeshKind::Quad)] = QuadMesh();
    state->meshData[static_cast<int>(Engine::MeshKind::Sphere)] = SphereMesh();
    for (int kind = 0; kind < 3; ++kind) state->meshes[kind] = Upload(state->meshData[kind], state->instanceBuffer);

    // Attributes 2 to 5, the model matrix, stay disabled in this array. GL then feeds each vertex
    // the constant values that DrawWorld sets with glVertexAttrib4f.
    glGenVertexArrays(1, &state->expandedVao);
    glBindVertexArray(state->expandedVao);
    glGenBuffers(1, &state->expandedBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state->expandedBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ExpandedVertex),
                          reinterpret_cast<void*>(offsetof(ExpandedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ExpandedVertex),
                          reinterpret_cast<void*>(offsetof(ExpandedVertex, normal)));
    // The colour location of the instanced path, but with no divisor: here each vertex carries its
    // own colour.
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(ExpandedVertex),
                          reinterpret_cast<void*>(offsetof(ExpandedVertex, color)));

    // Each pointer call records the buffer bound at that moment. The buffer is still empty, but
    // later glBufferData calls refill the same name, so the layout need not be described again.
    glGenVertexArrays(1, &state->ribbonVao);
    glBindVertexArray(state->ribbonVao);
    glGenBuffers(1, &state->ribbonBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state->ribbonBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Engine::RibbonVertex),
                          reinterpret_cast<void*>(offsetof(Engine::RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Engine::RibbonVertex),
                          reinterpret_cast<void*>(offsetof(Engine::RibbonVertex, color)));

    // The five attributes cover InterfaceVertex in order: position, texture coordinates, colour,
    // place in the quad, and the two fill values.
    glGenVertexArrays(1, &state->interfaceVao);
    glBindVertexArray(state->interfaceVao);
    glGenBuffers(1, &state->interfaceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state->interfaceBuffer);
    const GLsizei stride = sizeof(InterfaceVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InterfaceVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InterfaceVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InterfaceVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InterfaceVertex, localX)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(InterfaceVertex, fillAmount)));
    glBindVertexArray(0);

    // A single white texel, bound for images without a picture so that plain quads go through the
    // same program and draw path as the others.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &state->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, state->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete; a plain filter avoids that.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // glGetString can return null, hence the "?" fallbacks below.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // An OpenGL ES version string starts with "OpenGL ES"; a desktop one with the number.
    Engine::Log::Info(std::string("desktop: drawing with ") + (embedded ? "" : "OpenGL ") + (version ? version : "?") +
                      " on " + (device ? device : "?"));
    _state = std::move(state);
    return true;
}

// The setting lives in the state, so a call before Initialize has no effect and Shutdown forgets
// it. It applies from the next DrawWorld.
void GLRenderer::SetExpandInstances(bool expand) {
    if (_state) _state->expandInstances = expand;
}

// Needs the context still current. A second call, or one without a successful Initialize, returns
// at once.
void GLRenderer::Shutdown() {
    if (!_state) return;
    State& s = *_state;
    for (GpuMesh& mesh : s.meshes) Release(mesh);
    glDeleteBuffers(1, &s.instanceBuffer);
    glDeleteVertexArrays(1, &s.expandedVao);
    glDeleteBuffers(1, &s.expandedBuffer);
    glDeleteVertexArrays(1, &s.ribbonVao);
    glDeleteBuffers(1, &s.ribbonBuffer);
    glDeleteVertexArrays(1, &s.interfaceVao);
    glDeleteBuffers(1, &s.interfaceBuffer);
    glDeleteTextures(1, &s.whiteTexture);
    // A name of 0 records a picture that could not be loaded, so there is nothing to delete.
    for (auto& [name, texture] : s.sprites)
        if (texture) glDeleteTextures(1, &texture);
    // The fonts own their atlases, but the textures were made by UploadAtlas and are freed here,
    // before the state that holds the names is dropped.
    for (auto& [name, font] : s.fonts)
        for (FontAtlas::Atlas* atlas : font->Atlases())
            if (atlas->texture) glDeleteTextures(1, &atlas->texture);
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.ribbonProgram);
    glDeleteProgram(s.interfaceProgram);
    _state.reset();
}

// [SECTION] Textures (sprites, glyph atlases) --------------------------------------------------

namespace {

// Returns a texture the caller owns, or 0 after logging why. DrawInterface caches either result,
// so a missing picture is looked up and reported once.
GLuint LoadSprite(const std::string& name) {
    const std::filesystem::path file = Engine::Resources::Locate("Sprites/" + name + ".png");
    if (file.empty()) {
        Engine::Log::Warning("desktop: no picture Sprites/" + name + ".png; its images are drawn as plain colour");
        return 0;
    }
    int width = 0, height = 0, channels = 0;
    // This is a global setting of stb_image, so it is set before each load rather than relied
    // upon.
    stbi_set_flip_vertically_on_load(1); // texture rows bottom-up, as v runs up
    // The last argument asks for four channels whatever the file holds, to match GL_RGBA below;
    // `channels` only reports the file's own count.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Engine::Log::Warning("desktop: cannot read " + file.string() + ": " + stbi_failure_reason());
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at an edge would mix in texels from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
    return texture;
}

void UploadAtlas(FontAtlas::Atlas& atlas) {
    // A texture name marks the atlas as uploaded. The bitmap is emptied below, so a second upload
    // would have no pixels to read.
    if (atlas.texture) return;
    glGenTextures(1, &atlas.texture);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    // Rows are one byte per texel and tightly packed. With GL's default alignment of 4, a row of 5
    // texels would be read as 8 bytes and the glyphs would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage goes into the red channel alone. Row 0 is the top of the bitmap, so v runs
    // downwards here, unlike in sprites, which are flipped on loading.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The bitmap is on the GPU now; keep no second copy.
    atlas.pixels.clear();
    atlas.pixels.shrink_to_fit();
}

// Returns a font owned by `fonts`, or null when it cannot be used. A font that failed to load is
// remembered too, so later labels skip the search and the warning.
FontAtlas* FontFor(std::map<std::string, std::unique_ptr<FontAtlas>>& fonts, const std::string& name) {
    if (auto found = fonts.find(name); found != fonts.end()) return found->second->IsLoaded() ? found->second.get() : nullptr;
    auto font = std::make_unique<FontAtlas>();
    std::filesystem::path file = Engine::Resources::Locate(name.empty() ? DefaultFont : name);
    // Only the default font falls back to the system copy; a font asked for by name is not
    // replaced by another.
    if (file.empty() && name.empty() && std::filesystem::exists(SystemFont)) file = SystemFont;
    std::string error;
    if (file.empty()) Engine::Log::Warning("desktop: font " + std::string(name.empty() ? DefaultFont : name) +
                                           " not found; its labels are not drawn");
    else if (!font->Load(file.string(), error)) Engine::Log::Warning("desktop: " + error + "; its labels are not drawn");
    // The pointer stays valid after the move below, since only ownership changes hands and the
    // FontAtlas stays where it is.
    FontAtlas* result = font->IsLoaded() ? font.get() : nullptr;
    fonts[name] = std::move(font);
    return result;
}

} // namespace

// [SECTION] World: instanced batches, trails ---------------------------------------------------

void GLRenderer::Draw(const Engine::SceneDrawList& scene, const Engine::UIDrawList& ui, int width, int height) {
    // The world goes first because it clears the frame and resets the statistics; the interface is
    // then painted over it and adds its own draw calls to the count.
    DrawWorld(scene, width, height);
    DrawInterface(ui, width, height);
}

void GLRenderer::DrawWorld(const Engine::SceneDrawList& scene, int width, int height) {
    // Reset before the early return, so a skipped frame reports zero instead of the previous
    // frame's numbers.
    _stats = {};
    if (!_state || width <= 0 || height <= 0) return;
    State& s = *_state;
    glViewport(0, 0, width, height);
    const Engine::Color background = scene.view.hasCamera ? scene.view.background : Engine::Color{0.16f, 0.18f, 0.24f, 1.0f};
    glClearColor(background.r, background.g, background.b, 1.0f);
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (scene.view.hasCamera) {
        const glm::mat4 viewProjection = scene.view.projection * scene.view.view;
        // Every batch's instances go into one buffer, in one upload (a driver may stall or
        // split the frame on each partial update of a buffer in use); each draw reads its range.
        s.instances.clear();
        // Batch order matters: a batch's first instance is the sum of the sizes before it. Batches
        // that will be expanded are copied too, which keeps those sums true for the others.
        for (const Engine::DrawBatch& batch : scene.Batches())
            s.instances.insert(s.instances.end(), batch.instances.begin(), batch.instances.end());
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(Engine::DrawInstance)),
                     s.instances.data(), GL_STREAM_DRAW);
        s.expanded.clear();
        // Filled even when expansion is off, because drawBatch looks up a range for each batch; a
        // count of 0 sends it down the instanced path.
        s.expandedRanges.assign(scene.Batches().size(), {0, 0});
        if (s.expandInstances) {
            for (size_t i = 0; i < scene.Batches().size(); ++i) {
                const Engine::DrawBatch& batch = scene.Batches()[i];
                if (batch.instances.size() < ExpandFrom) continue;
                const size_t first = s.expanded.size();
                Expand(s.meshData[static_cast<int>(batch.mesh)], batch.instances, s.expanded);
                // Start and length in vertices. If 20 boxes come first and 16 quads next, the
                // ranges are {0, 720} and {720, 96}.
                s.expandedRanges[i] = {first, s.expanded.size() - first};
            }
            glBindBuffer(GL_ARRAY_BUFFER, s.expandedBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.expanded.size() * sizeof(ExpandedVertex)),
                         s.expanded.data(), GL_STREAM_DRAW);
            // Expanded vertices are placed already: the model matrix is the identity.
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttrib4f(2 + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f, column == 2 ? 1.0f : 0.0f,
                                 column == 3 ? 1.0f : 0.0f);
        }

        glUseProgram(s.meshProgram);
        glUniformMatrix4fv(s.meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(s.meshTowardLight, 1, glm::value_ptr(TowardLight));
        glUniform1f(s.meshAmbient, Ambient);
        glUniform1f(s.meshDiffuse, Diffuse);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);

        // Draws one batch with whatever blending, culling and depth state is set. `first` is the
        // batch's first instance in the shared buffer. The mesh program must be in use, since uLit
        // is set on the current program.
        auto drawBatch = [&](const Engine::DrawBatch& batch, size_t first) {
            // The batch's index is worked out from its address, so `batch` must refer to the
            // element inside scene.Batches() and not to a copy.
            const auto& [expandedFirst, expandedCount] = s.expandedRanges[static_cast<size_t>(&batch - scene.Batches().data())];
            if (expandedCount > 0) {
                glBindVertexArray(s.expandedVao);
                glUniform1i(s.meshLit, batch.lit ? 1 : 0);
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(expandedFirst), static_cast<GLsizei>(expandedCount));
                ++_stats.drawCalls;
                _stats.instances += static_cast<int>(batch.instances.size());
                return;
            }
            const GpuMesh& mesh = s.meshes[static_cast<int>(batch.mesh)];
            glBindVertexArray(mesh.vao);
            // The pointer calls below take their data from the buffer bound here, so this must
            // precede them.
            glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
            // The range is chosen by byte offset. A batch starting at instance 10 begins at byte
            // 800, and column 2 of its first matrix at byte 832.
            const size_t base = first * sizeof(Engine::DrawInstance);
            const GLsizei stride = sizeof(Engine::DrawInstance);
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(Engine::DrawInstance, color)));
            glUniform1i(s.meshLit, batch.lit ? 1 : 0);
            // The null pointer means offset 0 in the index buffer that the vertex array remembers.
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(batch.instances.size()));
            ++_stats.drawCalls;
            _stats.instances += static_cast<int>(batch.instances.size());
        };

        // Opaque batches: culled back faces, depth written.
        glDisable(GL_BLEND);
        // Culling relies on the winding set up by MeshData::Face and SphereMesh; a mesh wound the
        // other way would show its inside.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        size_t first = 0;
        // Stopping at the first see-through batch relies on the list holding the opaque ones
        // first; an opaque batch after it would not be drawn.
        for (const Engine::DrawBatch& batch : scene.Batches()) {
            if (batch.transparent) break;
            if (!batch.instances.empty()) drawBatch(batch, first);
            // Advances for expanded batches as well, as their instances also take up room in the
            // buffer.
            first += batch.instances.size();
        }
        const size_t transparentFirst = first;

        // Trails, then see-through batches: blended over what is there, not hiding each other.
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque frame stays opaque. Drawing alpha 0.5 over 1
        // gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque objects in front continue to hide what is blended here.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (!scene.ribbons.empty()) {
            glUseProgram(s.ribbonProgram);
            glUniformMatrix4fv(s.ribbonViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glBindVertexArray(s.ribbonVao);
            glBindBuffer(GL_ARRAY_BUFFER, s.ribbonBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.ribbonVertices.size() * sizeof(Engine::RibbonVertex)),
                         scene.ribbonVertices.data(), GL_STREAM_DRAW);
            for (const Engine::RibbonRange& range : scene.ribbons) {
                // Each trail is a strip of its own; one call over all the vertices would join the
                // end of one trail to the start of the next.
                glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
                ++_stats.drawCalls;
            }
            // Goes back to the mesh program, whose uniforms are still set, before drawBatch is
            // used again.
            glUseProgram(s.meshProgram);
        }
        // Skipped opaque batches do not advance `first` in this loop, because their instances were
        // already counted in the starting value.
        first = transparentFirst;
        for (const Engine::DrawBatch& batch : scene.Batches()) {
            if (!batch.transparent) continue;
            if (!batch.instances.empty()) drawBatch(batch, first);
            first += batch.instances.size();
        }
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
}

// [SECTION] Interface: quads and labels ------------------------------------------------------

void GLRenderer::DrawInterface(const Engine::UIDrawList& ui, int width, int height) {
    if (!_state || width <= 0 || height <= 0) return;
    State& s = *_state;
    glViewport(0, 0, width, height);
    s.interfaceVertices.clear();
    s.interfaceRuns.clear();
    // Closes an item whose vertices were added from `firstVertex` on. It extends the previous run
    // when texture and mode match, which works because the vertices are contiguous. Only the last
    // run is considered, so the painting order is kept.
    auto addRun = [&s](GLuint texture, int mode, size_t firstVertex) {
        const auto count = static_cast<GLsizei>(s.interfaceVertices.size() - firstVertex);
        if (count == 0) return;
        if (!s.interfaceRuns.empty() && s.interfaceRuns.back().texture == texture && s.interfaceRuns.back().mode == mode)
            s.interfaceRuns.back().count += count;
        else
            s.interfaceRuns.push_back({texture, mode, static_cast<GLsizei>(firstVertex), count});
    };
    // Adds a quad as six vertices, two triangles without indices. Winding does not matter, as
    // culling is off for the interface.
    auto addQuad = [&s](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        const Engine::Color& c, float amount, float origin) {
        const InterfaceVertex corners[4] = {
            {x0, y0, u0, v0, c.r, c.g, c.b, c.a, 0.0f, 0.0f, amount, origin},
            {x1, y0, u1, v0, c.r, c.g, c.b, c.a, 1.0f, 0.0f, amount, origin},
            {x1, y1, u1, v1, c.r, c.g, c.b, c.a, 1.0f, 1.0f, amount, origin},
            {x0, y1, u0, v1, c.r, c.g, c.b, c.a, 0.0f, 1.0f, amount, origin},
        };
        for (int index : {0, 1, 2, 0, 2, 3}) s.interfaceVertices.push_back(corners[index]);
    };

    // Items are painted in list order with no depth test, so later ones cover earlier ones. This
    // loop only gathers vertices and runs; drawing follows once all are known.
    for (const Engine::UIDrawItem& item : ui.items) {
        const size_t firstVertex = s.interfaceVertices.size();
        if (item.kind == Engine::UIDrawItem::Kind::Image) {
            GLuint texture = 0;
            if (!item.texture.empty()) {
                auto found = s.sprites.find(item.texture);
                // Pictures are loaded the first time an image asks for them. A failed load is
                // stored as 0, which keeps it from being tried again each frame.
                if (found == s.sprites.end()) found = s.sprites.emplace(item.texture, LoadSprite(item.texture)).first;
                texture = found->second;
            }
            const Engine::Rect& r = item.rect;
            addQuad(r.x, r.y, r.x + r.width, r.y + r.height, item.uv.x, item.uv.y, item.uv.z, item.uv.w, item.color,
                    item.radial ? item.radialAmount : 1.0f, static_cast<float>(item.radialOrigin));
            // An image with no picture, or one that could not be read, becomes a plain quad in its
            // own colour.
            addRun(texture ? texture : s.whiteTexture, texture ? 1 : 0, firstVertex);
        } else {
            FontAtlas* font = FontFor(s.fonts, item.font);
            // Skipping here, or below without an atlas, leaves no vertices behind, so the next run
            // still follows the last one directly.
            if (!font) continue;
            s.glyphs.clear();
            FontAtlas::Atlas* atlas = font->Layout(item.text, item.rect, item.pixelSize, item.alignment, s.glyphs);
            if (!atlas) continue;
            // Must come before addRun, which needs the texture name. Layout may have just made
            // this atlas for a size not used before.
            UploadAtlas(*atlas);
            for (const GlyphQuad& g : s.glyphs)
                addQuad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, item.color, 1.0f, 0.0f);
            // Labels in a row that share an atlas become one run: a plain panel followed by two
            // such labels takes two draw calls.
            addRun(atlas->texture, 2, firstVertex);
        }
    }

    if (!s.interfaceRuns.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(s.interfaceProgram);
        // Maps pixels to clip space with the origin at the bottom left and y up, as in GlyphQuad.
        // At width 1280, x = 640 lands on 0 and x = 1280 on 1.
        const glm::mat4 projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
        glUniformMatrix4fv(s.interfaceProjection, 1, GL_FALSE, glm::value_ptr(projection));
        // The sampler reads texture unit 0, the unit made active on the next line, so the bindings
        // in the loop reach it.
        glUniform1i(s.interfaceTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(s.interfaceVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.interfaceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.interfaceVertices.size() * sizeof(InterfaceVertex)),
                     s.interfaceVertices.data(), GL_STREAM_DRAW);
        for (const InterfaceRun& run : s.interfaceRuns) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glUniform1i(s.interfaceMode, run.mode);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
            ++_stats.drawCalls;
        }
        glBindVertexArray(0);
    }
    // Set even when there was nothing to draw, so the state left behind does not depend on the
    // interface's contents.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace App
