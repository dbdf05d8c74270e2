// Editor-only debug drawing: primitives recorded per frame while the overlay is on.
#pragma once

#include "platform/math.hpp"

#include <vector>

namespace qt {

class DebugDraw {
  public:
    struct Shape {
        enum class Kind { Sphere, Line, Ray } kind;
        Vec3 a, b; // sphere: centre, (radius, 0, 0); line: ends; ray: origin, direction × length
        Color color;
    };
    bool enabled = false;
    void sphere(Vec3 c, float r, Color col) { add({Shape::Kind::Sphere, c, Vec3(r, 0, 0), col}); }
    void line(Vec3 a, Vec3 b, Color col) { add({Shape::Kind::Line, a, b, col}); }
    void ray(Vec3 o, Vec3 d, Color col) { add({Shape::Kind::Ray, o, d, col}); }
    const std::vector<Shape>& shapes() const { return shapes_; }
    void clear() { shapes_.clear(); }

  private:
    void add(Shape s) {
        if (enabled) shapes_.push_back(s);
    }
    std::vector<Shape> shapes_;
};

} // namespace qt
