// What the player shows in the world in answer to a finger: the tap marker where a tap landed (a
// ring whose glow follows the marker's colour as the logic tweens it, in its "no" form when no
// way leads to the tapped block), and rings round the parts a drag turns or slides while the
// pointer is down on the level. Read from the running scene after each step; no GL here.
#pragma once

#include "platform/math.hpp"
#include "platform/ref.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace qt {
class Behaviour;
class Engine;
class GameObject;
class Transform;
} // namespace qt

namespace qt::player {

/// The objects the heroines' controllers name as their tap markers: the player draws these
/// itself, so the scene pass leaves their meshes out.
std::vector<const Transform*> tapMarkerObjects(const Engine& e);

class TouchMarks {
  public:
    struct Tap {
        Vec3 at;          // world position (the tapped block's walk point)
        float radius;     // outer radius, world units
        float glow;       // 0 (unseen) .. 1 (full white)
        bool unreachable; // the "no" form: no way leads there
    };
    struct Ring {
        Vec3 centre,
            axis; // the ring lies across `axis`: what the part turns about (zero: the view)
        float radius;
        float strength; // 0 .. 1, fading in while the pointer is held
        bool slides;    // a slider handle (drawn with a grip) rather than a turning part
    };

    /// Look at the scene after a step of `dt` seconds; `held` is the pointer held on the level
    /// (not on the UI).
    void update(Engine& e, float dt, bool held);
    const std::vector<Tap>& taps() const { return taps_; }
    const std::vector<Ring>& rings() const { return rings_; }
    /// Forget what was seen (a new scene).
    void clear();
    /// Has anything shown changed since the last update (a frame to draw)?
    bool changed() const { return changed_; }

  private:
    struct Seen {
        int plays = 0;
        float alpha = 0;
        bool unreachable = false;
    };
    // A part a drag moves, found when a press begins: what drags it, and its ring's size.
    struct Draggable {
        Ref<Behaviour> owner;
        Ref<GameObject> part;
        float radius;
        bool aboutUp, slides;
    };
    void findDraggable(Engine& e);

    std::map<Handle, Seen> seen_; // by the controller's handle
    std::vector<Draggable> draggable_;
    std::vector<Tap> taps_;
    std::vector<Ring> rings_;
    float held_ = 0; // how far the rings have faded in
    bool changed_ = false;
};

} // namespace qt::player
