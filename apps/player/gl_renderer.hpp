// OpenGL 3.3 drawing for the player: lit flat-shaded meshes in the camera's own projection (with
// the light's shadows, ambient occlusion and edges as the quality level asks), the heroine's
// figure, a sky behind them, and a batched immediate layer for particles, debug shapes, the rain
// overlay, UI panels and text. A frame is recorded first and drawn at endFrame, and only when it
// differs from the frame last drawn: a picture at rest costs no GPU work.
#pragma once

#include "platform/math.hpp"
#include "player/frame/draw_list.hpp"
#include "player/frame/figure.hpp"
#include "player/gl_occlusion.hpp"
#include "player/gl_program.hpp"
#include "player/gl_shadow.hpp"
#include "player/meshes.hpp"
#include "player/scene_batches.hpp"
#include "player/text/font_face.hpp"
#include "player/text/glyph_atlas.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qt {
class Engine;
class Camera;
} // namespace qt

namespace qt::player {

/// Window pixels of the letterboxed game view (aspect of the engine's reference screen).
struct Viewport {
    int x = 0, y = 0, w = 1, h = 1;
    /// Window pixel (origin top left, as SDL reports it) to reference screen pixels (origin
    /// bottom left).
    Vec2 toScreen(Vec2 windowPixel, int windowHeight, Vec2 reference) const;
};

/// Column-major 4×4 matrix (as GL takes it).
using Mat4 = glm::mat4;

/// The camera's view-projection, the same projection Camera::worldToScreenPoint computes.
Mat4 cameraViewProjection(const Camera& cam, Vec2 screen);

class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compile shaders and upload meshes. Needs a current GL 3.3 core context. Text is set in
    /// `face`, which must outlive the renderer.
    bool init(const FontFace& face, std::string& error);
    const FontFace& face() const { return *face_; }
    /// The GL context is gone (a browser took it): nothing is deleted at destruction.
    void abandonContext() { lost_ = true; }

    /// What the scene's lighting draws from the next frame on (its programs linked again). On
    /// failure the look stays as it was.
    bool setLook(const LookSettings& look, std::string& error);
    /// The settings of quality level `level` of `levels` (0 the lowest): the lowest draws no
    /// shadows and no occlusion, the top one all of it, the ones between shadows only.
    static LookSettings lookFor(int level, int levels);

    /// Start recording a frame: the sky to every edge of the window, and the 3D view where
    /// `world` puts the reference screen (drawable pixels, origin bottom left).
    void beginFrame(int windowW, int windowH, const Viewport& world);
    /// Draw the recorded frame, unless nothing differs from the frame drawn last and `force` is
    /// false. Returns whether it drew.
    bool endFrame(bool force);
    const Viewport& viewport() const { return viewport_; }

    /// Every active, enabled MeshRenderer as `cam` sees it through `viewProjection` (opaque
    /// first, batched per mesh, then transparent ones far to near), from draw lists kept
    /// between frames, and the heroine's figure posed after `dt` seconds.
    void drawScene(Engine& e, const Camera& cam, const Mat4& viewProjection, float dt);

    // ---- Immediate layer: call begin3D or begin2D, add shapes, then flush ----
    /// World space through the main camera (particles, debug shapes), depth-tested against the
    /// scene unless `depthTest` is false.
    void begin3D(const Mat4& viewProjection, bool depthTest = true);
    /// 2D units over the whole window, `size` of them across it, origin bottom left;
    /// `pixelScale` is drawable pixels per unit (text is rasterised at that size).
    void begin2D(Vec2 size, float pixelScale);
    void flush();

    void triangle(Vec3 a, Vec3 b, Vec3 c, Color col);
    void quad3(Vec3 center, Vec3 right, Vec3 up, Color c); // half extents along right / up
    /// Filled rectangle [x, y, w, h] (2D).
    void rect(Vec4 r, Color c);
    void frame(Vec4 r, float thickness, Color c);
    /// Filled rectangle with corners rounded by `radius` (2D).
    void roundedRect(Vec4 r, float radius, Color c);
    /// Filled rectangle, `bottom` colour at its foot blending to `top` (2D).
    void gradient(Vec4 r, Color bottom, Color top);
    /// One line of text whose box (ascender to descender, `size` reference pixels tall) has its
    /// bottom-left corner at (x, y). Glyphs come from an atlas rasterised at the size in window
    /// pixels, each placed on a whole window pixel, so text is crisp at any pixel density.
    void text(float x, float y, std::u32string_view s, float size, Color c);
    void text(float x, float y, std::string_view utf8, float size, Color c);
    /// The width text() gives `utf8` (kerning included).
    float textWidth(std::string_view utf8, float size) const;

    /// The window's pixels, top row first, RGB.
    std::vector<std::uint8_t> readPixels(int windowW, int windowH) const;

  private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };
    struct ImmVertex {
        Vec3 p;
        Color c;
        Vec2 uv;
    };
    struct Atlas {
        std::unique_ptr<GlyphAtlas> glyphs;
        unsigned texture = 0;
        std::uint64_t lastUse = 0;
    };
    /// One flush of the immediate layer: a range of the frame's vertices and how to draw it.
    struct Pass {
        std::size_t first = 0, count = 0;
        Mat4 matrix{1.0f};
        unsigned texture = 0;
        bool is3D = false, depth = false;
        bool operator==(const Pass&) const = default;
    };
    /// What the scene pass draws, beside the draw list's contents.
    struct SceneFrame {
        bool present = false;
        SceneLookFrame look;
        std::uint64_t changes = 0;
        int transparent = 0;
        bool operator==(const SceneFrame& o) const;
    };
    /// The scene pass; `sameMeshes` when the meshes are as they were in the frame drawn last.
    void drawRecordedScene(bool sameMeshes);
    void push(Vec3 p, Color c, Vec2 uv);
    /// Draw what follows with `texture`, whose covered texel is at `solid` (flushes on a change).
    void useTexture(unsigned texture, Vec2 solid);
    Atlas& atlas(int pixelHeight);

    // Uniform locations, looked up once when the programs are linked.
    struct MeshUniforms {
        int model = -1, normalMat = -1, color = -1;
    };

    Viewport viewport_;
    int windowW_ = 1, windowH_ = 1;
    unsigned meshProgram_ = 0, immProgram_ = 0;
    MeshUniforms meshUniforms_;
    int immMatrixUniform_ = -1;
    std::map<std::string, GpuMesh> meshes_;
    std::vector<const GpuMesh*> meshByIndex_; // in the draw list's order
    std::unique_ptr<DrawList> drawList_;
    SceneBatches batches_;
    SceneLook meshLook_;
    Figure figure_;
    std::vector<std::pair<int, DrawInstance>> posed_, lastPosed_;
    LookSettings look_;
    DepthTarget shadowMap_, cameraDepth_;
    OcclusionPass occlusion_;
    SceneFrame scene_, lastScene_;
    std::vector<ImmVertex> lastTris_;
    std::vector<Pass> passes_, lastPasses_;
    std::size_t passStart_ = 0;
    std::vector<unsigned> retired_; // atlas textures to delete once the frame is drawn
    bool drawnOnce_ = false, lost_ = false;
    bool shadowValid_ = false, depthValid_ = false; // the depth targets hold the last frame's
    unsigned immVao_ = 0, immVbo_ = 0, whiteTex_ = 0;
    unsigned immTexture_ = 0; // what the queued triangles sample
    Vec2 solidUV_{0.5f, 0.5f};
    const FontFace* face_ = nullptr;
    std::map<int, Atlas> atlases_; // by pixel height; the least used go past a few sizes
    std::uint64_t textCalls_ = 0;
    std::vector<ImmVertex> tris_;
    Mat4 immMatrix_{1.0f};
    bool imm3D_ = false, immDepth_ = true;
    float pixelScale_ = 1; // window pixels per reference pixel (2D)
};

} // namespace qt::player
