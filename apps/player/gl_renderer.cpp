// OpenGL drawing: shaders, mesh buffers, the scene pass and the immediate layer.
#include "player/gl_renderer.hpp"

#include "player/gl.hpp"
#include "player/gl_program.hpp"
#include "player/text/text_layout.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qt::player {

namespace {

// The box position and half-size are scaled by the lengths of uModel's columns, so the lighting
// gets them in world units along the box's own axes, and a bevel keeps its width however a mesh is
// stretched. A box with half-size 0.5 under a scale of 4 along x gives vBoxHalf.x = 2. The
// attribute locations 0 to 3 must match the order of the offsets in Renderer::init.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aBoxCenter;
layout(location = 3) in vec3 aBoxHalf;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vBoxPos;
flat out vec3 vBoxHalf;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vec3 s = vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
    vBoxPos = (aPos - aBoxCenter) * s;
    vBoxHalf = aBoxHalf * s;
    gl_Position = uViewProj * w;
}
)";

// The scene's lighting (gl_program.hpp) with one colour for the whole mesh.
const char* kMeshFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec3 vBoxPos;
flat in vec3 vBoxHalf;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(sceneLit(uColor.rgb, vNormal, vWorld, vBoxPos, vBoxHalf), uColor.a);
}
)";

const char* kImmVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// The red channel is coverage, as both the glyph atlases and the white texture are one-channel. It
// multiplies the vertex alpha: half coverage at alpha 0.5 gives 0.25. Fragments that come out
// fully clear are dropped before blending.
const char* kImmFragment = R"(in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float a = texture(uTexture, vUV).r;
    if (a * vColor.a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Solid shapes sample a fully covered texel of whatever texture is bound (a white one, or the
// glyph atlas of the text around them), so shapes and text of one size share a draw call.
const Vec2 kWhiteUV(0.5f, 0.5f);
// Glyph atlases kept at once (sizes in window pixels); more come and go as the window is resized.
constexpr std::size_t kAtlasesKept = 8;
// Larger sizes are drawn from this size's atlas, scaled.
constexpr int kLargestAtlas = 200;
// The sky behind the level: pale at the horizon, deeper blue overhead.
const Color kSkyTop(0.60f, 0.75f, 0.92f, 1.0f);
const Color kSkyHorizon(0.93f, 0.92f, 0.88f, 1.0f);
// Compares raw bytes, so T must be trivially copyable, and padding bytes and the sign of zero
// count too. A difference of that kind costs an extra redraw but does not hide a real change. The
// empty case is split off because data() may then be null, which memcmp must not be given.
template <class T> bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Segments of a rounded corner's quarter circle.
constexpr int kCornerSegments = 6;

} // namespace

// Window positions count y down from the top, the viewport counts it up from the bottom, hence the
// flip by windowHeight. With a viewport at (100, 50) of 800×600 in a window 700 high and a
// reference of (16, 12), the point (500, 350) becomes the fractions 0.5 and 0.5, so (8, 6).
// Nothing is clamped: points outside the viewport land outside the reference. w and h must not be
// zero.
Vec2 Viewport::toScreen(Vec2 p, int windowHeight, Vec2 reference) const {
    const float fx = (p.x - float(x)) / float(w);
    const float fy = (float(windowHeight) - p.y - float(y)) / float(h);
    return Vec2(fx * reference.x, fy * reference.y);
}

// Builds the view from the transform's axes and multiplies a projection on the left. glm indexes
// column first, so view[i][0] walks along the first row. The projection maps the near plane to
// depth -1 and the far plane to +1, as OpenGL clips.
Mat4 cameraViewProjection(const Camera& cam, Vec2 screen) {
    const Transform& t = cam.transform();
    const Vec3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
    Mat4 view(1.0f); // rows: right, up, forward (left-handed, looking along +z)
    for (int i = 0; i < 3; ++i) {
        view[i][0] = r[i];
        view[i][1] = u[i];
        view[i][2] = f[i];
    }
    view[3][0] = -glm::dot(r, p);
    view[3][1] = -glm::dot(u, p);
    view[3][2] = -glm::dot(f, p);
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    // Half the visible height: taken directly from size when orthographic, otherwise the height at
    // distance 1, with fieldOfView as the full vertical angle in degrees. A field of 90 degrees
    // gives tan(45°) = 1.
    const float h = cam.orthographic ? cam.size : std::tan(cam.fieldOfView * 0.5f / kRadToDeg);
    // The far plane is kept at least 0.001 beyond the near one, since the terms below divide by fa
    // - n. drawScene applies the same limit to the farClip it hands to the lighting, so both
    // describe one projection.
    const float n = cam.nearClip, fa = std::max(cam.farClip, cam.nearClip + 1e-3f);
    Mat4 proj(0.0f);
    proj[0][0] = 1.0f / (h * aspect);
    proj[1][1] = 1.0f / h;
    if (cam.orthographic) {
        proj[2][2] = 2.0f / (fa - n);
        proj[3][2] = -(fa + n) / (fa - n);
        proj[3][3] = 1.0f;
    } else {
        // With n = 1 and fa = 3 these are 2 and -3: a point at z = 1 gets (2 - 3) / 1 = -1 and one
        // at z = 3 gets (6 - 3) / 3 = 1. The 1 in proj[2][3] copies view z into w, which makes the
        // divide by distance.
        proj[2][2] = (fa + n) / (fa - n);
        proj[3][2] = -2.0f * fa * n / (fa - n);
        proj[2][3] = 1.0f;
    }
    return proj * view;
}

// Needs the GL context current unless lost_ is set. The checks for zero let it clean up after an
// init that stopped half way, and retired_ can still hold atlases dropped since the last endFrame.
Renderer::~Renderer() {
    if (lost_) {
        // The objects went with the context; the targets and batches must not delete them.
        shadowMap_.abandon();
        cameraDepth_.abandon();
        occlusion_.abandon();
        batches_.abandon();
        return;
    }
    for (unsigned t : retired_) glDeleteTextures(1, &t);
    for (auto& [name, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    for (auto& [size, a] : atlases_) glDeleteTextures(1, &a.texture);
    if (immVao_) glDeleteVertexArrays(1, &immVao_);
    if (immVbo_) glDeleteBuffers(1, &immVbo_);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    if (meshProgram_) glDeleteProgram(meshProgram_);
    if (immProgram_) glDeleteProgram(immProgram_);
}

// Needs a current GL context, and `face` must outlive the renderer because just its address is
// kept. On failure the objects made so far stay in the members for the destructor to delete.
bool Renderer::init(const FontFace& face, std::string& error) {
    face_ = &face;
    immProgram_ = linkProgram(kImmVertex, "", kImmFragment, "", error);
    if (!immProgram_) return false;
    immMatrixUniform_ = glGetUniformLocation(immProgram_, "uMatrix");
    glUseProgram(immProgram_);
    glUniform1i(glGetUniformLocation(immProgram_, "uTexture"), 0);
    glUseProgram(0);
    for (const std::string& name : meshNames()) {
        const std::vector<MeshVertex> v = buildMesh(name);
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data(),
                     GL_STATIC_DRAW);
        const std::size_t offsets[4] = {
            offsetof(MeshVertex, position), offsetof(MeshVertex, normal),
            offsetof(MeshVertex, boxCenter), offsetof(MeshVertex, boxHalf)};
        for (unsigned a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsets[a]));
        }
        g.count = int(v.size());
        meshes_[name] = g;
    }
    if (!batches_.init(look_, error) || !occlusion_.init(error)) return false;
    // The order of meshNames() ties three things together: the batches' meshes, meshByIndex_ and
    // the draw list all number meshes by it. drawRecordedScene looks up a see-through mesh by that
    // number, so adding meshes in another order would draw the wrong shape.
    for (const std::string& name : meshNames()) {
        const GpuMesh& g = meshes_.at(name);
        batches_.addMesh(g.vbo, g.count);
        meshByIndex_.push_back(&g);
    }
    drawList_ = std::make_unique<DrawList>(meshNames(), "cube");
    glGenVertexArrays(1, &immVao_);
    glGenBuffers(1, &immVbo_);
    glBindVertexArray(immVao_);
    glBindBuffer(GL_ARRAY_BUFFER, immVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ImmVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ImmVertex),
                          reinterpret_cast<void*>(offsetof(ImmVertex, c)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ImmVertex),
                          reinterpret_cast<void*>(offsetof(ImmVertex, uv)));
    glBindVertexArray(0);

    const std::uint8_t white = 255;
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    // A filter without mipmaps is required here: GL's default minifying filter expects them, and a
    // texture with one level would then count as incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    immTexture_ = whiteTex_;
    solidUV_ = kWhiteUV;
    // Runs last because it needs the batches set up. It makes the mesh program and the first depth
    // targets, without which no scene can be drawn.
    return setLook(look_, error);
}

// Out-of-range levels are clamped. With three levels, 0 draws neither shadows nor occlusion, 1
// gets 2 taps on a 1024 map, and 2 gets 3 taps on a 2048 map plus occlusion. With a single level,
// level 0 is also the top one and gets everything.
LookSettings Renderer::lookFor(int level, int levels) {
    levels = std::max(levels, 1);
    level = std::clamp(level, 0, levels - 1);
    LookSettings l;
    if (levels > 1 && level == 0) return l; // the lowest: no shadows, no occlusion
    const bool top = level == levels - 1;
    l.shadowTaps = top ? 3 : 2;
    l.shadowSize = top ? 2048 : 1024;
    l.occlusion = top;
    return l;
}

// Recompiles the lit programs for `look`. The new mesh program is linked before the old one is
// deleted, so on failure meshProgram_, its uniforms and look_ stay as they were and the new
// program is thrown away.
bool Renderer::setLook(const LookSettings& look, std::string& error) {
    const unsigned mesh =
        linkProgram(kMeshVertex, sceneLighting(look).c_str(), kMeshFragment, "", error);
    if (!mesh || !batches_.setLook(look, error)) {
        if (mesh) glDeleteProgram(mesh);
        return false;
    }
    if (meshProgram_) glDeleteProgram(meshProgram_);
    meshProgram_ = mesh;
    auto at = [this](const char* name) { return glGetUniformLocation(meshProgram_, name); };
    meshUniforms_ = {at("uModel"), at("uNormalMat"), at("uColor")};
    // Uniforms that never change are set once: the light, and the samplers' texture units.
    meshLook_.bind(meshProgram_);
    glUseProgram(0);
    look_ = look;
    // Off, a target is a 1×1 stand-in, so that its sampler always has a texture of its kind.
    shadowMap_.ensure(look.shadowTaps > 0 ? look.shadowSize : 1,
                      look.shadowTaps > 0 ? look.shadowSize : 1, true);
    // With occlusion on, these two are sized in drawRecordedScene instead, because their size
    // follows the viewport.
    if (!look.occlusion) {
        cameraDepth_.ensure(1, 1, false);
        occlusion_.ensure(1, 1);
    }
    // The targets may have been remade and the lighting differs, so both depth maps must be drawn
    // again, and the next frame must be drawn even if its content equals the last one.
    drawnOnce_ = shadowValid_ = depthValid_ = false;
    return true;
}

// Starts recording a frame. The triangle list, passes and passStart_ are reset before begin2D,
// whose flush compares them and would otherwise record a stale pass.
void Renderer::beginFrame(int windowW, int windowH, const Viewport& world) {
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    viewport_ = world;
    tris_.clear();
    passes_.clear();
    passStart_ = 0;
    scene_ = SceneFrame{};
    posed_.clear();
    // The backdrop: a sky behind the level, to every edge of the window.
    begin2D(Vec2(1, 1), 1);
    gradient(Vec4(0, 0, 1, 1), kSkyHorizon, kSkyTop);
    // Closes the sky as a pass of its own. endFrame puts the scene in just before pass 1, so
    // shapes that ran on into the sky's pass would end up behind the level.
    flush();
}

// Exact float comparison is intended: the smallest camera move must count as a new picture. Moving
// figures are not covered here; endFrame compares their posed instances byte by byte.
bool Renderer::SceneFrame::operator==(const SceneFrame& o) const {
    const SceneLookFrame &a = look, &b = o.look;
    return present == o.present && changes == o.changes && transparent == o.transparent &&
           a.viewProj == b.viewProj && a.lightViewProj == b.lightViewProj &&
           a.camForward == b.camForward && a.camPos == b.camPos && a.perspective == b.perspective &&
           a.nearClip == b.nearClip && a.farClip == b.farClip && a.shadowTaps == b.shadowTaps &&
           a.occlusion == b.occlusion && a.viewport == b.viewport;
}

// Draws what was recorded, or nothing if it matches the previous frame, and returns whether it
// drew. Either way this frame's lists are swapped into the last* members for the next comparison,
// which also reuses their storage.
bool Renderer::endFrame(bool force) {
    flush();
    // The meshes as last drawn: the depth passes need not be drawn again for a new camera
    // alone (the light's) or for a change of the UI alone (both).
    const bool sameMeshes =
        drawnOnce_ && scene_.changes == lastScene_.changes && sameBytes(posed_, lastPosed_);
    // `force` overrides this test but not sameMeshes, so a forced redraw of an unchanged scene can
    // still keep its depth maps.
    const bool same = !force && sameMeshes && scene_ == lastScene_ && passes_ == lastPasses_ &&
                      sameBytes(tris_, lastTris_);
    if (!same) {
        // glClear obeys both the scissor box and the depth mask, so the scissor goes off and depth
        // writing on before the clear.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, windowW_, windowH_);
        glClearColor(kSkyTop.r, kSkyTop.g, kSkyTop.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindVertexArray(immVao_);
        glBindBuffer(GL_ARRAY_BUFFER, immVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tris_.size() * sizeof(ImmVertex)), tris_.data(),
                     GL_STREAM_DRAW);
        glUseProgram(immProgram_);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (std::size_t i = 0; i < passes_.size(); ++i) {
            const Pass& p = passes_[i];
            // The scene goes in after the sky (the first pass), under everything else.
            if (i == 1 && scene_.present) {
                drawRecordedScene(sameMeshes);
                // Drawing the scene binds other vertex arrays and programs and may leave blending
                // off, so the state that the remaining immediate passes rely on is put back.
                glBindVertexArray(immVao_);
                glUseProgram(immProgram_);
                glActiveTexture(GL_TEXTURE0);
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            if (p.is3D)
                glViewport(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
            else
                glViewport(0, 0, windowW_, windowH_);
            if (p.is3D && p.depth) {
                // Immediate 3D shapes are hidden by nearer blocks but write no depth, so among
                // themselves they simply stack in the order they were recorded. Both flags are
                // checked because begin2D leaves immDepth_ as the last begin3D set it.
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            glUniformMatrix4fv(immMatrixUniform_, 1, GL_FALSE, &p.matrix[0][0]);
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glDrawArrays(GL_TRIANGLES, GLint(p.first), GLsizei(p.count));
            glDepthMask(GL_TRUE);
        }
        // With nothing recorded after the sky, the loop never reaches i == 1, so the scene is
        // drawn here.
        if (passes_.size() <= 1 && scene_.present) drawRecordedScene(sameMeshes);
        glBindVertexArray(0);
        drawnOnce_ = true;
    }
    // Deleted after the passes above, which may still sample these textures.
    for (unsigned t : retired_) glDeleteTextures(1, &t);
    retired_.clear();
    std::swap(tris_, lastTris_);
    std::swap(passes_, lastPasses_);
    std::swap(posed_, lastPosed_);
    lastScene_ = scene_;
    tris_.clear();
    return !same;
}

// Records the scene without drawing it; endFrame does that later. Call it between beginFrame,
// which sets the viewport and clears posed_, and endFrame. With shadows off, lightViewProj keeps
// its default and so cannot make two frames differ.
void Renderer::drawScene(Engine& e, const Camera& cam, const Mat4& viewProjection, float dt) {
    drawList_->update(e);
    figure_.pose(*drawList_, dt, posed_);
    SceneFrame& f = scene_;
    f.present = true;
    f.changes = drawList_->changes();
    f.look.viewProj = viewProjection;
    f.look.camForward = cam.transform().forward();
    f.look.camPos = cam.transform().position();
    f.look.perspective = !cam.orthographic;
    f.look.nearClip = cam.nearClip;
    f.look.farClip = std::max(cam.farClip, cam.nearClip + 1e-3f);
    f.look.shadowTaps = look_.shadowTaps;
    f.look.occlusion = look_.occlusion;
    f.look.viewport =
        Vec4(float(viewport_.x), float(viewport_.y), float(viewport_.w), float(viewport_.h));
    f.transparent = int(drawList_->transparent(f.look.camPos, f.look.camForward).size());
    if (look_.shadowTaps > 0)
        f.look.lightViewProj = fitLight(*drawList_, posed_, sceneLightDirection(), look_.shadowSize,
                                        f.look.shadowTexelWorld);
}

// Reuses each depth map while what it depends on is unchanged: the shadow map on the meshes and
// the light's matrix, the camera's depth on the meshes, the camera's matrix and the viewport.
// lastScene_ still describes the previous frame here, since endFrame overwrites it after drawing.
void Renderer::drawRecordedScene(bool sameMeshes) {
    const SceneLookFrame& look = scene_.look;
    const SceneLookFrame& was = lastScene_.look;
    const bool shadowKept = sameMeshes && shadowValid_ && look.lightViewProj == was.lightViewProj;
    const bool depthKept =
        sameMeshes && depthValid_ && look.viewProj == was.viewProj && look.viewport == was.viewport;
    batches_.upload(*drawList_, posed_);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Depth only: the light's view into the shadow map, the camera's for the occlusion.
    if ((look.shadowTaps > 0 && !shadowKept) || (look.occlusion && !depthKept)) {
        if (look.shadowTaps > 0 && !shadowKept) {
            shadowMap_.bindForDrawing();
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depths slightly away from the light, more so on steep slopes, so
            // that lit surfaces do not shadow themselves in stripes.
            glPolygonOffset(1.5f, 2.0f);
            batches_.drawDepth(*drawList_, look.lightViewProj);
            glDisable(GL_POLYGON_OFFSET_FILL);
            shadowValid_ = true;
        }
        if (look.occlusion && !depthKept) {
            // At half the view's resolution, as the occlusion worked out from it.
            const int w = (viewport_.w + 1) / 2, h = (viewport_.h + 1) / 2;
            // Halves are rounded up: a width of 801 gives 401, and a width of 1 stays 1 instead of
            // becoming an empty target.
            cameraDepth_.ensure(w, h, false);
            cameraDepth_.bindForDrawing();
            glClear(GL_DEPTH_BUFFER_BIT);
            batches_.drawDepth(*drawList_, look.viewProj);
            occlusion_.ensure(w, h);
            occlusion_.draw(cameraDepth_.texture(), look);
            glEnable(GL_DEPTH_TEST);
            depthValid_ = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
    // Units 1, 2 and 3 are the ones SceneLook::bind gives the samplers. Unit 0 is made active
    // again afterwards because the immediate passes bind their textures there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, cameraDepth_.texture());
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, occlusion_.texture());
    glActiveTexture(GL_TEXTURE0);
    batches_.draw(*drawList_, look);

    const std::vector<DrawList::Transparent>& seeThrough =
        drawList_->transparent(look.camPos, look.camForward);
    if (!seeThrough.empty()) {
        const MeshUniforms& u = meshUniforms_;
        glUseProgram(meshProgram_);
        meshLook_.set(look);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Each see-through mesh shows only its nearest surface: its depth first, then its colour
        // where that depth is.
        for (const DrawList::Transparent& t : seeThrough) {
            const GpuMesh& m = *meshByIndex_[std::size_t(t.mesh)];
            glUniformMatrix4fv(u.model, 1, GL_FALSE, &t.instance->model[0][0]);
            glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, &t.instance->normal[0][0]);
            glUniform4fv(u.color, 1, &t.instance->color.x);
            glBindVertexArray(m.vao);
            // The second draw relies on GL_LEQUAL: the same triangles give the same depths, and
            // the nearest surface passes as equal, where GL_LESS would reject it. Each mesh leaves
            // its depth behind, so one drawn later shows up just where it is nearer, which makes
            // the order of the list matter.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDrawArrays(GL_TRIANGLES, 0, m.count);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDrawArrays(GL_TRIANGLES, 0, m.count);
        }
    }
    glBindVertexArray(0);
}

// The flush comes first so that triangles already pushed keep the matrix and depth setting they
// were made under. begin2D does the same.
void Renderer::begin3D(const Mat4& viewProjection, bool depthTest) {
    flush();
    immMatrix_ = viewProjection;
    imm3D_ = true;
    immDepth_ = depthTest;
}

// Coordinates run from (0, 0) at the bottom left to `size` at the top right. pixelScale is window
// pixels per unit, which text uses to pick an atlas and to snap glyphs; zero or less counts as 1.
void Renderer::begin2D(Vec2 size, float pixelScale) {
    flush();
    immMatrix_ = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
    imm3D_ = false;
}

void Renderer::push(Vec3 p, Color c, Vec2 uv) {
    tris_.push_back({p, c, uv});
}

void Renderer::triangle(Vec3 a, Vec3 b, Vec3 c, Color col) {
    push(a, col, solidUV_);
    push(b, col, solidUV_);
    push(c, col, solidUV_);
}

// `c` is the centre, `r` and `u` reach from it to the edges, so the quad is twice as long as each.
void Renderer::quad3(Vec3 c, Vec3 r, Vec3 u, Color col) {
    triangle(c - r - u, c + r - u, c + r + u, col);
    triangle(c - r - u, c + r + u, c - r + u, col);
}

// `r` is the lower left corner, then width and height: (10, 20, 4, 6) becomes a quad centred on
// (12, 23) with half-sizes 2 and 3. Empty or fully clear rectangles add nothing, which frame and
// roundedRect count on for bars that shrink to zero.
void Renderer::rect(Vec4 r, Color c) {
    if (r.z <= 0 || r.w <= 0 || c.a <= 0) return;
    quad3(Vec3(r.x + r.z / 2, r.y + r.w / 2, 0), Vec3(r.z / 2, 0, 0), Vec3(0, r.w / 2, 0), c);
}

// The border lies inside `r`. The side bars are shortened by 2t so that the corners are not
// covered twice, which would show in a translucent colour: at 40 high and t = 2 they are 36 high.
void Renderer::frame(Vec4 r, float t, Color c) {
    rect(Vec4(r.x, r.y, r.z, t), c);
    rect(Vec4(r.x, r.y + r.w - t, r.z, t), c);
    rect(Vec4(r.x, r.y + t, t, r.w - 2 * t), c);
    rect(Vec4(r.x + r.z - t, r.y + t, t, r.w - 2 * t), c);
}

void Renderer::gradient(Vec4 r, Color bottom, Color top) {
    if (r.z <= 0 || r.w <= 0) return;
    const Vec3 a(r.x, r.y, 0), b(r.x + r.z, r.y, 0), c(r.x + r.z, r.y + r.w, 0),
        d(r.x, r.y + r.w, 0);
    push(a, bottom, solidUV_);
    push(b, bottom, solidUV_);
    push(c, top, solidUV_);
    push(a, bottom, solidUV_);
    push(c, top, solidUV_);
    push(d, top, solidUV_);
}

// The radius is limited to half the shorter side, so a 100×20 box asked for 50 gets 10 and becomes
// a pill whose side bands have no height. The pieces meet without overlapping, so a translucent
// colour stays even.
void Renderer::roundedRect(Vec4 r, float radius, Color c) {
    radius = std::clamp(radius, 0.0f, std::min(r.z, r.w) * 0.5f);
    if (radius <= 0.5f) return rect(r, c);
    if (r.z <= 0 || r.w <= 0 || c.a <= 0) return;
    // The middle band, the two side bands, and a fan at each corner.
    rect(Vec4(r.x + radius, r.y, r.z - 2 * radius, r.w), c);
    rect(Vec4(r.x, r.y + radius, radius, r.w - 2 * radius), c);
    rect(Vec4(r.x + r.z - radius, r.y + radius, radius, r.w - 2 * radius), c);
    // Listed anticlockwise from the top right, so that corner k spans the angles from k to k + 1
    // quarter turns. Another order would bend the fans the wrong way.
    const Vec2 centres[4] = {{r.x + r.z - radius, r.y + r.w - radius},
                             {r.x + radius, r.y + r.w - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.z - radius, r.y + radius}};
    constexpr float kQuarter = 1.57079633f;
    for (int k = 0; k < 4; ++k) {
        const Vec3 o(centres[k], 0);
        for (int i = 0; i < kCornerSegments; ++i) {
            const float a0 = kQuarter * (float(k) + float(i) / kCornerSegments);
            const float a1 = kQuarter * (float(k) + float(i + 1) / kCornerSegments);
            triangle(o, o + Vec3(std::cos(a0), std::sin(a0), 0) * radius,
                     o + Vec3(std::cos(a1), std::sin(a1), 0) * radius, c);
        }
    }
}

// A pass has one texture, so changing it closes the current pass. The solid texel's position
// changes with it, as shapes pushed from now on sample the new texture.
void Renderer::useTexture(unsigned texture, Vec2 solid) {
    if (texture == immTexture_) return;
    flush();
    immTexture_ = texture;
    solidUV_ = solid;
}

// Returns the atlas for a glyph height in window pixels, making it on first use and dropping the
// least recently used one when the cache is full. The reference holds until that atlas is dropped
// by a later call.
Renderer::Atlas& Renderer::atlas(int pixelHeight) {
    auto it = atlases_.find(pixelHeight);
    if (it == atlases_.end()) {
        if (atlases_.size() >= kAtlasesKept) {
            auto oldest = std::min_element(atlases_.begin(), atlases_.end(), [](auto& a, auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            // Moves off the texture about to be retired; the flush inside records pending
            // triangles with it while it still exists. Otherwise shapes pushed in later frames
            // would name a deleted texture.
            if (oldest->second.texture == immTexture_) useTexture(whiteTex_, kWhiteUV);
            // Passes recorded this frame may still draw from it.
            retired_.push_back(oldest->second.texture);
            drawnOnce_ = false; // a new atlas may come back under the same name
            atlases_.erase(oldest);
        }
        Atlas a;
        a.glyphs = std::make_unique<GlyphAtlas>(*face_, pixelHeight);
        glGenTextures(1, &a.texture);
        glBindTexture(GL_TEXTURE_2D, a.texture);
        // Rows are tightly packed single bytes. Under GL's default alignment of 4, an atlas 10
        // texels wide would be read as 12 bytes a row and come out sheared.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.glyphs->width(), a.glyphs->height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, a.glyphs->pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        a.glyphs->releasePixels();
        it = atlases_.emplace(pixelHeight, std::move(a)).first;
    }
    it->second.lastUse = ++textCalls_;
    return it->second;
}

float Renderer::textWidth(std::string_view utf8, float size) const {
    return face_->width(utf8, size);
}

void Renderer::text(float x, float y, std::string_view utf8, float size, Color c) {
    const std::vector<char32_t> cps = decodeUtf8(utf8);
    text(x, y, std::u32string_view(cps.data(), cps.size()), size, c);
}

// Works in window pixels and divides by the scale to get back to the caller's units. Size 20 at
// scale 1.5 uses the 30 pixel atlas with stretch 1; size 200 at that scale needs 300, so the 200
// pixel atlas is stretched by 1.5.
void Renderer::text(float x, float y, std::u32string_view s, float size, Color c) {
    if (s.empty() || size <= 0 || c.a <= 0) return;
    const float scale = std::max(pixelScale_, 1e-3f); // window pixels per reference pixel
    const float pixels = size * scale;
    const int rastered = std::clamp(int(std::lround(pixels)), 4, kLargestAtlas);
    Atlas& a = atlas(rastered);
    useTexture(a.texture, a.glyphs->solidUV());
    // Texels to window pixels: 1 unless the size is past the largest atlas (or rounded to it).
    const float stretch = pixels / float(rastered);
    const float unitsToWindow = face_->scale(size) * scale;
    const float baseline = std::round((y + face_->descent(size)) * scale);
    float pen = x * scale;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (const GlyphQuad* q = a.glyphs->find(s[i])) {
            // Each glyph starts on a whole window pixel to stay sharp, but `pen` itself keeps its
            // fraction, so rounding errors do not add up along the line.
            const float gx = std::round(pen);
            const float left = (gx + q->x0 * stretch) / scale,
                        right = (gx + q->x1 * stretch) / scale;
            const float top = (baseline - q->y0 * stretch) / scale;
            const float bottom = (baseline - q->y1 * stretch) / scale;
            if (right > left && top > bottom) {
                push(Vec3(left, bottom, 0), c, Vec2(q->uv0.x, q->uv1.y));
                push(Vec3(right, bottom, 0), c, q->uv1);
                push(Vec3(right, top, 0), c, Vec2(q->uv1.x, q->uv0.y));
                push(Vec3(left, bottom, 0), c, Vec2(q->uv0.x, q->uv1.y));
                push(Vec3(right, top, 0), c, Vec2(q->uv1.x, q->uv0.y));
                push(Vec3(left, top, 0), c, q->uv0);
            }
        }
        // Advances even when the atlas has no glyph for the character. The next character goes in
        // as well, 0 at the end, so the spacing can depend on the pair.
        pen += float(face_->advanceUnits(s[i], i + 1 < s.size() ? s[i + 1] : 0)) * unitsToWindow;
    }
}

// Records the triangles since the last pass with the current matrix, texture and depth state, so
// it must run before any of these change. With passStart_ at 6 and 18 vertices the pass is first
// 6, count 12. If nothing was pushed there is no pass, so changing state twice in a row costs no
// draw call.
void Renderer::flush() {
    if (tris_.size() == passStart_) return;
    passes_.push_back(
        {passStart_, tris_.size() - passStart_, immMatrix_, immTexture_, imm3D_, immDepth_});
    passStart_ = tris_.size();
}

// Reads the window's back buffer, so call it after endFrame and before the buffers are swapped.
// Returns three bytes per pixel, top row first: for a 2×2 picture the copy starts at raw[8], the
// upper row.
std::vector<std::uint8_t> Renderer::readPixels(int w, int h) const {
    // RGBA is the one read-back format that OpenGL ES (WebGL2) must take; alpha is dropped here.
    std::vector<std::uint8_t> raw(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 3);
    std::size_t o = 0;
    for (int y = h - 1; y >= 0; --y) // bottom-up rows to a top-down image
        for (std::size_t i = std::size_t(y) * std::size_t(w) * 4, e = i + std::size_t(w) * 4; i < e;
             i += 4) {
            out[o++] = raw[i];
            out[o++] = raw[i + 1];
            out[o++] = raw[i + 2];
        }
    return out;
}

} // namespace qt::player
