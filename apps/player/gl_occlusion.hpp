// The ambient occlusion pass of the top quality level: from the camera's depth (drawn at half
// the view's resolution), each texel's surface is rebuilt (its position from the depth, its
// normal from the nearer of its neighbours on each axis) and the half ball over it sampled, into
// a one-channel texture of the same size that the lit pass filters up. Done at half resolution
// the pass costs a quarter of doing it per drawn pixel, and the shade it gives is soft anyway.
#pragma once

#include "player/gl_program.hpp"

namespace qt::player {

class OcclusionPass {
  public:
    OcclusionPass() = default;
    ~OcclusionPass();
    OcclusionPass(const OcclusionPass&) = delete;
    OcclusionPass& operator=(const OcclusionPass&) = delete;

    /// Compile the pass's program. Needs a current GL context.
    bool init(std::string& error);
    /// Make the result `w`×`h` texels, if it is not already.
    void ensure(int w, int h);
    /// Draw the occlusion of what `depthTexture` (the camera's depth, the result's size) shows
    /// through `look.viewProj`. Leaves the default framebuffer bound.
    void draw(unsigned depthTexture, const SceneLookFrame& look);
    /// The result: 1 where nothing occludes, less where something does.
    unsigned texture() const { return texture_; }
    /// The context that made the objects is gone: forget them without deleting.
    void abandon() { program_ = vao_ = texture_ = framebuffer_ = 0; }

  private:
    unsigned program_ = 0, vao_ = 0, texture_ = 0, framebuffer_ = 0;
    int w_ = 0, h_ = 0;
    int inverseUniform_ = -1;
    SceneLook look_;
};

} // namespace qt::player
