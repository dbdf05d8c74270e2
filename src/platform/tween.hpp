// Tweens: sequences of timed steps that start by themselves at the next update and are dropped
// when complete.
//
// A sequence holds steps run one after another (append) or alongside the last appended step (join);
// callbacks and delays are steps too. A tween reads its start value when it starts playing and its
// end value is what it was built with; every tween lands exactly on its end value. Targets and
// callback owners are held by handle: a step whose target is gone does nothing, a callback whose
// owner is gone is dropped. Sequences made during a frame first advance in the next frame's update.
// The manager owns every sequence; callers keep no pointer past the call that built one.
#pragma once

#include "platform/math.hpp"
#include "platform/ref.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qt {

class Transform;
class MeshRenderer;
class Engine;

enum class Ease { Linear, OutBack, OutQuad };

/// Ease curve value at t in 0..1 (OutBack overshoots with 1.70158).
float evaluateEase(Ease e, float t);

/// One tween: what it animates, for how long, with which ease (default out-quad).
struct TweenSpec {
    enum class Kind { Move, RotateBy, RotateTo, LookAtY, Color, Float };
    Kind kind = Kind::Move;
    Handle target; // transform, renderer or owner (virtual float)
    float duration = 0;
    Ease ease = Ease::OutQuad;
    Vec3 vec{0, 0, 0};     // Move: end position; RotateBy: world axis; LookAtY: point to face
    float degrees = 0;     // RotateBy
    Quat quat{1, 0, 0, 0}; // RotateTo: end rotation
    Vec4 color{0, 0, 0, 0};
    float from = 0, to = 0;             // Float
    std::function<void(float)> onValue; // Float

    TweenSpec& setEase(Ease e) {
        ease = e;
        return *this;
    }
};

/// World position to `end`.
TweenSpec moveTo(Transform& t, Vec3 end, float duration);
/// Add `degrees` about the world `axis` to the rotation the transform has when the tween starts.
TweenSpec rotateBy(Transform& t, Vec3 axis, float degrees, float duration);
/// To the absolute world rotation `end`, the shortest way.
TweenSpec rotateTo(Transform& t, Quat end, float duration);
/// Turn about the vertical axis to face `point` (direction taken when the tween starts, y set to
/// 0).
TweenSpec lookAtY(Transform& t, Vec3 point, float duration);
/// The main colour of the renderer's own material to `end`.
TweenSpec colorTo(MeshRenderer& r, Vec4 end, float duration);
/// A virtual float from `from` to `to`, calling `onValue` with every value; `owner` is its target.
TweenSpec floatTo(Object& owner, float from, float to, float duration,
                  std::function<void(float)> onValue);

class TweenManager;

class Sequence {
  public:
    Sequence& append(TweenSpec spec);
    /// Run alongside the last appended step (starts when it starts).
    Sequence& join(TweenSpec spec);
    /// A callback at this point; dropped if `owner` is gone by then.
    Sequence& appendCallback(Object& owner, std::function<void()> fn);
    Sequence& appendInterval(float seconds);

    struct Step;
    struct Group;
    explicit Sequence(std::uint64_t createdFrame);
    ~Sequence();
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

  private:
    friend class TweenManager;
    Step& add(Step step, bool joined);

    // Steps are stored flat, group after group, so that advancing touches one contiguous array.
    std::vector<Step> steps_;
    std::vector<Group> groups_;
    std::uint64_t createdFrame_;
    double elapsed_ = 0;      // seconds into the current group
    std::size_t current_ = 0; // index of the group playing
    bool dead_ = false;       // finished or killed: erased once no update or kill is running
};

class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();

    /// A new, empty sequence; it starts at the first update of a later frame.
    Sequence& sequence();
    /// A one-tween sequence. Such tweens (the commonest kind: pivot turns, looks, flashes) are
    /// kept in one flat list of their own and advance after the sequences of the frame.
    void play(TweenSpec spec);

    /// Kill every sequence that animates `target`; with `complete`, jump its remaining steps to
    /// their end values (and run its remaining callbacks) first.
    void kill(const Object& target, bool complete = false);
    void complete(const Object& target) { kill(target, true); }
    bool isTweening(const Object& target) const;
    std::size_t activeCount() const;

    /// Frame step 7: advance every started sequence by `dt` (scaled seconds).
    void update(float dt, std::uint64_t frame);
    void clear();

  private:
    void advance(Sequence& s, double dt);
    void finish(Sequence& s);
    void startStep(Sequence::Step& st);
    void applyStep(Sequence::Step& st, float e);
    void landStep(Sequence::Step& st);
    void runCallback(Sequence::Step& st);
    bool targets(const Sequence& s, Handle h) const;
    void sweep();

    struct Single;

    Engine& engine_;
    std::vector<std::unique_ptr<Sequence>> sequences_;
    // One-tween plays by value, contiguous: a frame of thousands touches one array and the targets.
    // Float tweens (whose callbacks could reach back into the manager) stay sequences.
    std::vector<Single> singles_;
    int busy_ = 0; // depth of update/kill calls in progress: erasing waits until it is 0
};

} // namespace qt
