// Instanced drawing of the opaque batches: the program (the scene's lighting, with model, normal
// matrix and colour per instance) and the instance buffers.
#include "player/scene_batches.hpp"

#include "player/gl.hpp"
#include "player/gl_program.hpp"

#include <cstddef>

namespace qt::player {

namespace {

// Keeps one vertex array and one instance buffer per mesh and draws each batch of the draw list
// with a single instanced call. init comes first, then addMesh once per mesh in the draw list's
// order, since draw pairs batches and meshes by index alone. Each draw first uploads what the list
// marks as changed, then tells the list that it is done. The 29 floats are 16 for the model
// matrix, 9 for the normal matrix and 4 for the colour; padding would break the attribute offsets.
static_assert(sizeof(DrawInstance) == 29 * sizeof(float), "instances are read as packed floats");

// An attribute location holds at most four floats, so the matrices arrive as columns and are put
// together here. The locations must match those set in addMesh.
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
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vec4 w = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

// The scene's lighting (gl_program.hpp) with the colour per instance.
const char* kFragment = R"(in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(sceneLit(vColor.rgb, vNormal, vWorld), vColor.a);
}
)";

} // namespace

// Needs the GL context still current. The vertex buffers given to addMesh are not deleted here;
// they stay with the caller.
SceneBatches::~SceneBatches() {
    for (Gpu& g : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.instances);
    }
    if (program_) glDeleteProgram(program_);
}

bool SceneBatches::init(std::string& error) {
    program_ = linkProgram(kVertex, kSceneLighting, kFragment, "instanced ", error);
    if (!program_) return false;
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    camForward_ = glGetUniformLocation(program_, "uCamForward");
    camPos_ = glGetUniformLocation(program_, "uCamPos");
    perspective_ = glGetUniformLocation(program_, "uPerspective");
    useSceneLight(program_);
    glUseProgram(0);
    return true;
}

// The vertex buffer must outlive this object's draws, because the vertex array refers to it and
// copies nothing.
void SceneBatches::addMesh(unsigned vertexBuffer, int vertexCount) {
    Gpu g;
    g.count = vertexCount;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.instances);
    glBindVertexArray(g.vao);
    // Position and normal per vertex, as the renderer's mesh buffers hold them.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Each vertex is 24 bytes: the position at byte 0 and the normal at byte 12.
    const GLsizei vstride = GLsizei(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vstride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vstride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // Per instance: the model matrix's four columns, the normal matrix's three, the colour.
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    const GLsizei istride = GLsizei(sizeof(DrawInstance));
    auto instanced = [&](unsigned location, int size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offset));
        // Moves the attribute on once per instance. With the default divisor of 0 it would move on
        // with every vertex.
        glVertexAttribDivisor(location, 1);
    };
    // Column c is 16 bytes after the one before and goes to location 2 + c, so the model matrix
    // fills locations 2 to 5.
    for (unsigned c = 0; c < 4; ++c)
        instanced(2 + c, 4, offsetof(DrawInstance, model) + c * 4 * sizeof(float));
    for (unsigned c = 0; c < 3; ++c)
        instanced(6 + c, 3, offsetof(DrawInstance, normal) + c * 3 * sizeof(float));
    instanced(9, 4, offsetof(DrawInstance, color));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    meshes_.push_back(g);
}

void SceneBatches::draw(DrawList& list, const Mat4& viewProjection, Vec3 camForward, Vec3 camPos,
                        bool perspective) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(camForward_, 1, &camForward.x);
    glUniform3fv(camPos_, 1, &camPos.x);
    glUniform1i(perspective_, perspective ? 1 : 0);
    const std::vector<DrawList::Batch>& batches = list.batches();
    for (std::size_t i = 0; i < batches.size() && i < meshes_.size(); ++i) {
        const DrawList::Batch& b = batches[i];
        const Gpu& g = meshes_[i];
        const GLsizeiptr stride = GLsizeiptr(sizeof(DrawInstance));
        if (b.resized || b.dirtyEnd > b.dirtyBegin) glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        // A changed size needs new storage, so the whole batch is sent. Otherwise only the dirty
        // range goes up, its end excluded: 3 to 5 sends two instances, 232 bytes from byte 348.
        if (b.resized) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size()) * stride,
                         b.instances.data(), GL_DYNAMIC_DRAW);
        } else if (b.dirtyEnd > b.dirtyBegin) {
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(b.dirtyBegin) * stride,
                            GLsizeiptr(b.dirtyEnd - b.dirtyBegin) * stride,
                            b.instances.data() + b.dirtyBegin);
        }
        // Skipped only after the upload: the list is marked as uploaded below, so changes to a
        // batch with nothing visible would otherwise be lost.
        if (b.visible == 0) continue;
        glBindVertexArray(g.vao);
        // The visible count only decides whether to draw; the call covers every instance in the
        // batch.
        glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, GLsizei(b.instances.size()));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    list.markUploaded();
}

} // namespace qt::player
