// Compiling and linking the player's shader programs (see gl_program.hpp).
#include "player/gl_program.hpp"

#include "player/gl.hpp"

#include "platform/math.hpp"

namespace qt::player {

namespace {

// Builds a program in two steps: each stage is compiled from three strings joined in order
// (platform header, prelude, source), then both are linked. A failure in either step puts the
// driver's log in error and returns 0, after deleting whatever was created before it.
unsigned compile(GLenum kind, const char* prelude, const char* src, const char* label,
                 std::string& error) {
    const unsigned s = glCreateShader(kind);
    const char* parts[3] = {kShaderHeader, prelude, src};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        // The label is joined without a space, so a caller's label has to end in one; an empty
        // label gives "shader: ...".
        error = std::string(label) + "shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

void useSceneLight(unsigned program) {
    glUseProgram(program);
    // Unit length matters because sceneLit uses the dot product with this vector directly as the
    // diffuse cosine.
    const Vec3 light = glm::normalize(Vec3(0.3f, -1.0f, 0.55f));
    glUniform3fv(glGetUniformLocation(program, "uLightDir"), 1, &light.x);
}

unsigned linkProgram(const char* vertex, const char* fragmentPrelude, const char* fragment,
                     const char* label, std::string& error) {
    const unsigned v = compile(GL_VERTEX_SHADER, "", vertex, label, error);
    if (!v) return 0;
    const unsigned f = compile(GL_FRAGMENT_SHADER, fragmentPrelude, fragment, label, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    const unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(label) + "program: " + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace qt::player
