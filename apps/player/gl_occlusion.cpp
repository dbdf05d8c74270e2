// The half-resolution ambient occlusion pass (see gl_occlusion.hpp).
#include "player/gl_occlusion.hpp"

#include "player/gl.hpp"

#include <algorithm>

namespace qt::player {

namespace {

// One triangle over the whole target, from the vertex index alone.
const char* kVertex = R"(out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Runs after occlusionPassLighting(), which declares uDepth and the camera uniforms and defines
// viewDepth and occlusionAt. Depth is read with texelFetch, so no filtering blends two surfaces
// into a position on neither. The cross product's sign depends on which neighbours were picked, so
// the normal is turned towards the eye before sampling; a near-zero one cannot be normalized and
// writes 1, unoccluded.
const char* kFragment = R"(in vec2 vUv;
uniform mat4 uInverseViewProj;
out vec4 fragColor;

vec3 worldAt(ivec2 texel) {
    vec2 uv = (vec2(texel) + 0.5) / vec2(textureSize(uDepth, 0));
    float d = texelFetch(uDepth, texel, 0).r;
    vec4 p = uInverseViewProj * vec4(vec3(uv, d) * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uDepth, 0) - 1;
    if (texelFetch(uDepth, at, 0).r >= 1.0) { // the sky
        fragColor = vec4(1.0);
        return;
    }
    vec3 w = worldAt(at);
    // Each axis's tangent from the neighbour nearer in depth, so that a texel on a block's
    // outline takes its own face's slope, not the jump to what lies behind.
    vec3 l = worldAt(max(at - ivec2(1, 0), ivec2(0))), r = worldAt(min(at + ivec2(1, 0), last));
    vec3 d = worldAt(max(at - ivec2(0, 1), ivec2(0))), u = worldAt(min(at + ivec2(0, 1), last));
    vec3 dx = abs(viewDepth(r) - viewDepth(w)) < abs(viewDepth(w) - viewDepth(l)) ? r - w : w - l;
    vec3 dy = abs(viewDepth(u) - viewDepth(w)) < abs(viewDepth(w) - viewDepth(d)) ? u - w : w - d;
    vec3 n = cross(dx, dy);
    if (dot(n, n) < 1e-12) {
        fragColor = vec4(1.0);
        return;
    }
    n = normalize(n);
    vec3 toEye = uPerspective == 1 ? uCamPos - w : -uCamForward;
    if (dot(n, toEye) < 0.0) n = -n;
    fragColor = vec4(occlusionAt(w, n));
}
)";

} // namespace

// Needs the context that made the objects to be current. Names still 0 are skipped, so nothing is
// deleted after abandon() or before init().
OcclusionPass::~OcclusionPass() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// On failure `error` holds the log and no texture or framebuffer has been made.
bool OcclusionPass::init(std::string& error) {
    program_ =
        linkProgram(kVertex, occlusionPassLighting().c_str(), kFragment, "occlusion ", error);
    if (!program_) return false;
    look_.bind(program_);
    inverseUniform_ = glGetUniformLocation(program_, "uInverseViewProj");
    // bind() leaves the program in use.
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    // One white texel, so that texture() names a complete texture even before the view's size is
    // known.
    ensure(1, 1);
    return true;
}

// Sizes below 1 are raised to 1, since half of a tiny view can round down to nothing.
void OcclusionPass::ensure(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The texture is tested as well as the size: abandon() zeroes the names but keeps w_ and h_,
    // so size alone would skip making them again.
    if (texture_ && w == w_ && h == h_) return;
    if (!texture_) glGenTextures(1, &texture_);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    w_ = w;
    h_ = h;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // New storage under the same name: a resize keeps texture()'s value but loses the last result.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and the default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const GLenum colour = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &colour);
    // Nothing occluded until the first pass is drawn.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OcclusionPass::draw(unsigned depthTexture, const SceneLookFrame& look) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport, and the depth test and blending turned off below, are not put back: what draws
    // next sets its own.
    glViewport(0, 0, w_, h_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    look_.set(look);
    const glm::mat4 inverse = glm::inverse(look.viewProj);
    glUniformMatrix4fv(inverseUniform_, 1, GL_FALSE, &inverse[0][0]);
    // Unit 2 is where SceneLook::bind() points uDepth.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), which covers the target. No
    // attributes are read, but a core profile still wants a vertex array bound.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace qt::player
