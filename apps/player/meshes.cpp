// Mesh generation. The stair climbs four steps from -z (low) to +z (high); round meshes use 24
// segments, which reads as deliberate low-poly at the camera distances of a level.
#include "player/meshes.hpp"

#include "platform/render.hpp"

#include <cmath>

namespace qt::player {

namespace {

// Builds named shapes as plain triangle lists, without indices, so that neighbouring faces can
// keep separate flat normals. buildMesh picks a branch by name and appends to one vector through
// tri, on which quad and box are built. Only box fills in the box fields; the other shapes leave
// them zero. No state is kept between calls.
constexpr float kPi = 3.14159265358979f;

void tri(std::vector<MeshVertex>& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area has no direction to normalise; the upward fallback avoids dividing
    // by zero.
    n = len > 0 ? n / len : Vec3(0, 1, 0);
    m.push_back({a, n, Vec3(0.0f), Vec3(0.0f)});
    m.push_back({b, n, Vec3(0.0f), Vec3(0.0f)});
    m.push_back({c, n, Vec3(0.0f), Vec3(0.0f)});
}

// Outward normals come from the winding; the shader also faces normals to the viewer, so the
// winding only has to be consistent per face.
void quad(std::vector<MeshVertex>& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Splits along the a-c diagonal, so the corners must be given in order around the edge; both
    // halves then share one winding.
    tri(m, a, b, c);
    tri(m, a, c, d);
}

void box(std::vector<MeshVertex>& m, Vec3 lo, Vec3 hi) {
    // The vector may already hold other boxes, as it does for the stair; starting here leaves
    // their centres and sizes untouched.
    const std::size_t first = m.size();
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                       {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                       {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Each corner order makes the cross product in tri point out of the box; swapping two corners
    // would turn a normal inward.
    quad(m, p[0], p[3], p[2], p[1]); // -z
    quad(m, p[4], p[5], p[6], p[7]); // +z
    quad(m, p[0], p[4], p[7], p[3]); // -x
    quad(m, p[1], p[2], p[6], p[5]); // +x
    quad(m, p[3], p[7], p[6], p[2]); // +y
    quad(m, p[0], p[1], p[5], p[4]); // -y
    for (std::size_t i = first; i < m.size(); ++i) {
        m[i].boxCenter = (lo + hi) * 0.5f;
        m[i].boxHalf = (hi - lo) * 0.5f;
    }
}

Vec3 ring(float angle, float r, float y) {
    return Vec3(std::cos(angle) * r, y, std::sin(angle) * r);
}

} // namespace

// The list comes from the engine, not from the branches below: a name added there without a branch
// here is built as a cube.
const std::vector<std::string>& meshNames() {
    return qt::meshNames();
}

std::vector<MeshVertex> buildMesh(const std::string& name) {
    std::vector<MeshVertex> m;
    const int seg = 24;
    if (name == "stair") {
        const int steps = 4;
        for (int i = 0; i < steps; ++i) {
            const float z0 = -0.5f + float(i) / steps, z1 = -0.5f + float(i + 1) / steps;
            // Every step is a full column from the base: i = 0 spans z -0.5 to -0.25 with its top
            // at -0.25, and i = 3 spans z 0.25 to 0.5 with its top at 0.5.
            box(m, Vec3(-0.5f, -0.5f, z0), Vec3(0.5f, -0.5f + float(i + 1) / steps, z1));
        }
    } else if (name == "cylinder" || name == "cone") {
        const bool cone = name == "cone";
        const Vec3 top(0, 0.5f, 0), bottom(0, -0.5f, 0);
        for (int i = 0; i < seg; ++i) {
            const float a0 = 2 * kPi * float(i) / seg, a1 = 2 * kPi * float(i + 1) / seg;
            const Vec3 b0 = ring(a0, 0.5f, -0.5f), b1 = ring(a1, 0.5f, -0.5f);
            tri(m, bottom, b0, b1);
            if (cone) {
                tri(m, b0, top, b1);
            } else {
                const Vec3 t0 = ring(a0, 0.5f, 0.5f), t1 = ring(a1, 0.5f, 0.5f);
                quad(m, b0, t0, t1, b1);
                // Runs t1 before t0, the reverse of the bottom cap, so that this normal points up.
                tri(m, top, t1, t0);
            }
        }
    } else if (name == "sphere") {
        const int rings = 12;
        for (int r = 0; r < rings; ++r) {
            // Latitude runs from -90 to 90 degrees in 12 bands of 15 degrees.
            const float p0 = kPi * float(r) / rings - kPi / 2,
                        p1 = kPi * float(r + 1) / rings - kPi / 2;
            for (int i = 0; i < seg; ++i) {
                const float a0 = 2 * kPi * float(i) / seg, a1 = 2 * kPi * float(i + 1) / seg;
                auto at = [](float a, float p) {
                    return Vec3(std::cos(a) * std::cos(p), std::sin(p), std::sin(a) * std::cos(p)) *
                           0.5f;
                };
                const Vec3 v00 = at(a0, p0), v10 = at(a1, p0), v01 = at(a0, p1), v11 = at(a1, p1);
                // At the poles one edge of the patch shrinks to a point, so the first and last
                // bands take one triangle per segment: 24 * (2 * 12 - 2) = 528 in all.
                if (r > 0) tri(m, v00, v01, v10);
                if (r < rings - 1) tri(m, v10, v01, v11);
            }
        }
    } else if (name == "quad") {
        quad(m, Vec3(-0.5f, -0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(0.5f, 0.5f, 0),
             Vec3(0.5f, -0.5f, 0));
    } else {
        box(m, Vec3(-0.5f), Vec3(0.5f));
    }
    return m;
}

} // namespace qt::player
