// Camera: orthographic or perspective, looking along its own +z; screen pixels have their origin at
// the bottom left. screenPointToRay and worldToScreenPoint are exact inverses on the camera plane.
#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/reflect_decl.hpp"

namespace qt {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera final : public Component {
    QT_COMPONENT(Camera)
    bool orthographic = true;
    float size = 5;         // half height in world units (orthographic)
    float fieldOfView = 60; // vertical, degrees (perspective)
    float nearClip = 0.3f;
    float farClip = 1000;

    /// Ray from the camera through screen pixel `p` (screen of `screenSize` pixels).
    Ray screenPointToRay(Vec2 p, Vec2 screenSize) const;
    /// World point to (x, y) pixels and z = depth along the camera's forward axis.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;

    static void reflect(TypeBuilder<Camera>& t);
};

} // namespace qt
