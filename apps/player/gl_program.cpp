// Compiling and linking the player's shader programs, and the scene's lighting (see
// gl_program.hpp).
#include "player/gl_program.hpp"

#include "player/gl.hpp"

namespace qt::player {

// Fragment code without a main, to follow defines of SHADOW_TAPS and OCCLUSION. OCCLUSION 1 reads
// the finished pass, 2 works it out from uDepth, and otherwise nothing is shaded. With 3 taps the
// shadow offsets are -1.5, 0 and 1.5 texels, nine reads in all. In perspective, sceneDepth turns d
// = -1 into the near clip and d = 1 into the far one. Each of the 8 occlusion samples takes off at
// most 0.1, so the result stays within 0.2 to 1. In edgeAt, e = (0, 0.02, 0.5) gives mid = 0.02,
// inside the 0.035 band.
const char* const kSceneLighting = R"(uniform vec3 uLightDir;
uniform vec3 uCamForward;
uniform vec3 uCamPos;
uniform int uPerspective;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uClip;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uDepth;

// How much of the light reaches `world`: the shadow map compared over taps × taps texels, each
// tap filtered 2×2 by the hardware, so a shadow's edge fades over a few texels.
float sunVisible(vec3 world, vec3 n) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    // Looked up a texel and a half off the surface along its normal: lit faces do not shadow
    // themselves (acne), and no constant bias lifts the shadow off the block it falls from.
    vec4 ls = uLightViewProj * vec4(world + n * (uShadowTexel * 1.5), 1.0);
    vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float ref = c.z - 0.0008;
    float centre = float(SHADOW_TAPS - 1) * 0.5;
    float sum = 0.0;
    for (int y = 0; y < SHADOW_TAPS; ++y) {
        for (int x = 0; x < SHADOW_TAPS; ++x) {
            vec2 o = (vec2(float(x), float(y)) - centre) * 1.5 * texel;
            sum += texture(uShadowMap, vec3(c.xy + o, ref));
        }
    }
    return sum / float(SHADOW_TAPS * SHADOW_TAPS);
#endif
}

#if OCCLUSION == 1
uniform sampler2D uOcclusion;
uniform vec4 uView;

// The occlusion pass's result (at half the view's resolution) under this pixel, through a 3×3
// tent: four filtered reads half a texel off each way, which weigh the pass's four kernel turns
// alike, so its 2×2 pattern does not show.
float occlusionAt(vec3 world, vec3 n) {
    vec2 uv = (gl_FragCoord.xy - uView.xy) / uView.zw;
    vec2 h = 0.5 / vec2(textureSize(uOcclusion, 0));
    return 0.25 * (texture(uOcclusion, uv + vec2(-h.x, -h.y)).r + texture(uOcclusion, uv + vec2(h.x, -h.y)).r +
                   texture(uOcclusion, uv + vec2(-h.x, h.y)).r + texture(uOcclusion, uv + h).r);
}
#elif OCCLUSION == 2
float viewDepth(vec3 world) {
    return dot(world - uCamPos, uCamForward);
}

// The camera's depth pass at `uv` (the 3D view's own 0..1), as a distance along the view.
float sceneDepth(vec2 uv) {
    float d = texture(uDepth, uv).r * 2.0 - 1.0;
    float n = uClip.x, f = uClip.y;
    if (uPerspective == 1) return 2.0 * f * n / ((f + n) - d * (f - n));
    return (d * (f - n) + (f + n)) * 0.5;
}

// Ambient occlusion from the camera's depth: points in the half ball over the surface that lie
// behind what the camera sees, within the ball's reach, occlude. Where a block stands on another
// or against a wall, part of the ball is inside the other block.
float occlusionAt(vec3 world, vec3 n) {
    vec3 t = normalize(abs(n.y) < 0.9 ? cross(n, vec3(0.0, 1.0, 0.0)) : cross(n, vec3(1.0, 0.0, 0.0)));
    vec3 b = cross(n, t);
    // The kernel turned a little from pixel to pixel in a 2×2 pattern: four turns blend into a
    // smooth shade (the lit pass filters this pass up), where a random turn would show as grain.
    vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    float a = (cell.x * 2.0 + cell.y) * 0.3927;
    vec3 t2 = t * cos(a) + b * sin(a);
    vec3 b2 = cross(n, t2);
    const float radius = 0.4;
    const int samples = 8;
    float occ = 0.0;
    for (int i = 0; i < samples; ++i) {
        float fi = float(i);
        float r = sqrt((fi + 0.5) / float(samples));
        float ang = fi * 2.39996;
        vec3 d = normalize(t2 * (cos(ang) * r) + b2 * (sin(ang) * r) + n * (0.25 + 0.75 * (1.0 - r)));
        float reach = radius * mix(0.3, 1.0, (fi + 1.0) / float(samples));
        vec3 s = world + n * 0.02 + d * reach;
        vec4 cp = uViewProj * vec4(s, 1.0);
        vec2 uv = cp.xy / cp.w * 0.5 + 0.5;
        float behind = viewDepth(s) - sceneDepth(uv);
        occ += step(0.03, behind) * (1.0 - smoothstep(radius * 0.6, radius * 1.6, behind));
    }
    return 1.0 - 0.8 * occ / float(samples);
}
#else
float occlusionAt(vec3 world, vec3 n) {
    return 1.0;
}
#endif

// 1 on the thin band along a box's edges, antialiased over a pixel; 0 elsewhere and on round
// meshes. `boxPos` and `boxHalf` are in world units, per axis of the box.
float edgeAt(vec3 boxPos, vec3 boxHalf) {
    if (boxHalf.x <= 0.0) return 0.0;
    vec3 e = boxHalf - abs(boxPos);
    float lo = min(e.x, min(e.y, e.z)), hi = max(e.x, max(e.y, e.z));
    float mid = e.x + e.y + e.z - lo - hi; // the face's own axis is the smallest
    float w = 0.035;
    float fw = max(fwidth(mid), 1e-4);
    return 1.0 - smoothstep(w - fw, w + fw, mid);
}

vec3 sceneLit(vec3 color, vec3 normal, vec3 world, vec3 boxPos, vec3 boxHalf) {
    vec3 n = normalize(normal);
    vec3 toEye = uPerspective == 1 ? normalize(uCamPos - world) : -uCamForward;
    if (dot(n, toEye) < 0.0) n = -n;
    float hemi = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(vec3(0.36, 0.33, 0.36), vec3(0.72, 0.76, 0.86), hemi);
    float ao = occlusionAt(world, n);
    float sun = max(dot(n, -uLightDir), 0.0);
    if (sun > 0.0) sun *= sunVisible(world, n);
    vec3 lit = color * (ambient * (0.64 * ao) + vec3(1.0, 0.95, 0.86) * (sun * 0.58 * mix(1.0, ao, 0.5)));
    // Top edges catch the light, the others darken: a bevel a flat colour cannot give.
    float edge = edgeAt(boxPos, boxHalf);
    vec3 rim = n.y > 0.5 ? lit * 1.12 + 0.06 : lit * 0.74;
    lit = mix(lit, rim, edge * 0.85);
    return min(lit, vec3(1.0));
}
)";

namespace {

// Returns the shader's name, or 0 with `error` set and the shader deleted, so a caller has nothing
// to free after a failure.
unsigned compile(GLenum kind, const char* prelude, const char* src, const char* label,
                 std::string& error) {
    const unsigned s = glCreateShader(kind);
    // The header comes first because #version must precede all other code; the prelude's defines
    // must in turn precede the source that tests them. Line numbers in a log may therefore not
    // match those of `src`.
    const char* parts[3] = {kShaderHeader, prelude, src};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        // `label` brings its own trailing space: "occlusion " gives "occlusion shader: ...". A log
        // longer than the buffer is cut short.
        error = std::string(label) + "shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// The way the light travels, from the sun down into the scene, so sceneLit negates it. Normalized
// it is about (0.25, -0.85, 0.47): a face looking straight up gets a sun term of 0.85 before
// shadows.
Vec3 sceneLightDirection() {
    return glm::normalize(Vec3(0.3f, -1.0f, 0.55f));
}

// With shadowTaps 3 and occlusion on, the text starts with SHADOW_TAPS 3 and OCCLUSION 1. These
// are fixed when the shader compiles, so a change of either setting needs a program built anew.
// The shadow reads grow with the square of the taps.
std::string sceneLighting(const LookSettings& look) {
    return "#define SHADOW_TAPS " + std::to_string(look.shadowTaps) + "\n#define OCCLUSION " +
           (look.occlusion ? "1" : "0") + "\n" + kSceneLighting;
}

// Variant 2 is the one that defines viewDepth and samples the depth. No sunlight is worked out in
// this pass, so 0 taps compiles the shadow lookup away.
std::string occlusionPassLighting() {
    return std::string("#define SHADOW_TAPS 0\n#define OCCLUSION 2\n") + kSceneLighting;
}

// Call once after linking and before set(). The program is left in use. A uniform that a variant
// lacks or the compiler drops, such as uView outside OCCLUSION 1, gets location -1, which GL
// ignores when it is written, so one set of calls serves every variant.
void SceneLook::bind(unsigned program) {
    glUseProgram(program);
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    viewProj_ = at("uViewProj");
    lightViewProj_ = at("uLightViewProj");
    camForward_ = at("uCamForward");
    camPos_ = at("uCamPos");
    perspective_ = at("uPerspective");
    clip_ = at("uClip");
    shadowTexel_ = at("uShadowTexel");
    view_ = at("uView");
    // The light never moves, so its direction is written here once and set() leaves it alone.
    const Vec3 light = sceneLightDirection();
    glUniform3fv(at("uLightDir"), 1, &light.x);
    // These units must match where the textures are bound before a draw. The shadow map needs a
    // unit of its own: samplers of different types in one program may not share one.
    glUniform1i(at("uShadowMap"), 1);
    glUniform1i(at("uDepth"), 2);
    glUniform1i(at("uOcclusion"), 3);
}

// Writes to whichever program is current, so the one given to bind() must be in use; the locations
// mean nothing in another.
void SceneLook::set(const SceneLookFrame& f) const {
    // GL_FALSE because glm already stores its matrices by column, as GL expects.
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &f.viewProj[0][0]);
    glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, &f.lightViewProj[0][0]);
    glUniform3fv(camForward_, 1, &f.camForward.x);
    glUniform3fv(camPos_, 1, &f.camPos.x);
    glUniform1i(perspective_, f.perspective ? 1 : 0);
    glUniform2f(clip_, f.nearClip, f.farClip);
    glUniform1f(shadowTexel_, f.shadowTexelWorld);
    // Corner in xy and size in zw: occlusionAt subtracts the one and divides by the other to turn
    // a window pixel into the view's 0 to 1.
    glUniform4fv(view_, 1, &f.viewport.x);
}

// Returns a program the caller owns, or 0 with `error` telling which step failed.
// `fragmentPrelude` goes to the fragment stage alone.
unsigned linkProgram(const char* vertex, const char* fragmentPrelude, const char* fragment,
                     const char* label, std::string& error) {
    const unsigned v = compile(GL_VERTEX_SHADER, "", vertex, label, error);
    if (!v) return 0;
    const unsigned f = compile(GL_FRAGMENT_SHADER, fragmentPrelude, fragment, label, error);
    if (!f) {
        // The vertex shader has compiled by now and belongs to no program yet, so it is freed
        // here.
        glDeleteShader(v);
        return 0;
    }
    const unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: it goes when the program does, so both the
    // success and the failure path below are free of leftovers.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(label) + "program: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace qt::player
