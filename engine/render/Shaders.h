// GLSL ES 3.00 sources of the renderer's programs: the standard lit shader (instanced),
// the depth-only shadow caster, the sky gradient and the billboard shader of particles and text.
#pragma once

namespace encore::shaders {

// Locations 0 to 3 describe the mesh vertex; 4 to 12 carry the model matrix columns, tint,
// emission and normal matrix columns, meant to advance per instance. These numbers must match the
// attribute setup on the CPU side. The normal leaves here at whatever length the matrix gives it,
// and `vShadow` is still in the light's clip space: the fragment shader normalizes the one and
// does the perspective divide on the other.
inline constexpr const char* kLitVertex = R"(#version 300 es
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
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal; // inverse transpose, made on the CPU
    vColor = aColor * aTint;
    vUv = aUv;
    vEmission = aEmission.rgb;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Cut-out texels are discarded before any lighting, and back faces flip their normal so both sides
// can be lit. Points outside the shadow map stay fully lit; the 0.002 depth offset keeps a surface
// from shadowing itself. With strength 0.6, a fully shadowed point keeps 0.4 of its diffuse light
// and all of its ambient. Fog is linear: with a range of 10 to 50, distance 30 gives f = 0.5, an
// even mix, and the `max` avoids dividing by zero when both ends are equal. Premultiplying comes
// last so that the fog colour is scaled by alpha too.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vEmission;
in vec4 vShadow;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2D uMainTex;
uniform int uHasTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStrength;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;
uniform int uUnlit;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uHasTexture == 1) base *= texture(uMainTex, vUv);
    if (uAlphaTest == 1 && base.a < uCutoff) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color;
    if (uUnlit == 1) {
        color = base.rgb + vEmission;
    } else {
        float shadow = 1.0;
        if (uShadows == 1) {
            vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
            if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
                float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.002));
                shadow = mix(1.0 - uShadowStrength, 1.0, lit);
            }
        }
        float diffuse = max(dot(n, -uLightDirection), 0.0) * shadow;
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        color = base.rgb * (ambient + uLightColor * diffuse) + vEmission;
    }
    if (uFog == 1) {
        float f = clamp((uFogRange.y - distance(vWorld, uCameraPosition)) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    if (uPremultiply == 1) color *= base.a;
    fragColor = vec4(color, base.a);
}
)";

// Reads the position and model columns at the same locations as the lit vertex shader, so the same
// mesh and instance layout can feed both. `uViewProjection` must hold the matrix the lit pass
// receives as `uLightViewProjection`, or the stored depths will not line up with the ones compared
// there.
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

// The depth that matters is written by the rasterizer; the colour is a constant, and without a
// discard every covered fragment counts.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex attributes, only a draw of three vertices. IDs 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3), whose triangle contains the whole -1..1 square. With z = w the depth is 1.0, equal
// to a cleared depth buffer, so the depth test has to accept equal values for the sky to show.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uEquatorColor;
uniform vec3 uGroundColor;
uniform float uSpread;
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float elevation = asin(clamp(dir.y, -1.0, 1.0));
    float t = clamp(abs(elevation) / uSpread, 0.0, 1.0);
    t = pow(t, uExponent);
    vec3 color = elevation >= 0.0 ? mix(uEquatorColor, uSkyColor, t) : mix(uEquatorColor, uGroundColor, t);
    fragColor = vec4(color, 1.0);
}
)";

// Positions arrive already in world space, so the quads must be turned to the camera before
// upload. The mode travels as a float; adding 0.5 rounds it, so 0.9999 still becomes 1, and `flat`
// keeps it from being interpolated.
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

// Modes other than 0 and 1 keep coverage 1 and fill the whole quad. For the disc, radius 0.8 gives
// coverage 0.5 and the corners, at about 1.41, give 0 and are discarded. Additive colour fades to
// black in fog, because adding the fog colour would brighten the picture. It is also multiplied by
// alpha here and written with alpha 0, while normal colour stays unmultiplied, so the blend
// function must suit the mode.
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
