// Animation clips: loading with the scene loader's path-aware errors, sampling, applying.
#include "platform/animation_clip.hpp"

#include "platform/game_object.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt {

namespace {

// Turns the JSON of a clip into checked tracks and events, then samples the tracks and writes them
// to transforms at run time. loadAnimationClip drives loadTrack and loadEvent, which rely on the
// context's fail calls throwing, so a clip that is returned has at least one key per track, in
// rising time, and its events in time order. sample depends on that and does not check again. Each
// PathStep adds the JSON key being read to the position an error reports, until its block ends.
double loadTime(const Json& j, LoadContext& c) {
    float t = 0;
    FieldCodec<float>::load(t, j, c);
    if (t < 0) c.fail("a time in seconds (0 or more)", j);
    return t;
}

AnimatedProperty loadProperty(const Json& j, LoadContext& c) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "localPosition") return AnimatedProperty::LocalPosition;
        if (s == "localEuler") return AnimatedProperty::LocalEuler;
        if (s == "localScale") return AnimatedProperty::LocalScale;
    }
    c.fail("\"localPosition\", \"localEuler\" or \"localScale\"", j);
    return AnimatedProperty::LocalPosition; // not reached: fail throws
}

AnimationTrack loadTrack(const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("a track {\"path\", \"property\", \"keys\"}", j);
    rejectUnknownKeys(j, c, {"path", "property", "keys"}, "a track");
    AnimationTrack t;
    if (j.contains("path")) {
        PathStep s(c, "path");
        FieldCodec<std::string>::load(t.path, j["path"], c);
        if (!t.path.empty()) {
            std::size_t start = 0;
            while (true) {
                const std::size_t slash = t.path.find('/', start);
                // For "Arm/Hand" the first pass finds the slash at 3 and takes "Arm"; the second
                // starts at 4, finds none and takes "Hand". There slash is npos, and the huge
                // count that results is cut by substr at the end of the string.
                std::string seg = t.path.substr(start, slash - start);
                // An empty segment comes from a leading, trailing or doubled slash. "Arm/" is
                // caught on the pass that starts at the string's end.
                if (seg.empty())
                    c.fail("a path of child names \"Child/Sub\" (\"\" for the object itself)",
                           j["path"]);
                t.segments.push_back(std::move(seg));
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
        }
    }
    {
        PathStep s(c, "property");
        if (!j.contains("property")) c.failMessage("a track needs a \"property\"");
        t.property = loadProperty(j["property"], c);
    }
    PathStep s(c, "keys");
    if (!j.contains("keys")) c.failMessage("a track needs \"keys\"");
    const Json& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) c.fail("a list of keys [[time, [x, y, z]], ...]", keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        PathStep k(c, std::to_string(i));
        const Json& key = keys[i];
        if (!key.is_array() || key.size() != 2) c.fail("a key [time, [x, y, z]]", key);
        AnimationKey out;
        {
            PathStep a(c, "0");
            out.time = loadTime(key[0], c);
            // Equal times are refused as well as falling ones, so an instant has one key at most:
            // times 0, 0.5, 0.5 fail at index 2. The first key has nothing before it and may start
            // at any time from 0.
            if (!t.keys.empty() && out.time <= t.keys.back().time)
                c.failMessage("key times must increase");
        }
        PathStep b(c, "1");
        FieldCodec<Vec3>::load(out.value, key[1], c);
        t.keys.push_back(out);
    }
    return t;
}

// The kind the action declares picks the codec, so the JSON value is converted once, at load. An
// "arg" given to an action that takes none is an error even when its value is null.
ActionArg loadArg(ArgKind kind, const std::string& action, const Json& j, LoadContext& c) {
    switch (kind) {
    case ArgKind::None:
        c.failMessage("action \"" + action + "\" takes no argument");
        return {}; // not reached: failMessage throws
    case ArgKind::Int: {
        int x = 0;
        FieldCodec<int>::load(x, j, c);
        return x;
    }
    case ArgKind::Float: {
        float x = 0;
        FieldCodec<float>::load(x, j, c);
        return x;
    }
    case ArgKind::String: {
        std::string x;
        FieldCodec<std::string>::load(x, j, c);
        return x;
    }
    }
    return {};
}

// An event's action is checked against every registered type now, so that a misspelt name fails
// the load instead of going quiet at run time; which component answers is decided when it fires.
const ActionInfo* registeredAction(const std::string& action, const TypeRegistry& r) {
    // Both views point into `action`. The first dot splits it: "Door.Open" is looked up in type
    // Door alone, while "Open" leaves the type empty and takes the first registered type that has
    // such an action.
    std::string_view type, name = action;
    if (auto dot = action.find('.'); dot != std::string::npos) {
        type = std::string_view(action).substr(0, dot);
        name = std::string_view(action).substr(dot + 1);
    }
    if (!type.empty()) {
        const TypeInfo* info = r.find(type);
        return info ? info->findAction(name) : nullptr;
    }
    for (const TypeInfo* t : r.types())
        if (const ActionInfo* a = t->findAction(name)) return a;
    return nullptr;
}

AnimationEvent loadEvent(const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("an event {\"time\", \"action\", \"arg\"}", j);
    rejectUnknownKeys(j, c, {"time", "action", "arg"}, "an animation event");
    AnimationEvent e;
    {
        PathStep s(c, "time");
        if (!j.contains("time")) c.failMessage("an animation event needs a \"time\"");
        e.time = loadTime(j["time"], c);
    }
    const ActionInfo* a = nullptr;
    {
        PathStep s(c, "action");
        if (!j.contains("action") || !j["action"].is_string() ||
            j["action"].get_ref<const std::string&>().empty())
            c.fail("an action name \"Type.Action\" or \"Action\"",
                   j.contains("action") ? j["action"] : Json());
        e.action = j["action"].get<std::string>();
        a = registeredAction(e.action, c.types());
        if (!a) c.failMessage("no component type has a public action \"" + e.action + "\"");
    }
    // The action has to be resolved before this, because its kind decides how "arg" is read. `a`
    // is not null here: the block above either found the action or threw.
    if (j.contains("arg")) {
        PathStep s(c, "arg");
        e.arg = loadArg(a->arg, e.action, j["arg"], c);
    }
    return e;
}

} // namespace

Vec3 AnimationTrack::sample(double t) const {
    // These two tests include equality, so past them t lies strictly between the first and last
    // key and both neighbours exist. They also answer for a track with a single key.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. With keys at 0, 1 and 3 and t = 2, hi is the key at 3, lo
    // the one at 1, and u is 0.5. When t equals a key's time, that key becomes lo and u is 0.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](double x, const AnimationKey& k) { return x < k.time; });
    auto lo = hi - 1;
    const float u = float((t - lo->time) / (hi->time - lo->time));
    return lo->value + (hi->value - lo->value) * u;
}

Transform* AnimationTrack::resolve(Transform& root) const {
    Transform* at = &root;
    // An empty path has no segments, so the loop is skipped and the root itself is returned.
    // Otherwise each name is sought among direct children only, one level per segment.
    for (const std::string& seg : segments) {
        Transform* next = nullptr;
        for (Transform* ch : at->children())
            if (ch->gameObject().name == seg) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Writes one local property and leaves the other two alone, so separate tracks can drive the
// position and the scale of the same object.
void AnimationTrack::apply(Transform& target, double t) const {
    const Vec3 v = sample(t);
    switch (property) {
    case AnimatedProperty::LocalPosition:
        target.setLocalPosition(v);
        break;
    case AnimatedProperty::LocalEuler:
        target.setLocalEulerAngles(v);
        break;
    case AnimatedProperty::LocalScale:
        target.setLocalScale(v);
        break;
    }
}

AnimationClip loadAnimationClip(const std::string& name, const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("a clip {\"length\", \"loop\", \"tracks\", \"events\"}", j);
    rejectUnknownKeys(j, c, {"length", "loop", "tracks", "events"}, "a clip");
    AnimationClip clip;
    clip.name = name;
    if (j.contains("tracks")) {
        PathStep s(c, "tracks");
        if (!j["tracks"].is_array()) c.fail("a list of tracks", j["tracks"]);
        for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
            PathStep k(c, std::to_string(i));
            clip.tracks.push_back(loadTrack(j["tracks"][i], c));
        }
    }
    if (j.contains("events")) {
        PathStep s(c, "events");
        if (!j["events"].is_array()) c.fail("a list of events", j["events"]);
        for (std::size_t i = 0; i < j["events"].size(); ++i) {
            PathStep k(c, std::to_string(i));
            clip.events.push_back(loadEvent(j["events"][i], c));
        }
        // The controller walks this list front to back and stops when an event enters a state, so
        // the order decides which events still fire.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // Without a length the clip lasts until its last key or event.
    double last = 0;
    // back() is a track's latest time because its keys rise, and it exists because loadTrack
    // refuses an empty list.
    for (const auto& t : clip.tracks) last = std::max(last, t.keys.back().time);
    for (const auto& e : clip.events) last = std::max(last, e.time);
    clip.length = last;
    if (j.contains("length")) {
        PathStep s(c, "length");
        clip.length = loadTime(j["length"], c);
        // With keys up to 1.2 and an event at 1.5, a missing length becomes 1.5, a length of 2
        // holds the last values for the remaining time, and a length of 1 is refused.
        if (clip.length < last)
            c.failMessage("the clip's keys and events reach " + floatJson(float(last)).dump() +
                          " s, past its length");
    }
    if (j.contains("loop")) {
        PathStep s(c, "loop");
        FieldCodec<bool>::load(clip.loop, j["loop"], c);
        // The controller divides by a looping clip's length to count passes, so it must not be 0.
        // The test waits until the length is settled, whether given or derived.
        if (clip.loop && !(clip.length > 0)) c.failMessage("a looping clip needs a length above 0");
    }
    return clip;
}

} // namespace qt
