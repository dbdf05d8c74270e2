// Depth targets of the scene's look: the light's shadow map (a depth texture compared in the
// shader) and the camera's depth for ambient occlusion, each drawn into through its own
// framebuffer, sized as the quality level and the view ask; when a level is off, a 1×1 stand-in
// keeps its sampler valid. And the light's projection fitted around what casts shadows.
#pragma once

#include "player/frame/draw_list.hpp"

#include <utility>
#include <vector>

namespace qt::player {

class DepthTarget {
  public:
    DepthTarget() = default;
    ~DepthTarget();
    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;

    /// Make the texture `w`×`h` (for comparing when `compare`), if it is not already. Needs a
    /// current GL context.
    void ensure(int w, int h, bool compare);
    /// Bind the framebuffer and set the viewport to the whole texture.
    void bindForDrawing() const;
    unsigned texture() const { return texture_; }
    /// The context that made the objects is gone: forget them without deleting.
    void abandon() {
        texture_ = framebuffer_ = 0;
        w_ = h_ = 0;
    }

  private:
    unsigned texture_ = 0, framebuffer_ = 0;
    int w_ = 0, h_ = 0;
    bool compare_ = false;
};

/// The light's view-projection around every drawn instance of `list` and the `posed` ones
/// (orthographic along `lightDir`), and the world size of one texel of a `size`-texel map.
Mat4 fitLight(const DrawList& list, const std::vector<std::pair<int, DrawInstance>>& posed,
              Vec3 lightDir, int size, float& texelWorld);

} // namespace qt::player
