// The opaque part of the scene pass on the GPU: one instanced draw per mesh, its instances
// (model matrix, normal matrix, colour) in a buffer kept between frames and updated only where
// the draw list changed, and beside each batch a small buffer of instances the player poses
// itself each frame (the heroine's figure). The same batches draw lit, and as depth only (the
// light's shadow map, the camera's depth for ambient occlusion).
#pragma once

#include "platform/math.hpp"
#include "player/frame/draw_list.hpp"
#include "player/gl_program.hpp"

#include <string>
#include <vector>

namespace qt::player {

class SceneBatches {
  public:
    SceneBatches() = default;
    ~SceneBatches();
    SceneBatches(const SceneBatches&) = delete;
    SceneBatches& operator=(const SceneBatches&) = delete;

    /// Compile the instanced programs for `look`. Needs a current GL context.
    bool init(const LookSettings& look, std::string& error);
    /// Link the lit program again for `look`; on failure the old one stays.
    bool setLook(const LookSettings& look, std::string& error);
    /// The next mesh of the draw list's order: its vertex buffer (MeshVertex) and size.
    void addMesh(unsigned vertexBuffer, int vertexCount);
    /// Upload what changed in `list` since the last call, and this frame's posed instances
    /// (mesh index, instance).
    void upload(DrawList& list, const std::vector<std::pair<int, DrawInstance>>& posed);
    /// Draw every batch lit. Leaves the depth and blend state as it found them; the caller sets
    /// depth testing on and blending off, and binds the shadow map and the depth to units 1, 2.
    void draw(const DrawList& list, const SceneLookFrame& look);
    /// Draw every batch into the bound depth buffer through `viewProjection`.
    void drawDepth(const DrawList& list, const Mat4& viewProjection);
    /// The context that made the objects is gone: forget them without deleting.
    void abandon() {
        meshes_.clear();
        program_ = depthProgram_ = 0;
    }

  private:
    struct Gpu {
        unsigned vao = 0, instances = 0;
        int count = 0;
        unsigned posedVao = 0, posedBuffer = 0;
        std::size_t posedCount = 0, posedCapacity = 0;
    };
    template <class Bind> void drawAll(const DrawList& list, Bind&& bind);
    std::vector<Gpu> meshes_;
    std::vector<DrawInstance> scratch_;
    unsigned program_ = 0, depthProgram_ = 0;
    SceneLook look_;
    int depthViewProj_ = -1;
};

} // namespace qt::player
