// Instanced drawing of the opaque batches: the lit and the depth-only programs (model, normal
// matrix and colour per instance) and the instance buffers.
#include "player/scene_batches.hpp"

#include "player/gl.hpp"
#include "player/meshes.hpp"

#include <cstddef>

namespace qt::player {

namespace {

// Each mesh owns two vertex arrays over one shared vertex buffer: one reads the kept instance
// buffer, the other the posed one. After init, addMesh has to run in the draw list's order,
// because batch i is paired with mesh i by index alone. upload then fills both instance buffers,
// and draw and drawDepth go through drawAll, differing only in the program and uniforms they bind.
// The shaders read DrawInstance as raw floats, 16 for the model, 9 for the normal matrix and 4 for
// the colour, hence the 29 checked here.
static_assert(sizeof(DrawInstance) == 29 * sizeof(float), "instances are read as packed floats");

// The locations are fixed by hand and must agree with meshAttributes and instanceAttributes. The
// lengths of the model's first three columns are its scale on each axis, whatever the rotation, so
// the box values reach the fragment shader in world-sized units: a half size of 0.5 under a scale
// of 2 becomes 1.0.
const char* kVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 aBoxCenter;
layout(location = 11) in vec3 aBoxHalf;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vBoxPos;
flat out vec3 vBoxHalf;
flat out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vec3 s = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
    vBoxPos = (aPos - aBoxCenter) * s;
    vBoxHalf = aBoxHalf * s;
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

// The scene's lighting (gl_program.hpp) with the colour per instance.
const char* kFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec3 vBoxPos;
flat in vec3 vBoxHalf;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(sceneLit(vColor.rgb, vNormal, vWorld, vBoxPos, vBoxHalf), vColor.a);
}
)";

// Uses the same locations as kVertex for what it reads, so the vertex arrays made in addMesh serve
// both programs.
const char* kDepthVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

// No colour output is needed: depth is written from gl_Position without any help from the shader.
const char* kDepthFragment = R"(void main() {}
)";

// The vertex attributes of a mesh buffer (MeshVertex) and of an instance buffer (DrawInstance),
// into the bound vertex array.
void meshAttributes(unsigned vertexBuffer) {
    // glVertexAttribPointer records the buffer bound at the time of the call, so the bind has to
    // come before the attributes.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = GLsizei(sizeof(MeshVertex));
    auto at = [&](unsigned location, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
    };
    at(0, offsetof(MeshVertex, position));
    at(1, offsetof(MeshVertex, normal));
    at(10, offsetof(MeshVertex, boxCenter));
    at(11, offsetof(MeshVertex, boxHalf));
}

void instanceAttributes(unsigned instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei istride = GLsizei(sizeof(DrawInstance));
    auto instanced = [&](unsigned location, int size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A mat4 attribute fills four locations, one per column: c = 3 goes to location 5, 48 bytes
    // into the model.
    for (unsigned c = 0; c < 4; ++c)
        instanced(2 + c, 4, offsetof(DrawInstance, model) + c * 4 * sizeof(float));
    // The normal matrix is nine packed floats with no padding after a column: c = 2 goes to
    // location 8, 24 bytes in.
    for (unsigned c = 0; c < 3; ++c)
        instanced(6 + c, 3, offsetof(DrawInstance, normal) + c * 3 * sizeof(float));
    instanced(9, 4, offsetof(DrawInstance, color));
}

} // namespace

// Needs the GL context that made the objects. After abandon() the list is empty and both programs
// are 0, so nothing is deleted. The vertex buffers handed to addMesh are not deleted here.
SceneBatches::~SceneBatches() {
    for (Gpu& g : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.instances);
        glDeleteVertexArrays(1, &g.posedVao);
        glDeleteBuffers(1, &g.posedBuffer);
    }
    if (program_) glDeleteProgram(program_);
    if (depthProgram_) glDeleteProgram(depthProgram_);
}

// The depth program does not depend on the look, so it is linked once here and setLook replaces
// only the lit one. When the lit link fails, the depth program is kept and the destructor deletes
// it.
bool SceneBatches::init(const LookSettings& look, std::string& error) {
    depthProgram_ = linkProgram(kDepthVertex, "", kDepthFragment, "depth ", error);
    if (!depthProgram_) return false;
    depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
    return setLook(look, error);
}

bool SceneBatches::setLook(const LookSettings& look, std::string& error) {
    // Link first and delete afterwards, so that a failure returns with the old program still in
    // place.
    const unsigned p =
        linkProgram(kVertex, sceneLighting(look).c_str(), kFragment, "instanced ", error);
    if (!p) return false;
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // Uniform locations belong to one linked program, so the look has to be bound again after
    // every relink.
    look_.bind(program_);
    glUseProgram(0);
    return true;
}

void SceneBatches::addMesh(unsigned vertexBuffer, int vertexCount) {
    Gpu g;
    g.count = vertexCount;
    // The pairs hold pointers into `g`, so the names generated in the loop land in its fields.
    for (auto [vao, buffer] : {std::pair{&g.vao, &g.instances}, {&g.posedVao, &g.posedBuffer}}) {
        glGenVertexArrays(1, vao);
        glGenBuffers(1, buffer);
        glBindVertexArray(*vao);
        meshAttributes(vertexBuffer);
        instanceAttributes(*buffer);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    meshes_.push_back(g);
}

// Call before the frame's draws. A resized batch is sent whole; otherwise only the half-open range
// from dirtyBegin to dirtyEnd is. With 116 bytes per instance, a range of 3 to 5 writes 232 bytes
// at offset 348.
void SceneBatches::upload(DrawList& list, const std::vector<std::pair<int, DrawInstance>>& posed) {
    const std::vector<DrawList::Batch>& batches = list.batches();
    const GLsizeiptr stride = GLsizeiptr(sizeof(DrawInstance));
    for (std::size_t i = 0; i < batches.size() && i < meshes_.size(); ++i) {
        const DrawList::Batch& b = batches[i];
        Gpu& g = meshes_[i];
        if (b.resized || b.dirtyEnd > b.dirtyBegin) glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        if (b.resized) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size()) * stride,
                         b.instances.data(), GL_DYNAMIC_DRAW);
        } else if (b.dirtyEnd > b.dirtyBegin) {
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(b.dirtyBegin) * stride,
                            GLsizeiptr(b.dirtyEnd - b.dirtyBegin) * stride,
                            b.instances.data() + b.dirtyBegin);
        }
        // The posed instances of this mesh, few and new every frame.
        scratch_.clear();
        // A posed instance whose mesh index matches no batch is skipped; a negative index turns
        // into a huge one and matches none.
        for (const auto& [mesh, inst] : posed)
            if (std::size_t(mesh) == i) scratch_.push_back(inst);
        // Set before the early continue, so a mesh with no posed instances this frame does not
        // draw those of the last one.
        g.posedCount = scratch_.size();
        if (scratch_.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, g.posedBuffer);
        // The capacity counts instances and only grows: going from 2 to 3 allocates again, going
        // back to 2 reuses the storage.
        if (scratch_.size() > g.posedCapacity) {
            g.posedCapacity = scratch_.size();
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size()) * stride, scratch_.data(),
                         GL_STREAM_DRAW);
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(scratch_.size()) * stride,
                            scratch_.data());
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Comes after the loop, which still reads the resized flags and dirty ranges.
    list.markUploaded();
}

// `bind` selects the program and sets its uniforms once, before any mesh is drawn.
template <class Bind> void SceneBatches::drawAll(const DrawList& list, Bind&& bind) {
    bind();
    const std::vector<DrawList::Batch>& batches = list.batches();
    for (std::size_t i = 0; i < batches.size() && i < meshes_.size(); ++i) {
        const Gpu& g = meshes_[i];
        // `visible` only decides whether the batch is drawn at all; the instance count passed is
        // that of the whole batch.
        if (batches[i].visible > 0) {
            glBindVertexArray(g.vao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, GLsizei(batches[i].instances.size()));
        }
        if (g.posedCount > 0) {
            glBindVertexArray(g.posedVao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, GLsizei(g.posedCount));
        }
    }
    glBindVertexArray(0);
}

void SceneBatches::draw(const DrawList& list, const SceneLookFrame& look) {
    drawAll(list, [&] {
        glUseProgram(program_);
        look_.set(look);
    });
}

void SceneBatches::drawDepth(const DrawList& list, const Mat4& viewProjection) {
    drawAll(list, [&] {
        glUseProgram(depthProgram_);
        // GL_FALSE because the matrix is already stored column by column, as GL expects.
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &viewProjection[0][0]);
    });
}

} // namespace qt::player
