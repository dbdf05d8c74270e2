// OpenGL 3.3 drawing for the player: lit flat-shaded meshes in the camera's own projection, and a
// batched immediate layer for particles, debug shapes, the rain overlay, UI panels and text.
#pragma once

#include "platform/math.hpp"
#include "player/frame/draw_list.hpp"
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

    /// Clear the window and set the 3D view where `world` puts the reference screen (drawable
    /// pixels, origin bottom left).
    void beginFrame(int windowW, int windowH, const Viewport& world);
    const Viewport& viewport() const { return viewport_; }

    /// Every active, enabled MeshRenderer as `cam` sees it through `viewProjection` (opaque
    /// first, batched per mesh, then transparent ones far to near), from draw lists kept
    /// between frames.
    void drawScene(Engine& e, const Camera& cam, const Mat4& viewProjection);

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
    void push(Vec3 p, Color c, Vec2 uv);
    /// Draw what follows with `texture`, whose covered texel is at `solid` (flushes on a change).
    void useTexture(unsigned texture, Vec2 solid);
    Atlas& atlas(int pixelHeight);

    // Uniform locations, looked up once when the programs are linked.
    struct MeshUniforms {
        int viewProj = -1, model = -1, normalMat = -1, color = -1;
        int camForward = -1, camPos = -1, perspective = -1;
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
