// Shader programs of the player: compiling and linking with the platform's shader header in
// front, and the scene's lighting, which the per-mesh and the instanced programs share so that a
// block lit one way or the other comes out the same.
#pragma once

#include <string>

namespace qt::player {

// Hemispheric ambient (sky above, warm ground below) plus one directional light: the three
// visible faces of a block in an isometric view come out clearly apart. A fragment shader that
// is linked after this gets `sceneLit(color, normal, world)` and the uniforms uLightDir,
// uCamForward, uCamPos and uPerspective.
inline constexpr const char* kSceneLighting = R"(uniform vec3 uLightDir;
uniform vec3 uCamForward;
uniform vec3 uCamPos;
uniform int uPerspective;
vec3 sceneLit(vec3 color, vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    vec3 toEye = uPerspective == 1 ? normalize(uCamPos - world) : -uCamForward;
    if (dot(n, toEye) < 0.0) n = -n;
    float hemi = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(vec3(0.36, 0.33, 0.34), vec3(0.70, 0.74, 0.82), hemi);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = color * (ambient * 0.62 + diffuse * 0.58 * vec3(1.0, 0.96, 0.88));
    return min(lit, vec3(1.0));
}
)";

/// Sets the scene light's direction in `program` (linked with kSceneLighting); leaves `program`
/// in use.
void useSceneLight(unsigned program);

/// Compiles both stages (the fragment stage as `fragmentPrelude` then `fragment`) and links them.
/// Needs a current GL context. Returns 0 with `error` set ("<label>shader: …" or
/// "<label>program: …") when the driver refuses; nothing is left allocated then.
unsigned linkProgram(const char* vertex, const char* fragmentPrelude, const char* fragment,
                     const char* label, std::string& error);

} // namespace qt::player
