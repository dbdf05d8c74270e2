// Shader programs of the player: compiling and linking with the platform's shader header in
// front, and the scene's lighting, which the per-mesh and the instanced programs share so that a
// block lit one way or the other comes out the same.
#pragma once

#include "platform/math.hpp"

#include <string>

namespace qt::player {

// The scene's lighting: hemispheric ambient (sky above, warm ground below) and one directional
// light whose shadow comes from a shadow map (filtered over several taps, so its edge is soft),
// ambient occlusion where blocks meet (worked out from the camera's depth by a pass of its own at
// half the view's resolution, read back here), and a thin bevel along the edges of box-made
// meshes, so that flat-coloured blocks read apart. A fragment shader linked after
// sceneLighting(look) gets `sceneLit(color, normal, world, boxPos, boxHalf)`; one linked after
// occlusionPassLighting() gets `occlusionAt(world, normal)` from the camera's depth. Their
// uniforms are SceneLook's. What a quality level leaves out is compiled out, not skipped at run
// time: a CPU rasteriser (and many a phone's GPU) would pay for a branch not taken.
extern const char* const kSceneLighting;

/// What the lighting draws (from the quality level).
struct LookSettings {
    int shadowTaps = 0;     // 0: no shadows; else filter taps across (2: 2×2, 3: 3×3)
    int shadowSize = 0;     // shadow map texels across
    bool occlusion = false; // ambient occlusion from the camera's depth
};

/// kSceneLighting for `look`, its switches defined in front.
std::string sceneLighting(const LookSettings& look);
/// kSceneLighting for the occlusion pass: `occlusionAt` from the camera's depth (texture unit 2).
std::string occlusionPassLighting();

/// Per-frame values of the lighting, the same for every program that links kSceneLighting.
struct SceneLookFrame {
    glm::mat4 viewProj{1.0f};
    glm::mat4 lightViewProj{1.0f};
    Vec3 camForward{0, 0, 1}, camPos{0.0f};
    bool perspective = false;
    float nearClip = 0.1f, farClip = 100.0f;
    float shadowTexelWorld = 0.01f; // one shadow texel in world units (the normal offset's unit)
    int shadowTaps = 0;
    bool occlusion = false;
    Vec4 viewport{0, 0, 1,
                  1}; // the 3D view in window pixels (x, y, w, h): a new one, a new picture
};

/// The lighting's uniform locations in one program, looked up once it is linked.
class SceneLook {
  public:
    /// Look up the uniforms of `program` (linked with kSceneLighting) and set the ones that never
    /// change: the light's direction and the samplers' texture units (1: shadow map, 2: the
    /// camera's depth, 3: the occlusion pass's result).
    /// Leaves `program` in use.
    void bind(unsigned program);
    /// Set this frame's values; `program` must be in use.
    void set(const SceneLookFrame& f) const;

  private:
    int viewProj_ = -1, lightViewProj_ = -1, camForward_ = -1, camPos_ = -1, perspective_ = -1;
    int clip_ = -1, shadowTexel_ = -1, view_ = -1;
};

/// The light's direction (towards the ground), in world space.
Vec3 sceneLightDirection();

/// Compiles both stages (the fragment stage as `fragmentPrelude` then `fragment`) and links them.
/// Needs a current GL context. Returns 0 with `error` set ("<label>shader: …" or
/// "<label>program: …") when the driver refuses; nothing is left allocated then.
unsigned linkProgram(const char* vertex, const char* fragmentPrelude, const char* fragment,
                     const char* label, std::string& error);

} // namespace qt::player
