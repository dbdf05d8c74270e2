// Two small tests that many trigger behaviours share, written once.
#pragma once

#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/transform.hpp"

#include <string_view>

namespace qt {

/// The tag test: the object that owns `other` (that object itself, not a parent) has exactly `tag`
/// (case-sensitive).
inline bool hasTag(const Collider& other, std::string_view tag) {
    return other.gameObject().tag == tag;
}

/// The marker proximity test: 0 < distance between the world positions ≤ `distNum`. Markers at the
/// same place count as apart. Empty references are a content error (the caller dereferences).
inline bool markersNear(const Transform& p1, const Transform& p2, float distNum) {
    const float d = glm::distance(p1.position(), p2.position());
    return d > 0.0f && d <= distNum;
}

} // namespace qt
