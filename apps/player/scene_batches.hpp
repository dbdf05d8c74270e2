// The opaque part of the scene pass on the GPU: one instanced draw per mesh, its instances
// (model matrix, normal matrix, colour) in a buffer kept between frames and updated only where
// the draw list changed.
#pragma once

#include "platform/math.hpp"
#include "player/frame/draw_list.hpp"

#include <string>
#include <vector>

namespace qt::player {

class SceneBatches {
  public:
    SceneBatches() = default;
    ~SceneBatches();
    SceneBatches(const SceneBatches&) = delete;
    SceneBatches& operator=(const SceneBatches&) = delete;

    /// Compile the instanced program. Needs a current GL context.
    bool init(std::string& error);
    /// The next mesh of the draw list's order: its vertex buffer (position and normal) and size.
    void addMesh(unsigned vertexBuffer, int vertexCount);
    /// Upload what changed since the last call and draw every batch. Leaves the depth and blend
    /// state as it found them; the caller sets depth testing on and blending off.
    void draw(DrawList& list, const Mat4& viewProjection, Vec3 camForward, Vec3 camPos,
              bool perspective);

  private:
    struct Gpu {
        unsigned vao = 0, instances = 0;
        int count = 0;
    };
    std::vector<Gpu> meshes_;
    unsigned program_ = 0;
    int viewProj_ = -1, camForward_ = -1, camPos_ = -1, perspective_ = -1;
};

} // namespace qt::player
