// The content animation state machine: loading, transitions, events, poses.
#include "platform/animation_controller.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt {

namespace {

// Float steps summed in double land a hair off the keyed times (0.1 s is 6 frames of 1/60 only
// within rounding); this much slack keeps "at 1.5 s" meaning the frame that reaches 1.5 s.
constexpr double kTimeSlack = 1e-6;

// Refuses empty text because an empty trigger, bool or float name is how a loaded transition says
// that it lacks that condition. Precondition: `key` is present in `j`.
std::string loadName(const Json& j, const char* key, LoadContext& c) {
    PathStep s(c, key);
    std::string v;
    FieldCodec<std::string>::load(v, j[key], c);
    if (v.empty()) c.fail("a non-empty name", j[key]);
    return v;
}

AnimationTransition loadTransition(const Json& j, const AnimationGraph& g, LoadContext& c) {
    if (!j.is_object()) c.fail("a transition {\"from\", \"to\", condition...}", j);
    rejectUnknownKeys(
        j, c, {"from", "to", "trigger", "bool", "equals", "float", "greater", "less", "exitTime"},
        "a transition");
    AnimationTransition t;
    auto stateIndex = [&](const char* key) {
        if (!j.contains(key)) c.failMessage(std::string("a transition needs \"") + key + "\"");
        const std::string n = loadName(j, key, c);
        // "*" becomes -1, which holds() reads as any state. It is accepted for "from" only; as
        // "to" it is looked up like a name and fails, since no state may be called "*".
        if (n == "*" && std::string_view(key) == "from") return -1;
        const int i = g.findState(n);
        if (i < 0) {
            // The step that loadName opened has ended by now, so the key is named again for this
            // message.
            PathStep s(c, key);
            c.failMessage("no state named \"" + n + "\"");
        }
        return i;
    };
    t.from = stateIndex("from");
    t.to = stateIndex("to");
    // Records whether any condition was given. A transition without one is refused at the end,
    // since holds() would let it through as soon as its source state matched.
    bool any = false;
    if (j.contains("trigger")) t.trigger = loadName(j, "trigger", c), any = true;
    if (j.contains("bool")) {
        t.boolName = loadName(j, "bool", c), any = true;
        if (j.contains("equals")) {
            PathStep s(c, "equals");
            FieldCodec<bool>::load(t.boolEquals, j["equals"], c);
        }
    } else if (j.contains("equals")) {
        c.failMessage("\"equals\" belongs to a \"bool\" condition");
    }
    if (j.contains("float")) {
        t.floatName = loadName(j, "float", c), any = true;
        // Both bounds may be given and must then both hold. The comparisons are strict: greater 1
        // with less 3 passes 2, but neither 1 nor 3.
        for (const char* k : {"greater", "less"}) {
            if (!j.contains(k)) continue;
            PathStep s(c, k);
            float x = 0;
            FieldCodec<float>::load(x, j[k], c);
            (std::string_view(k) == "greater" ? t.greater : t.less) = x;
        }
        if (!t.greater && !t.less)
            c.failMessage("a \"float\" condition needs \"greater\" or \"less\"");
    } else if (j.contains("greater") || j.contains("less")) {
        c.failMessage("\"greater\" and \"less\" belong to a \"float\" condition");
    }
    if (j.contains("exitTime")) {
        PathStep s(c, "exitTime");
        const Json& e = j["exitTime"];
        // true waits for the length of the state's clip; a number counts seconds of state time,
        // which runs at the state's speed. false is accepted but does not count as a condition.
        if (e.is_boolean()) {
            t.exitAtClipEnd = e.get<bool>();
            any = any || t.exitAtClipEnd;
        } else {
            float x = 0;
            if (!e.is_number()) c.fail("true or a number of seconds", e);
            FieldCodec<float>::load(x, e, c);
            if (x < 0) c.fail("true or a number of seconds (0 or more)", e);
            t.exitAfter = x;
            any = true;
        }
    }
    if (!any)
        c.failMessage("a transition needs a condition (\"trigger\", \"bool\", \"float\" or "
                      "\"exitTime\")");
    return t;
}

} // namespace

int AnimationGraph::findState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// The sections are read in the order they depend on each other, whatever their order in the JSON:
// the initial state and the transitions look up names in the finished state list. The result is
// const, so several controllers can share one graph.
std::shared_ptr<const AnimationGraph> loadAnimationGraph(const Json& j, LoadContext& c) {
    if (!j.is_object())
        c.fail("a controller {\"initial\", \"states\", \"transitions\", \"clips\"}", j);
    rejectUnknownKeys(j, c, {"initial", "states", "transitions", "clips"}, "a controller");
    auto g = std::make_shared<AnimationGraph>();
    // Clips first: states name them.
    if (j.contains("clips")) {
        PathStep s(c, "clips");
        const Json& clips = j["clips"];
        if (!clips.is_object()) c.fail("clips by name {\"name\": {...}}", clips);
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            PathStep k(c, it.key());
            g->clips.push_back(loadAnimationClip(it.key(), it.value(), c));
        }
    }
    {
        PathStep s(c, "states");
        if (!j.contains("states")) c.failMessage("a controller needs \"states\"");
        const Json& states = j["states"];
        if (!states.is_object() || states.empty())
            c.fail("states by name {\"Idle\": {\"clip\": \"idle\"}}", states);
        for (auto it = states.begin(); it != states.end(); ++it) {
            PathStep k(c, it.key());
            if (it.key().empty() || it.key() == "*") c.failMessage("a state needs a proper name");
            const Json& st = it.value();
            if (!st.is_object()) c.fail("a state {\"clip\", \"speed\"}", st);
            rejectUnknownKeys(st, c, {"clip", "speed"}, "a state");
            AnimationState out;
            out.name = it.key();
            // A state may have no clip, or null for one. It then fires no events, writes no pose
            // and counts as having length 0 for an exit at the clip's end.
            if (st.contains("clip") && !st["clip"].is_null()) {
                const std::string clip = loadName(st, "clip", c);
                for (std::size_t i = 0; i < g->clips.size(); ++i)
                    if (g->clips[i].name == clip) out.clip = int(i);
                if (out.clip < 0) {
                    PathStep p(c, "clip");
                    c.failMessage("no clip named \"" + clip + "\" in the controller's clips");
                }
            }
            if (st.contains("speed")) {
                PathStep p(c, "speed");
                float sp = 1;
                FieldCodec<float>::load(sp, st["speed"], c);
                // A speed of 0 keeps the state at time 0. A negative one is refused because the
                // event window in fireEvents only moves forward.
                if (sp < 0) c.fail("a speed of 0 or more", st["speed"]);
                out.speed = sp;
            }
            g->states.push_back(std::move(out));
        }
    }
    if (j.contains("initial")) {
        const std::string n = loadName(j, "initial", c);
        g->initial = g->findState(n);
        if (g->initial < 0) {
            PathStep s(c, "initial");
            c.failMessage("no state named \"" + n + "\"");
        }
    }
    if (j.contains("transitions")) {
        PathStep s(c, "transitions");
        const Json& ts = j["transitions"];
        if (!ts.is_array()) c.fail("a list of transitions", ts);
        for (std::size_t i = 0; i < ts.size(); ++i) {
            PathStep k(c, std::to_string(i));
            g->transitions.push_back(loadTransition(ts[i], *g, c));
        }
    }
    return g;
}

namespace {
using ControllerPtr = std::shared_ptr<AnimationController>;

// null clears the field. Otherwise `v` is replaced only once the whole graph has loaded, so a load
// that throws leaves the old controller in place.
void loadController(ControllerPtr& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    v = std::make_shared<StateMachineController>(loadAnimationGraph(j, c));
}

// Writes the summary from describe(), which lists states and clips by name only, so the output
// cannot be loaded back as a controller. An empty pointer or another kind of controller gives
// null.
Json dumpController(const ControllerPtr& v) {
    const auto* machine = dynamic_cast<const StateMachineController*>(v.get());
    return machine ? machine->describe() : Json(nullptr);
}
} // namespace

const ValueKind& KindOf<ControllerPtr>::kind() {
    static const ValueKind k =
        customKind<ControllerPtr, loadController, dumpController>("animation controller");
    return k;
}

// ---- Running ------------------------------------------------------------------------------------

std::unique_ptr<AnimationController> StateMachineController::clone() const {
    // The copy shares the graph but not the progress: it has entered no state yet and runs on its
    // own.
    return std::make_unique<StateMachineController>(graph_);
}

std::string StateMachineController::stateName() const {
    return graph_->states[std::size_t(started_ ? state_ : graph_->initial)].name;
}

Json StateMachineController::describe() const {
    Json j = Json::object();
    j["state"] = stateName();
    Json states = Json::array();
    for (const auto& s : graph_->states) states.push_back(s.name);
    j["states"] = states;
    Json clips = Json::array();
    for (const auto& c : graph_->clips) clips.push_back(c.name);
    j["clips"] = clips;
    return j;
}

// Resets all progress within a state. firedUpTo_ becomes -1 so that an event at time 0 still lies
// after it and fires. epoch_ grows even when the same state is entered again, which is how
// fireEvents notices a restart.
void StateMachineController::enter(int state) {
    started_ = true;
    state_ = state;
    time_ = 0;
    firedUpTo_ = -1;
    poseDone_ = false;
    ++epoch_;
}

bool StateMachineController::play(Animator& a, const std::string& state) {
    const int i = graph_->findState(state);
    if (i < 0) return false;
    enter(i);
    // Entered outside the animation step (a button, a scheduled call): this frame's update must
    // not advance it past 0. From an event inside the step, the next frame advances as usual.
    holdTime_ = !inUpdate_;
    // Events at time 0 and the first pose come at once instead of waiting for the next update.
    // When one of those events enters another state, that nested entry has seen to its own pose,
    // and writing one here would repeat it.
    if (fireEvents(a)) writePose(a);
    return true;
}

bool StateMachineController::holds(const AnimationTransition& t, const Animator& a) const {
    // A transition from any state is skipped while its target is already the current state, so it
    // does not restart it each frame. One that names its source may lead back to that same state.
    if (t.from >= 0 ? t.from != state_ : t.to == state_) return false;
    // The trigger is only looked at here. update() consumes it once all conditions hold, so a
    // transition that fails on another condition does not use it up.
    if (!t.trigger.empty() && !a.triggerPending(t.trigger)) return false;
    if (!t.boolName.empty() && a.getBool(t.boolName) != t.boolEquals) return false;
    if (!t.floatName.empty()) {
        const float f = a.getFloat(t.floatName);
        if (t.greater && !(f > *t.greater)) return false;
        if (t.less && !(f < *t.less)) return false;
    }
    if (t.exitAtClipEnd) {
        const AnimationState& s = graph_->states[std::size_t(state_)];
        const double len = s.clip >= 0 ? graph_->clips[std::size_t(s.clip)].length : 0.0;
        // time_ is not wrapped for a looping clip, so this passes from the end of the first pass
        // onwards.
        if (time_ + kTimeSlack < len) return false;
    }
    if (t.exitAfter && time_ + kTimeSlack < *t.exitAfter) return false;
    return true;
}

// Fires the events due after the previous call's end point, up to and including time_ plus the
// slack. Returns false when one of them entered a state, and the caller must then leave events and
// pose of the old state alone.
bool StateMachineController::fireEvents(Animator& a) {
    const AnimationState& s = graph_->states[std::size_t(state_)];
    if (s.clip < 0) return true;
    const AnimationClip& clip = graph_->clips[std::size_t(s.clip)];
    const double from = firedUpTo_, to = time_ + kTimeSlack;
    // Stored before any event runs: an event may enter a state and so reset this field, and a
    // later write would overwrite the new state's value.
    firedUpTo_ = to;
    if (clip.events.empty()) return true;
    const std::uint64_t epoch = epoch_;
    // Each pass of a looping clip fires its events again; a one-shot clip has a single pass.
    const double len = clip.length;
    long long firstPass = 0, lastPass = 0;
    if (clip.loop) {
        // With length 2, from 1.5 and to 4.1, passes 0 to 2 are tried; an event at 0.5 is due at
        // 0.5, 2.5 and 4.5, and only 2.5 falls in the window. Just after entry from is -1, whose
        // floor is negative, so max raises it to pass 0.
        firstPass = std::max<long long>(0, (long long)std::floor(from / len));
        lastPass = (long long)std::floor(to / len);
    }
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : clip.events) {
            const double at = e.time + double(pass) * len;
            if (at <= from || at > to) continue;
            GameObject& o = a.gameObject();
            auto [comp, act] = findAction(o, e.action);
            // A missing component costs this event a log line; the later events still fire.
            if (!comp) {
                a.engine().log().write("animation event " + e.action + ": " + o.name +
                                       " has no component with that action");
                continue;
            }
            a.engine().invokeAction(*comp, *act, e.arg);
            // An event may jump to another state (Animator.Play): the rest belongs to the old one.
            if (epoch_ != epoch) return false;
        }
    }
    return true;
}

void StateMachineController::writePose(Animator& a) {
    const AnimationState& s = graph_->states[std::size_t(state_)];
    // Once a one-shot clip has written its last keys it writes nothing more, so other code can
    // move those objects while the state lasts. Entering a state clears the flag.
    if (s.clip < 0 || poseDone_) return;
    const AnimationClip& clip = graph_->clips[std::size_t(s.clip)];
    double t;
    if (clip.loop) {
        // time_ keeps growing over the passes, so the remainder is the place within the current
        // one: 5 s into a 2 s clip samples at 1 s.
        t = std::fmod(time_, clip.length);
    } else {
        t = std::min(time_, clip.length);
        // Within the slack of the end, t is put on the length itself, so that a last key there
        // gives its own value. A clip of length 0 is finished by its first pose.
        if (time_ + kTimeSlack >= clip.length) {
            t = clip.length;
            poseDone_ = true;
        }
    }
    Transform& root = a.transform();
    for (const AnimationTrack& track : clip.tracks) {
        Transform* target = track.resolve(root);
        if (!target) {
            // Reported once per track and controller: a missing child is a content fault, and
            // naming it every frame would bury the rest of the log.
            if (reportedPaths_.insert(clip.name + "/" + track.path).second)
                a.engine().log().write("animation clip " + clip.name + ": " + a.gameObject().name +
                                       " has no descendant \"" + track.path + "\"");
            continue;
        }
        track.apply(*target, t);
    }
}

void StateMachineController::update(Animator& a, float dt) {
    if (graph_->states.empty()) return;
    // Clears inUpdate_ on every way out, including an exception from an action. If it stayed set,
    // a later play() from outside would pass for one made by an event and would not hold its time
    // at 0.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inUpdate_};
    inUpdate_ = true;
    // The first update enters the initial state and ignores dt, so events and keys at 0 get their
    // frame. Later updates scale the step: 0.1 s at speed 2 adds 0.2.
    if (!started_) {
        enter(graph_->initial);
    } else if (!holdTime_) {
        time_ += double(dt) * graph_->states[std::size_t(state_)].speed;
    }
    // A hold set by play() lasts for one update.
    holdTime_ = false;
    if (!fireEvents(a)) return; // an event entered a state and posed it
    // The pose at the time reached, even when a transition leaves the state now: a clip that ends
    // this frame lands on its last keys.
    writePose(a);
    // List order is priority: the first transition that holds is taken and the rest wait for the
    // next update. A chain from A over B to C therefore needs at least two updates.
    for (const AnimationTransition& t : graph_->transitions) {
        if (!holds(t, a)) continue;
        // Consumed before the new state's events run, so that a trigger set again by one of them
        // is not used up by this transition.
        if (!t.trigger.empty()) a.consumeTrigger(t.trigger);
        enter(t.to);
        // The new state fires its events at time 0 and poses in this same frame, on top of the
        // pose the old state has just written.
        if (fireEvents(a)) writePose(a);
        return;
    }
}

} // namespace qt
