// The built-in meshes, made in code: cube, stair, cylinder, cone, sphere and quad, all within the
// unit cube around the origin (the quad in the x-y plane, facing -z). Flat-shaded: every triangle
// carries its face normal; a vertex of a box-made mesh also carries its box, which the shader draws
// the box's edges from.
#pragma once

#include "platform/math.hpp"

#include <string>
#include <vector>

namespace qt::player {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 boxCenter{0.0f}; // the box this face belongs to (local space)
    Vec3 boxHalf{0.0f};   // its half size; zero on round meshes, which draw no edges
};

/// Triangles (three vertices each) of the mesh `name`; an unknown name gives the cube.
std::vector<MeshVertex> buildMesh(const std::string& name);

/// The names buildMesh knows.
const std::vector<std::string>& meshNames();

} // namespace qt::player
