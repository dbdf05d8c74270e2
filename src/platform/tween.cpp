// Tweens: building sequences, advancing them frame by frame, kill and complete by target.
//
// A sequence is a flat list of steps cut into groups: a group is one appended step plus the steps
// joined to it, and lasts as long as its longest member. Time left over when a group ends flows
// into the next one within the same update, so a sequence lasts exactly the sum of its groups.
// Callbacks may build, kill or complete sequences (their own included) while an update runs, so
// sequences are only marked dead there and erased once no update or kill is in progress.
#include "platform/tween.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace qt {

namespace {

enum class StepKind { Move, RotateBy, RotateTo, LookAtY, Color, Float, Callback, Interval };

StepKind stepKind(TweenSpec::Kind k) {
    switch (k) {
    case TweenSpec::Kind::Move:
        return StepKind::Move;
    case TweenSpec::Kind::RotateBy:
        return StepKind::RotateBy;
    case TweenSpec::Kind::RotateTo:
        return StepKind::RotateTo;
    case TweenSpec::Kind::LookAtY:
        return StepKind::LookAtY;
    case TweenSpec::Kind::Color:
        return StepKind::Color;
    case TweenSpec::Kind::Float:
        return StepKind::Float;
    }
    return StepKind::Interval;
}

// Negative and NaN durations would stall or reverse a sequence; they mean "at once".
float sanitizeDuration(float d) {
    return d > 0 ? d : 0.0f;
}

// Shortest-way slerp that keeps working past t = 1, so that an overshooting ease overshoots the
// rotation too. Computed in double: the ends are near-unit floats and the small-angle branch
// would otherwise lose the last bits of a quarter turn.
Quat slerpShortest(Quat a, Quat b, float t) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double dot = ax * bx + ay * by + az * bz + aw * bw;
    if (dot < 0) {
        bx = -bx, by = -by, bz = -bz, bw = -bw;
        dot = -dot;
    }
    double wa, wb;
    if (dot > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(dot, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    double x = wa * ax + wb * bx, y = wa * ay + wb * by, z = wa * az + wb * bz,
           w = wa * aw + wb * bw;
    const double len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len > 0) x /= len, y /= len, z /= len, w /= len;
    return Quat(float(w), float(x), float(y), float(z));
}

Transform* asTransform(Handle h) {
    return static_cast<Transform*>(handles::resolve(h));
}

} // namespace

// ---- Steps and groups
// ----------------------------------------------------------------------------

struct Sequence::Step {
    StepKind kind = StepKind::Interval;
    Ease ease = Ease::OutQuad;
    bool started = false;  // start value read (callback: run or dropped)
    bool finished = false; // landed on its end value; writes nothing more
    bool noTurn = false;   // LookAtY whose direction was zero when it started
    Handle target;
    float duration = 0;
    Vec3 from3{0, 0, 0}, to3{0, 0, 0}; // Move: positions; RotateBy: axis in to3; LookAtY: point
    Quat fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
    Vec4 from4{0, 0, 0, 0}, to4{0, 0, 0, 0};
    float degrees = 0, from = 0, to = 0;
    std::function<void(float)> onValue;
    std::function<void()> callback;
};

struct Sequence::Group {
    std::size_t first = 0, count = 0; // range in steps_
    float duration = 0;
};

Sequence::Sequence(std::uint64_t createdFrame) : createdFrame_(createdFrame) {}
Sequence::~Sequence() = default;

Sequence::Step& Sequence::add(Step step, bool joined) {
    if (!joined || groups_.empty()) groups_.push_back(Group{steps_.size(), 0, 0});
    Group& g = groups_.back();
    g.duration = std::max(g.duration, step.duration);
    ++g.count;
    steps_.push_back(std::move(step));
    return steps_.back();
}

static Sequence::Step stepFrom(TweenSpec&& spec) {
    Sequence::Step s;
    s.kind = stepKind(spec.kind);
    s.ease = spec.ease;
    s.target = spec.target;
    s.duration = sanitizeDuration(spec.duration);
    switch (s.kind) {
    case StepKind::Move:
    case StepKind::LookAtY:
    case StepKind::RotateBy:
        s.to3 = spec.vec;
        break;
    case StepKind::RotateTo:
        s.toQ = spec.quat;
        break;
    case StepKind::Color:
        s.to4 = spec.color;
        break;
    case StepKind::Float:
        break;
    case StepKind::Callback:
    case StepKind::Interval:
        break;
    }
    s.degrees = spec.degrees;
    s.from = spec.from;
    s.to = spec.to;
    s.onValue = std::move(spec.onValue);
    return s;
}

Sequence& Sequence::append(TweenSpec spec) {
    add(stepFrom(std::move(spec)), false);
    return *this;
}

Sequence& Sequence::join(TweenSpec spec) {
    add(stepFrom(std::move(spec)), true);
    return *this;
}

Sequence& Sequence::appendCallback(Object& owner, std::function<void()> fn) {
    Step s;
    s.kind = StepKind::Callback;
    s.target = owner.handle();
    s.callback = std::move(fn);
    add(std::move(s), false);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    Step s;
    s.kind = StepKind::Interval;
    s.duration = sanitizeDuration(seconds);
    add(std::move(s), false);
    return *this;
}

// ---- Builders
// ------------------------------------------------------------------------------------

float evaluateEase(Ease e, float t) {
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutQuad: {
        const float u = 1.0f - t;
        return 1.0f - u * u;
    }
    }
    return t;
}

TweenSpec moveTo(Transform& t, Vec3 end, float duration) {
    TweenSpec s;
    s.kind = TweenSpec::Kind::Move;
    s.target = t.handle();
    s.vec = end;
    s.duration = duration;
    return s;
}

TweenSpec rotateBy(Transform& t, Vec3 axis, float degrees, float duration) {
    TweenSpec s;
    s.kind = TweenSpec::Kind::RotateBy;
    s.target = t.handle();
    s.vec = axis;
    s.degrees = degrees;
    s.duration = duration;
    return s;
}

TweenSpec rotateTo(Transform& t, Quat end, float duration) {
    TweenSpec s;
    s.kind = TweenSpec::Kind::RotateTo;
    s.target = t.handle();
    s.quat = end;
    s.duration = duration;
    return s;
}

TweenSpec lookAtY(Transform& t, Vec3 point, float duration) {
    TweenSpec s;
    s.kind = TweenSpec::Kind::LookAtY;
    s.target = t.handle();
    s.vec = point;
    s.duration = duration;
    return s;
}

TweenSpec colorTo(MeshRenderer& r, Vec4 end, float duration) {
    TweenSpec s;
    s.kind = TweenSpec::Kind::Color;
    s.target = r.handle();
    s.color = end;
    s.duration = duration;
    return s;
}

TweenSpec floatTo(Object& owner, float from, float to, float duration,
                  std::function<void(float)> onValue) {
    TweenSpec s;
    s.kind = TweenSpec::Kind::Float;
    s.target = owner.handle();
    s.from = from;
    s.to = to;
    s.duration = duration;
    s.onValue = std::move(onValue);
    return s;
}

// ---- Manager
// -------------------------------------------------------------------------------------

// The fields every update reads come first, next to the head of the step, so that a running
// tween touches one stretch of its record and not two.
struct TweenManager::Single {
    std::uint64_t createdFrame = 0;
    double elapsed = 0;
    bool dead = false;
    Sequence::Step step;
};

TweenManager::TweenManager(Engine& engine) : engine_(engine) {}
TweenManager::~TweenManager() = default;

void TweenManager::play(TweenSpec spec) {
    if (spec.kind == TweenSpec::Kind::Float) {
        sequence().append(std::move(spec));
        return;
    }
    const std::int64_t frame = engine_.time().frame;
    singles_.push_back(
        Single{std::uint64_t(frame > 0 ? frame : 0), 0, false, stepFrom(std::move(spec))});
}

Sequence& TweenManager::sequence() {
    const std::int64_t frame = engine_.time().frame;
    sequences_.push_back(std::make_unique<Sequence>(std::uint64_t(frame > 0 ? frame : 0)));
    return *sequences_.back();
}

void TweenManager::runCallback(Sequence::Step& st) {
    Object* owner = handles::resolve(st.target);
    if (!owner || !st.callback) return; // the owner is gone: the callback is dropped
    // Moved out first: the callback may kill this very sequence, which must not destroy the
    // function object while it runs.
    std::function<void()> fn = std::move(st.callback);
    st.callback = nullptr;
    if (auto* c = dynamic_cast<Component*>(owner)) {
        engine_.dispatch(*c, "tween callback", fn);
        return;
    }
    try {
        fn();
    } catch (const std::exception& e) {
        std::string line = "content error: scene \"" + engine_.activeSceneName() + "\"";
        if (auto* o = dynamic_cast<GameObject*>(owner)) line += ", object \"" + o->name + "\"";
        line += ", tween callback: ";
        line += e.what();
        engine_.log().write(std::move(line));
    }
}

void TweenManager::startStep(Sequence::Step& st) {
    st.started = true;
    switch (st.kind) {
    case StepKind::Move:
        if (Transform* t = asTransform(st.target)) st.from3 = t->position();
        break;
    case StepKind::RotateBy:
        if (Transform* t = asTransform(st.target)) {
            st.fromQ = t->rotation();
            // Composed in double and landed on exact quarter-turn components: a float product
            // here drifts, and a chain of key turns would read back 89.999985 instead of 90.
            st.toQ = composeExact(angleAxis(st.degrees, st.to3), st.fromQ);
        }
        break;
    case StepKind::RotateTo:
        if (Transform* t = asTransform(st.target)) st.fromQ = t->rotation();
        break;
    case StepKind::LookAtY:
        if (Transform* t = asTransform(st.target)) {
            st.fromQ = t->rotation();
            Vec3 dir = st.to3 - t->position();
            dir.y = 0;
            st.noTurn = dir.x == 0.0f && dir.z == 0.0f;
            if (!st.noTurn) st.toQ = lookRotation(dir, Vec3(0, 1, 0));
        }
        break;
    case StepKind::Color:
        if (auto* r = static_cast<MeshRenderer*>(handles::resolve(st.target)))
            st.from4 = r->material.color;
        break;
    case StepKind::Callback:
        st.finished = true; // before running: the callback may complete its own sequence
        runCallback(st);
        break;
    case StepKind::Float:
    case StepKind::Interval:
        break;
    }
}

void TweenManager::applyStep(Sequence::Step& st, float e) {
    switch (st.kind) {
    case StepKind::Move:
        if (Transform* t = asTransform(st.target))
            t->setPosition(st.from3 + (st.to3 - st.from3) * e);
        break;
    case StepKind::RotateBy:
        if (Transform* t = asTransform(st.target))
            t->setRotation(angleAxis(st.degrees * e, st.to3) * st.fromQ);
        break;
    case StepKind::LookAtY:
        if (st.noTurn) break;
        [[fallthrough]];
    case StepKind::RotateTo:
        if (Transform* t = asTransform(st.target))
            t->setRotation(slerpShortest(st.fromQ, st.toQ, e));
        break;
    case StepKind::Color:
        if (auto* r = static_cast<MeshRenderer*>(handles::resolve(st.target))) {
            r->material.color = st.from4 + (st.to4 - st.from4) * e;
            r->markDrawChanged();
        }
        break;
    case StepKind::Float:
        if (handles::resolve(st.target) && st.onValue) st.onValue(st.from + (st.to - st.from) * e);
        break;
    case StepKind::Callback:
    case StepKind::Interval:
        break;
    }
}

void TweenManager::landStep(Sequence::Step& st) {
    if (st.finished) return;
    if (!st.started) startStep(st);
    if (st.finished) return; // a callback: startStep ran it
    st.finished = true;
    switch (st.kind) {
    case StepKind::Move:
        if (Transform* t = asTransform(st.target)) t->setPosition(st.to3);
        break;
    case StepKind::LookAtY:
        if (st.noTurn) break;
        [[fallthrough]];
    case StepKind::RotateBy:
    case StepKind::RotateTo:
        if (Transform* t = asTransform(st.target)) t->setRotation(st.toQ);
        break;
    case StepKind::Color:
        if (auto* r = static_cast<MeshRenderer*>(handles::resolve(st.target))) {
            r->material.color = st.to4;
            r->markDrawChanged();
        }
        break;
    case StepKind::Float:
        if (handles::resolve(st.target) && st.onValue) st.onValue(st.to);
        break;
    case StepKind::Callback:
    case StepKind::Interval:
        break;
    }
}

void TweenManager::advance(Sequence& s, double dt) {
    double t = s.elapsed_ + dt;
    while (s.current_ < s.groups_.size()) {
        const Sequence::Group g = s.groups_[s.current_];
        // Start every member before any of them is applied, so that joined tweens read their
        // start values at the same instant.
        for (std::size_t i = g.first; i < g.first + g.count; ++i) {
            Sequence::Step& st = s.steps_[i];
            if (!st.started) startStep(st);
            if (s.dead_) return; // a callback killed or completed this sequence
        }
        const bool groupDone = t >= double(g.duration);
        for (std::size_t i = g.first; i < g.first + g.count; ++i) {
            Sequence::Step& st = s.steps_[i];
            if (st.finished) continue;
            if (groupDone || t >= double(st.duration)) {
                landStep(st);
            } else {
                applyStep(st, evaluateEase(st.ease, float(t / double(st.duration))));
            }
            if (s.dead_) return; // a float callback killed it
        }
        if (!groupDone) {
            s.elapsed_ = t;
            return;
        }
        t -= double(g.duration);
        ++s.current_;
    }
    s.elapsed_ = 0;
    s.dead_ = true;
}

void TweenManager::finish(Sequence& s) {
    // Marked dead first, so that a kill from one of the callbacks run below does not complete it
    // a second time.
    s.dead_ = true;
    for (; s.current_ < s.groups_.size(); ++s.current_) {
        const Sequence::Group g = s.groups_[s.current_];
        for (std::size_t i = g.first; i < g.first + g.count; ++i) landStep(s.steps_[i]);
    }
}

bool TweenManager::targets(const Sequence& s, Handle h) const {
    for (const Sequence::Step& st : s.steps_)
        if (st.target == h) return true;
    return false;
}

void TweenManager::sweep() {
    if (busy_ > 0) return;
    std::erase_if(sequences_, [](const std::unique_ptr<Sequence>& s) { return s->dead_; });
    std::erase_if(singles_, [](const Single& s) { return s.dead; });
}

void TweenManager::update(float dt, std::uint64_t frame) {
    const double step = dt > 0 ? double(dt) : 0.0; // NaN and negative frames do not advance
    ++busy_;
    // Sequences made by callbacks during this loop sit past `count` and wait for a later frame.
    const std::size_t count = sequences_.size();
    // Each sequence and its steps are separate blocks on the heap: ask for them a few sequences
    // ahead (the sequence further ahead, so that its step list is known by the time it is asked
    // for), which hides most of the memory latency of thousands of tweens a frame.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) __builtin_prefetch(sequences_[i + 2 * kAhead].get());
        if (i + kAhead < count) {
            const Sequence& next = *sequences_[i + kAhead];
            if (!next.steps_.empty()) __builtin_prefetch(next.steps_.data());
        }
        Sequence& s = *sequences_[i];
        if (s.dead_ || s.createdFrame_ >= frame) continue;
        advance(s, step);
    }
    // Nothing below calls back into the manager (no callbacks, no float tweens), so the list stays
    // where it is while it is walked.
    for (Single& s : singles_) {
        if (s.dead || s.createdFrame >= frame) continue;
        Sequence::Step& st = s.step;
        const double t = s.elapsed + step;
        if (!st.started) startStep(st);
        if (t >= double(st.duration)) {
            landStep(st);
            s.dead = true;
        } else {
            const float e = evaluateEase(st.ease, float(t / double(st.duration)));
            // Moves are nearly every single tween: written here, without the step switch.
            if (st.kind == StepKind::Move) {
                if (Transform* tr = asTransform(st.target))
                    tr->setPosition(st.from3 + (st.to3 - st.from3) * e);
            } else {
                applyStep(st, e);
            }
            s.elapsed = t;
        }
    }
    --busy_;
    sweep();
}

void TweenManager::kill(const Object& target, bool complete) {
    const Handle h = target.handle();
    ++busy_;
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Sequence& s = *sequences_[i];
        if (s.dead_ || !targets(s, h)) continue;
        if (complete) {
            finish(s);
        } else {
            s.dead_ = true;
        }
    }
    for (Single& s : singles_) {
        if (s.dead || !(s.step.target == h)) continue;
        s.dead = true;
        if (complete) landStep(s.step);
    }
    --busy_;
    sweep();
}

bool TweenManager::isTweening(const Object& target) const {
    const Handle h = target.handle();
    for (const auto& s : sequences_)
        if (!s->dead_ && targets(*s, h)) return true;
    for (const Single& s : singles_)
        if (!s.dead && s.step.target == h) return true;
    return false;
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    for (const auto& s : sequences_)
        if (!s->dead_) ++n;
    for (const Single& s : singles_)
        if (!s.dead) ++n;
    return n;
}

void TweenManager::clear() {
    if (busy_ > 0) {
        for (auto& s : sequences_) s->dead_ = true;
        for (auto& s : singles_) s.dead = true;
        return;
    }
    sequences_.clear();
    singles_.clear();
}

} // namespace qt
