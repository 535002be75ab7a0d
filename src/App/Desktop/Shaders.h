// The desktop renderer's shaders. Bodies only: the renderer puts "#version 330 core" (desktop
// GL) or "#version 300 es" with default precisions (GL ES / WebGL 2) in front, so keep them to
// what GLSL ES 3.00 accepts: explicit attribute locations, `in`/`out`, texture(), no double
// types, no implicit int-to-float conversions.
#pragma once

namespace App::Shaders {

// Lit, instanced meshes: per-vertex position and normal, per-instance model matrix and colour.
// Normals go through the inverse transpose of the model's 3 × 3 part, which for rotation ×
// scale is the matrix divided by each column's squared length.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 linear = mat3(model);
    vec3 squared = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / max(squared, vec3(1e-8)));
    vColor = aColor;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Directional light plus ambient; unlit batches (sprites) keep their flat colour.
inline constexpr const char* MeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uTowardLight;
uniform float uAmbient;
uniform float uDiffuse;
uniform int uLit;
out vec4 fragColor;
void main() {
    float light = 1.0;
    if (uLit == 1) {
        vec3 normal = normalize(vNormal);
        light = uAmbient + uDiffuse * max(dot(normal, uTowardLight), 0.0);
    }
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// Trails: world-space triangle strips with a colour per vertex.
inline constexpr const char* RibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* RibbonFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The interface: screen-pixel quads. aLocal is the position inside the quad (0..1) for radial
// fills; aFill is (amount, origin), with amount >= 1 for "no cut".
inline constexpr const char* InterfaceVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aFill;
uniform mat4 uProjection;
out vec2 vTexCoord;
out vec4 vColor;
out vec2 vLocal;
out vec2 vFill;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// uMode: 0 plain colour, 1 colour × picture, 2 colour × glyph coverage (red channel).
// A radial fill starts at its origin (0 bottom, then clockwise in quarters) and runs clockwise.
inline constexpr const char* InterfaceFragment = R"(
in vec2 vTexCoord;
in vec4 vColor;
in vec2 vLocal;
in vec2 vFill;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
const float TwoPi = 6.28318530718;
void main() {
    if (vFill.x < 1.0) {
        vec2 p = vLocal - vec2(0.5);
        float start = -1.57079632679 - vFill.y * 1.57079632679;
        float clockwise = mod(start - atan(p.y, p.x), TwoPi);
        if (clockwise > vFill.x * TwoPi) discard;
    }
    vec4 color = vColor;
    if (uMode == 1) color *= texture(uTexture, vTexCoord);
    else if (uMode == 2) color.a *= texture(uTexture, vTexCoord).r;
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

} // namespace App::Shaders
