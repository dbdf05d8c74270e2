// Animation clips: keyframed local position, Euler rotation and scale of an object or one of its
// descendants, plus events that call public actions at given times. The scene-file format is
// documented with the controller in animation_controller.hpp.
#pragma once

#include "platform/math.hpp"
#include "platform/reflect_json.hpp"

#include <string>
#include <vector>

namespace qt {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEuler, LocalScale };

struct AnimationKey {
    double time = 0;
    Vec3 value{0, 0, 0};
};

struct AnimationTrack {
    std::string path;                  // as written: "" is the animated object itself
    std::vector<std::string> segments; // path split at '/'
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys; // strictly increasing times, at least one

    /// Linear between keys; the first key's value before it, the last key's value after it.
    Vec3 sample(double t) const;
    /// The transform this track drives below `root`, or nullptr when the path names nothing.
    /// Each segment picks the first child of that name (inactive children included).
    Transform* resolve(Transform& root) const;
    void apply(Transform& target, double t) const;
};

struct AnimationEvent {
    double time = 0;
    std::string action; // "Type.Action" or "Action", on the animated object
    ActionArg arg;      // monostate: none
};

struct AnimationClip {
    std::string name;
    double length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time (stable: file order at equal times)
};

/// Read one clip (the value under "clips"/NAME). Validates every key against the registry of
/// action names. Throws through `c` on a fault.
AnimationClip loadAnimationClip(const std::string& name, const Json& j, LoadContext& c);

} // namespace qt
