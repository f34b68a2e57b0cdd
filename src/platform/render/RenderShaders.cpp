/*
 * Holds the GLSL text of two programs: one shades the scene and the sky, the other fills the
 * shadow map. RenderSystem builds them and looks their uniforms up by name, so a renamed uniform
 * must change there too.
 */
#include "platform/render/RenderShaders.h"

namespace engine::render_shaders {

// The normal goes through the inverse transpose of the model matrix, which keeps it at right
// angles to its surface under a non-uniform scale. vShadow is the same world position as the light
// sees it.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uEyePosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
out vec3 vFromEye;  // per fragment, since a large surface's corners are far when its middle is not
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vFromEye = world.xyz - uEyePosition;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Lit averages four depth comparisons half a texel around the point, so three that pass and one
// that fails give 0.75; points outside the map's sides or past its far end count as lit.
// Reflection is added after the lighting, so it shows in shadow too. Fog comes last: with a range
// of 0 to 300, a surface 150 m away is half fog colour.
const char* const kSceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
in vec3 vFromEye;
uniform vec4 uColor;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uReflection;
uniform float uReflectionStrength;
uniform bool uUnlit;  // the sky: its colour as it is
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end (m from the eye)
out vec4 fragColor;

float Lit() {
    if (!uShadows) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    for (int dx = -1; dx <= 1; dx += 2)
        for (int dy = -1; dy <= 1; dy += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(dx), float(dy)) * 0.5 * uShadowTexel, p.z - bias));
    return sum * 0.25;
}

// In the same pass as the surface: fog costs no pass of its own.
vec3 Fogged(vec3 rgb) {
    if (!uFog) return rgb;
    float f = clamp((length(vFromEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    return mix(rgb, uFogColor, f);
}

void main() {
    vec4 base = uColor;
    if (uTextured) base *= texture(uTexture, vUv);
    if (uUnlit) {
        fragColor = vec4(Fogged(base.rgb), 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0) * Lit();
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uReflection * uReflectionStrength;
    fragColor = vec4(Fogged(rgb), base.a);
}
)";

// Keeps the scene shader's locations 0 and 3, so the same mesh and instance bindings serve both
// passes.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Writes no colour; the depth of each fragment is stored without any shader code.
const char* const kDepthFragment = R"(
precision highp float;
void main() {}
)";

}  // namespace engine::render_shaders
