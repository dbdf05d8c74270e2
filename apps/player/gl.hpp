// The OpenGL entry points and shader dialect: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL2) in the browser. Shader sources are written once, without a #version
// line; kShaderHeader goes in front of each.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace qt::player {

#ifdef __EMSCRIPTEN__
// highp in fragments is required of every ES 3.0 device, so colours and the lighting maths keep
// the desktop's precision on phones that would default to mediump.
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n"
                                             "precision highp int;\n"
                                             "precision highp sampler2DShadow;\n"
                                             "precision highp sampler2D;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

} // namespace qt::player
