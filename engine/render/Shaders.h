// GLSL ES 3.00 sources of the renderer's programs: the standard lit shader (instanced, in
// variants by what a draw needs), the depth-only shadow caster, the sky gradient and the
// billboard shader of particles and text.
#pragma once

namespace encore::shaders {

/// The lit program's first line; its variants follow it with the defines of what they draw
/// (TEXTURE, ALPHA_TEST, SHADOWS, UNLIT, FOG, PREMULTIPLY, LIGHT, VERTEX_LIGHT), then the sources below.
inline constexpr const char* kLitVersion = "#version 300 es\n";

// Places each instance with a matrix rebuilt from its four column attributes and, under
// VERTEX_LIGHT, lights the corner here. The normal's height blends the ambient: n.y = -0.25 gives
// three quarters equator and one quarter ground. With SHADOWS the diffuse part travels apart from
// the ambient, because the shadow may dim only the former. vDiffuse is written only under LIGHT,
// so a VERTEX_LIGHT variant with SHADOWS has to define LIGHT as well. The CORNER_COLOR condition
// is repeated in kLitFragment; change both together, or the outputs here no longer match the
// inputs there and the program fails to link.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec3 aNormal0;
layout(location = 11) in vec3 aNormal1;
layout(location = 12) in vec3 aNormal2;
uniform mat4 uViewProjection;
#if defined(VERTEX_LIGHT) && !defined(TEXTURE)
#define CORNER_COLOR
#endif
#ifdef CORNER_COLOR
out vec4 vColor; // the lit colour and the emission: linear across the triangle, as its parts are
#else
out vec4 vColor;
flat out vec3 vEmission; // one value an instance
#endif
#ifdef VERTEX_LIGHT
// A mesh whose every triangle has one normal at its three corners: its light is the same all
// over each triangle, so it is made here, for three corners instead of every pixel. Without a
// texture the colour it lights is known here too, and the whole colour is made per corner.
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
#ifdef LIGHT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
#endif
#ifndef CORNER_COLOR
out vec3 vLight; // the ambient, plus the light's diffuse part where no shadow map shades it
#endif
#ifdef SHADOWS
out vec3 vDiffuse; // the light's diffuse part (on the colour, per corner), shaded on each pixel
#endif
#elif !defined(UNLIT)
out vec3 vNormal;
#endif
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef FOG
uniform vec3 uCameraPosition;
out vec3 vFromCamera;
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
out vec4 vShadow;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vColor = aColor * aTint;
#ifndef CORNER_COLOR
    vEmission = aEmission.rgb;
#endif
#ifdef VERTEX_LIGHT
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vec3 light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
#ifdef LIGHT
    vec3 diffuse = uLightColor * max(dot(n, -uLightDirection), 0.0);
#ifdef SHADOWS
#ifdef CORNER_COLOR
    vDiffuse = vColor.rgb * diffuse;
#else
    vDiffuse = diffuse;
#endif
#else
    light += diffuse;
#endif
#endif
#ifdef CORNER_COLOR
    vColor.rgb = vColor.rgb * light + aEmission.rgb;
#else
    vLight = light;
#endif
#elif !defined(UNLIT)
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal; // inverse transpose, made on the CPU
#endif
#ifdef TEXTURE
    vUv = aUv;
#endif
#ifdef FOG
    vFromCamera = world.xyz - uCameraPosition; // linear across the triangle, as the world point is
#endif
#ifdef SHADOWS
    vShadow = uLightViewProjection * world;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Each variant keeps only the work its draw needs: a software rasterizer runs both sides of a
// branch for every pixel, and a shader that can discard loses the early depth test.
inline constexpr const char* kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
#if defined(VERTEX_LIGHT) && !defined(TEXTURE)
#define CORNER_COLOR
#endif
in vec4 vColor;
#ifndef CORNER_COLOR
flat in vec3 vEmission;
#endif
#ifdef VERTEX_LIGHT
#ifndef CORNER_COLOR
in vec3 vLight;
#endif
#ifdef SHADOWS
in vec3 vDiffuse;
#endif
#elif !defined(UNLIT)
#ifdef LIGHT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
#endif
in vec3 vNormal;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
#endif
#ifdef TEXTURE
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef ALPHA_TEST
uniform float uCutoff;
#endif
#ifdef FOG
in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform vec2 uFog; // the fog's end distance and one over its length
#endif
#ifdef SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
/// How much of the light reaches the pixel: 1 - uShadowStrength in the shadow, 1 outside it.
float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
        float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.002));
        return mix(1.0 - uShadowStrength, 1.0, lit);
    }
    return 1.0;
}
#endif
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURE
    base *= texture(uMainTex, vUv);
#endif
#ifdef ALPHA_TEST
    if (base.a < uCutoff) discard;
#endif
#ifdef UNLIT
    vec3 color = base.rgb + vEmission;
#elif defined(CORNER_COLOR)
#ifdef SHADOWS
    vec3 color = base.rgb + vDiffuse * Shadow();
#else
    vec3 color = base.rgb;
#endif
#elif defined(VERTEX_LIGHT)
#ifdef SHADOWS
    vec3 color = base.rgb * (vLight + vDiffuse * Shadow()) + vEmission;
#else
    vec3 color = base.rgb * vLight + vEmission;
#endif
#else
    // Meshes draw with back faces culled: every pixel here belongs to a front face.
    vec3 n = normalize(vNormal);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
#ifdef LIGHT
#ifdef SHADOWS
    float diffuse = max(dot(n, -uLightDirection), 0.0) * Shadow();
#else
    float diffuse = max(dot(n, -uLightDirection), 0.0);
#endif
    vec3 color = base.rgb * (ambient + uLightColor * diffuse) + vEmission;
#else
    vec3 color = base.rgb * ambient + vEmission; // no light in the scene
#endif
#endif
#ifdef FOG
    float f = clamp((uFog.x - length(vFromCamera)) * uFog.y, 0.0, 1.0);
    color = mix(uFogColor, color, f);
#endif
#ifdef PREMULTIPLY
    color *= base.a;
#endif
    fragColor = vec4(color, base.a);
}
)";

// Reads the position and model columns from the same locations as kLitVertex (0 and 4 to 7), so
// one vertex and instance layout can feed both programs. uViewProjection must hold the matrix the
// lit shader later gets as uLightViewProjection, since Shadow() compares its own projected depth
// with the one stored here. That comparison first takes 0.002 off the depth, which leaves room for
// small rounding differences between the two. No texture coordinate is passed on, so cut-out areas
// of a texture cast a solid shadow.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The useful result is the depth, which the rasterizer takes from gl_Position and not from this
// code; the constant white matters only if the target has a colour attachment. Medium precision
// therefore does not touch the stored depth. With no discard and no write to gl_FragDepth, the
// early depth test stays possible.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex attributes, just a draw of three vertices: gl_VertexID 0, 1 and 2 give the
// corners (-1,-1), (3,-1) and (-1,3), counter-clockwise. Setting z equal to w puts the depth at
// 1.0 in the default depth range, so over a depth buffer cleared to 1 the test must accept equal
// values; a strict "less" would reject the whole sky. The inverse matrix has to include the
// camera's translation, as the camera position is subtracted from the unprojected point.
// Multiplying by sign(far.w) keeps the ray pointing away from the camera when w comes out
// negative.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    // One triangle that covers the screen, at the far plane. The far plane's world point (in
    // homogeneous form) is linear across the screen, and so is the ray to it from the camera
    // scaled by the point's |w|: made here, it reaches each pixel exact, its length aside.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

/// The sky's fragment program, after a "#version" line and, for a gradient of exponent 1 (a
/// power that changes nothing), "#define LINEAR".
inline constexpr const char* kSkyFragment = R"(
precision highp float;
in vec3 vRay;
uniform vec3 uSkyColor;
uniform vec3 uEquatorColor;
uniform vec3 uGroundColor;
uniform float uInverseSpread; // one over the gradient's spread from the horizon, radians
#ifndef LINEAR
uniform float uExponent;
#endif
out vec4 fragColor;
void main() {
    float elevation = asin(clamp(vRay.y * inversesqrt(dot(vRay, vRay)), -1.0, 1.0));
    float t = clamp(abs(elevation) * uInverseSpread, 0.0, 1.0);
#ifndef LINEAR
    t = pow(t, uExponent);
#endif
    fragColor = vec4(mix(uEquatorColor, elevation >= 0.0 ? uSkyColor : uGroundColor, t), 1.0);
}
)";

// Applies no model matrix: the corners arrive in world space, already turned the way the quad
// should face. The mode comes as a float attribute and is rounded by adding 0.5 before the cast,
// so 0.9999 becomes 1, where plain truncation would give 0. Integer varyings have to be flat in
// GLSL ES 3.00, and a flat value is taken from one vertex of the triangle, so all corners of a
// quad must carry the same mode.
inline constexpr const char* kBillboardVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Modes other than 0 and 1 keep coverage 1 and draw a plain quad. The disc is solid up to 0.6 of
// its radius and half covered at 0.8. uFogRange holds the start and end distances, unlike uFog in
// the lit shader: with 10 and 50, a pixel 20 away keeps f = (50 - 20) / 40 = 0.75 of its colour.
// The 1e-4 floor avoids a division by zero when both are equal. Additive pixels fade to black in
// fog, since blending them towards the fog colour would add that colour to the picture. Their
// output is already multiplied by alpha and carries alpha 0, so the blend must not scale it by
// source alpha again.
inline constexpr const char* kBillboardFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    if (vMode == 0) coverage = texture(uAtlas, vUv).a;            // glyph or text
    else if (vMode == 1) coverage = 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0)); // soft disc
    vec4 c = vec4(vColor.rgb, vColor.a * coverage);
    if (c.a <= 0.002) discard;
    if (uFog == 1) {
        float f = clamp((uFogRange.y - distance(vWorld, uCameraPosition)) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        c.rgb = uAdditive == 1 ? c.rgb * f : mix(uFogColor, c.rgb, f);
    }
    fragColor = uAdditive == 1 ? vec4(c.rgb * c.a, 0.0) : c;
}
)";

} // namespace encore::shaders
