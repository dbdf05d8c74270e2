// The depth textures and their framebuffers, and the light's fit (see gl_shadow.hpp).
#include "player/gl_shadow.hpp"

#include "player/gl.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qt::player {

// Keeps a depth-only framebuffer and its texture in step with a requested size and comparison
// mode, and computes an orthographic light matrix that encloses the drawn instances. Call ensure
// before bindForDrawing, which relies on the framebuffer and size stored there. Deletion needs the
// context that made the objects; after abandon both names are zero, so destruction makes no GL
// call.
DepthTarget::~DepthTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void DepthTarget::ensure(int w, int h, bool compare) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Calling this again with unchanged arguments costs nothing; any difference respecifies the
    // same texture name, and the old depths are lost.
    if (texture_ && w == w_ && h == h_ && compare == compare_) return;
    if (!texture_) glGenTextures(1, &texture_);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    w_ = w;
    h_ = h;
    compare_ = compare;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // A compared depth texture filters linearly (2×2 of the comparisons); a plain one is read
    // texel by texel, as WebGL2 requires of depth.
    const GLint filter = compare ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE,
                    compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // With no colour attachment, the draw and read buffers must be off for GL 3.3 to count the
    // framebuffer as complete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void DepthTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, w_, h_);
}

Mat4 fitLight(const DrawList& list, const std::vector<std::pair<int, DrawInstance>>& posed,
              Vec3 lightDir, int size, float& texelWorld) {
    // lookAt crosses the direction with up, which degenerates when they are parallel, so a nearly
    // vertical light takes x instead.
    const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(Vec3(0.0f), lightDir, up);
    const float inf = std::numeric_limits<float>::max();
    Vec3 lo(inf), hi(-inf);
    auto add = [&](const DrawInstance& d) {
        if (d.model[3][3] == 0) return; // a hidden slot
        const Vec3 c(view * d.model[3]);
        // Half the diagonal of the scaled unit cube, a radius that holds however the instance is
        // rotated: scales 2, 1, 2 give 0.5 * sqrt(9) = 1.5.
        const float r = 0.5f * std::sqrt(glm::dot(Vec3(d.model[0]), Vec3(d.model[0])) +
                                         glm::dot(Vec3(d.model[1]), Vec3(d.model[1])) +
                                         glm::dot(Vec3(d.model[2]), Vec3(d.model[2])));
        lo = glm::min(lo, c - Vec3(r));
        hi = glm::max(hi, c + Vec3(r));
    };
    for (const DrawList::Batch& b : list.batches())
        for (const DrawInstance& d : b.instances) add(d);
    for (const auto& p : posed) add(p.second);
    // Nothing was added, so the bounds are still inverted; return usable values instead of an
    // inverted projection.
    if (lo.x > hi.x) {
        texelWorld = 0.01f;
        return Mat4(1.0f);
    }
    // The wider side decides: a 20 by 10 extent on 2000 texels gives 0.01.
    texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / float(std::max(size, 1));
    // The view looks down -z: the nearest points have the largest z.
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 0.1f, -lo.z + 0.1f) * view;
}

} // namespace qt::player
