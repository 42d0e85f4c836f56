/*
 * Holds the GLSL text for the five passes of the renderer: shadow depth, lit meshes, sky,
 * billboards and flat UI quads. The mesh and shadow vertex shaders share one block of inputs, so a
 * single instance buffer feeds both. Attribute locations and uniform names here are a contract
 * with the code that sets up the vertex arrays and looks the uniforms up by name, so a change on
 * one side needs the same change on the other.
 */
#include "platform/render/gl/shaders.h"

namespace platform::render::shaders {

// Per instance: the model matrix (locations 3-6), colour (7) and parameters (8: emission,
// capsule stretch, textured).
#define NUTRUN_MESH_INPUTS                    \
    "#version 330 core\n"                     \
    "layout(location = 0) in vec3 aPos;\n"    \
    "layout(location = 1) in vec3 aNormal;\n" \
    "layout(location = 2) in vec2 aUV;\n"     \
    "layout(location = 3) in mat4 iModel;\n"  \
    "layout(location = 7) in vec4 iColor;\n"  \
    "layout(location = 8) in vec4 iParams;\n"

// The macro's text and the raw string join into one literal, which keeps #version on the first
// line. The stretch is applied before the model matrix and pushes the two halves apart along y:
// with a stretch of 0.25, y = 0.5 becomes 0.75, y = -0.5 becomes -0.75, and y = 0 stays.
const char* const kMeshVertex = NUTRUN_MESH_INPUTS R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vParams;
out vec4 vLight;
void main() {
    vec3 p = aPos;
    p.y += sign(aPos.y) * iParams.y;
    vec4 w = iModel * vec4(p, 1.0);
    vWorld = w.xyz;
    // Models are rotation times scale, so the inverse transpose scales each column by its
    // squared length's inverse: no matrix inverse per vertex.
    mat3 m = mat3(iModel);
    vec3 k = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = normalize(m * (aNormal / max(k, vec3(1e-12))));
    vUV = aUV;
    vColor = iColor;
    vParams = iParams;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Points outside the shadow map count as lit. The depth bias grows from 0.0015 where the light is
// square to the surface to 0.0045 where it grazes, against self-shadowing. Emission blends from
// the lit colour to the plain albedo, and fog comes after it, so glowing items fade with distance
// too: with fog from 20 to 60, a point 40 away is half fog.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vParams;
in vec4 vLight;
uniform sampler2DShadow uShadow;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
uniform float uShadowTexel;
out vec4 outColor;

float Shadow(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, uLightDir)));
    // Four bilinear comparisons a texel and a half apart: a 4x4 texel filter for four taps.
    float lit = 0.0;
    lit += texture(uShadow, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z - bias));
    lit += texture(uShadow, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z - bias));
    lit += texture(uShadow, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z - bias));
    lit += texture(uShadow, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z - bias));
    return lit * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 albedo = vColor;
    if (vParams.z > 0.5)
        albedo *= texture(uTexture, vUV);
    float ndl = max(dot(n, -uLightDir), 0.0);
    float sh = ndl > 0.0 ? Shadow(n) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 view = normalize(uEye - vWorld);
    float s1 = max(dot(reflect(uLightDir, n), view), 0.0);
    float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4;
    float highlight = s8 * s8 * 0.18;  // a power of 16 by squaring
    float r = 1.0 - max(dot(n, view), 0.0);
    float rim = r * r * r * 0.12;
    vec3 lit = albedo.rgb * (ambient + uLightColor * ndl * sh) + uLightColor * highlight * sh + rim;
    lit = mix(lit, albedo.rgb, clamp(vParams.x, 0.0, 1.0));
    float fog = clamp((length(uEye - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, fog), albedo.a);
}
)";

// Repeats the stretch of kMeshVertex; if the two differ, a stretched mesh casts a shadow of
// another shape.
const char* const kShadowVertex = NUTRUN_MESH_INPUTS R"(
uniform mat4 uLightViewProj;
void main() {
    vec3 p = aPos;
    p.y += sign(aPos.y) * iParams.y;
    gl_Position = uLightViewProj * iModel * vec4(p, 1.0);
}
)";

// Nothing to output: the depth is written by the fixed pipeline and the pass has no colour target.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole screen.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
// Every corner has w = 1, so this interpolates linearly on screen (as OpenGL ES needs no
// noperspective for).
out vec4 vFar;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The far-plane point under each corner, interpolated linearly on screen and divided per
    // pixel: one divide and a normalise instead of a matrix per pixel.
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);  // at the far plane, behind everything drawn
}
)";

// The upward blend rises fast near the horizon and levels off: up = 0.5 gives 0.75. Below it, the
// ground colour is reached in full at dir.y = -0.25.
const char* const kSkyFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform vec3 uGround;
out vec4 outColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, up * (2.0 - up))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    outColor = vec4(c, 1.0);
}
)";

// The offset is built from the camera's right and up axes, so the quad faces the camera. With
// corners at plus and minus 0.5, iPosSize.w is the full side length.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 w = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// A round spot that is solid to radius 0.25 and gone at 0.5, so the quad's corners do not show.
// The colour is multiplied by alpha here because the additive blend does not do it.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float a = (1.0 - smoothstep(0.25, 0.5, length(vCorner))) * vColor.a;
    outColor = vec4(vColor.rgb * a, a);
}
)";

// Pixels count from the bottom left: on a screen 800 wide, x = 200 maps to -0.5. The v coordinate
// runs the other way, so iUV.y belongs to the quad's top edge and iUV.w to its bottom.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUV;
layout(location = 3) in vec4 iColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec2 p = iRect.xy + aCorner * iRect.zw;
    vUV = vec2(mix(iUV.x, iUV.z, aCorner.x), mix(iUV.w, iUV.y, aCorner.y));
    vColor = iColor;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 1 tints a colour texture, mode 2 takes the red channel as coverage for glyphs, and other
// values give a flat colour.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 outColor;
void main() {
    if (uMode == 1)
        outColor = texture(uTexture, vUV) * vColor;
    else if (uMode == 2)
        outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).r);
    else
        outColor = vColor;
}
)";

#undef NUTRUN_MESH_INPUTS

}  // namespace platform::render::shaders
