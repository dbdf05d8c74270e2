// Rules: names a scene gives that resolve to nothing. The engine takes any mesh name (drawing a
// cube), any clip (playing nothing), any animator parameter (which no transition reads) and any
// scene index (refusing the load with a log line), so a slip shows only as a level that quietly
// does not work.
#include "check_rules.hpp"

#include "audio/audio_manager.hpp"
#include "platform/animation_controller.hpp"
#include "platform/audio.hpp"
#include "platform/closest_names.hpp"
#include "platform/reflect_json.hpp"
#include "platform/render.hpp"

#include <algorithm>
#include <functional>

namespace qt::check {

// Compares the names a loaded scene uses with what the engine, the sounds folder, the controllers
// and the build list really hold. checkNames first runs the mesh and clip passes, which ask the
// engine for components by type. It then visits each component of each object, dumps its reflected
// fields to Json once, and hands that dump to the animator, binding and scene index checks. The
// checks share no state besides the Findings they add to, and a name left empty in a clip or
// parameter field counts as not set.
std::vector<std::string> clipNames(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& f : std::filesystem::directory_iterator(dir, ec))
        // The player reads a clip as .ogg, or as .wav where there is no .ogg.
        if (f.path().extension() == ".ogg" || f.path().extension() == ".wav")
            out.push_back(f.path().stem().string());
    // unique drops only neighbours, so the sort must come first; step.ogg and step.wav then leave
    // one "step". checkClips also relies on this order for its binary search.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {

std::string listed(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// "use "stair"" when a known name is close, else the list to choose from.
std::string useOneOf(const std::string& word, const std::vector<std::string>& known,
                     const std::string& what) {
    // At most one near name is asked for. With none near, the advice lists all known names, or
    // says to add it when there are none to list.
    const auto near = closestNames(word, known, 1);
    if (!near.empty()) return "use \"" + near[0] + "\"";
    return known.empty() ? "add it" : "use one of the " + what + " (" + listed(known) + ")";
}

void checkMeshes(const Engine& e, Findings& out) {
    for (const MeshRenderer* m : e.findObjectsOfType<MeshRenderer>(true)) {
        const auto& known = meshNames();
        // A linear search, since nothing here promises that the mesh names are sorted.
        if (std::find(known.begin(), known.end(), m->mesh) != known.end()) continue;
        out.add(m->gameObject(), Severity::Error, "unknown-mesh",
                "MeshRenderer.mesh \"" + m->mesh + "\" names no mesh, so it draws a cube",
                useOneOf(m->mesh, known, "meshes"));
    }
}

void checkClips(const Engine& e, const SceneSetup& setup, Findings& out) {
    std::error_code ec;
    // Without a readable sounds folder each clip would look unknown, so the whole pass is skipped.
    if (setup.soundsDir.empty() || !std::filesystem::is_directory(setup.soundsDir, ec)) return;
    const std::vector<std::string> known = clipNames(setup.soundsDir);
    auto check = [&](const GameObject& o, const std::string& type, const std::string& clip) {
        // An empty clip is a source with nothing assigned and is no mistake. The binary search
        // needs the sorted list clipNames returns.
        if (clip.empty() || std::binary_search(known.begin(), known.end(), clip)) return;
        out.add(o, Severity::Error, "unknown-clip",
                type + ".clip \"" + clip + "\" is no sound of the game (no " + clip +
                    ".ogg or .wav in " + setup.soundsDir.filename().string() +
                    "/), so it plays nothing",
                useOneOf(clip, known, "clips"));
    };
    for (const AudioSource* a : e.findObjectsOfType<AudioSource>(true))
        check(a->gameObject(), "AudioSource", a->clip);
    for (const Sound* s : e.findObjectsOfType<Sound>(true))
        check(s->gameObject(), "Sound", s->clip);
}

// The parameters an animator's controller reads, by kind.
struct ControllerNames {
    std::vector<std::string> triggers, bools, floats, states;
};

// Null both for an animator without a controller and for one whose controller is of another kind;
// callers treat the two alike and check nothing.
const StateMachineController* controllerOf(const Animator& a) {
    return dynamic_cast<const StateMachineController*>(a.controller.get());
}

ControllerNames namesOf(const StateMachineController& c) {
    ControllerNames n;
    // Keeps each name once and in the order met, so the lists read cleanly in a fix. A transition
    // leaves the conditions it does not use empty, and those are skipped.
    auto add = [](std::vector<std::string>& v, const std::string& s) {
        if (!s.empty() && std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
    };
    // Parameters are gathered from transitions only: one that no transition tests counts as
    // unknown, because setting it changes nothing.
    for (const AnimationTransition& t : c.graph().transitions) {
        add(n.triggers, t.trigger);
        add(n.bools, t.boolName);
        add(n.floats, t.floatName);
    }
    for (const AnimationState& s : c.graph().states) add(n.states, s.name);
    return n;
}

// Where a behaviour sets a parameter named by the designer on an animator it holds: its type,
// the field holding the animator and the fields holding names. (The names the logic sets itself,
// "cam", "Next", "quake", "ct", "walking", are a controller's to use or leave.)
struct ParameterUse {
    // Compared with the reflected type name, and the fields below are looked up by their reflected
    // names. A misspelt entry here raises no error; its check just never runs.
    const char* type;
    const char* animatorField;
    const char* kind; // "trigger", "bool", "float"
    std::vector<const char*> nameFields;
};

const std::vector<ParameterUse>& parameterUses() {
    // A behaviour with two name fields has both checked against the same animator. To cover a new
    // behaviour, add a row; checkNames goes through the whole table for each component.
    static const std::vector<ParameterUse> uses{
        {"Trigger", "anim", "trigger", {"animName"}},
        {"STrigger", "anim2", "trigger", {"animName"}},
        {"animate", "anim", "trigger", {"st"}},
        {"camswitch", "anim", "trigger", {"animName"}},
        {"setAnimandReset", "anim", "trigger", {"animName1"}},
        {"go", "anim", "trigger", {"animName"}},
        {"WaterFallActivated", "anim", "trigger", {"AnimName", "AnimName2"}},
        {"updown", "anim", "trigger", {"upName", "downName"}},
        {"checkBoolean", "anim", "trigger", {"animName1", "animName2"}},
        {"SKIPPING", "anim", "trigger", {"animName"}},
    };
    return uses;
}

void checkAnimatorUse(const Engine& e, const Component& c, const ParameterUse& use,
                      const Json& fields, Findings& out) {
    // A missing field comes back as null Json, fails the string test and ends the check. The
    // reference keeps the returned temporary alive to the end of the function.
    const Json& ref = fields.value(use.animatorField, Json());
    if (!ref.is_string()) return;
    const std::string& text = ref.get_ref<const std::string&>();
    // Object references are dumped as "@" and an id, so "@door" is looked up as "door". A bare "@"
    // or other text names no object to follow.
    if (text.size() < 2 || text[0] != '@') return;
    const GameObject* target = e.findById(std::string_view(text).substr(1));
    const Animator* anim = target ? target->getComponent<Animator>() : nullptr;
    // Each step passes null on, so a missing object, a missing Animator and an unsuitable
    // controller all end at the same test below.
    const StateMachineController* sm = anim ? controllerOf(*anim) : nullptr;
    // An animator without a controller only counts what is set (for tests): nothing to check.
    if (!sm) return;
    const ControllerNames names = namesOf(*sm);
    const std::string kind = use.kind;
    const auto& known = kind == "trigger" ? names.triggers
                        : kind == "bool"  ? names.bools
                                          : names.floats;
    // The finding is placed on the object that holds the behaviour, not on the animator's object,
    // because the wrong name is written there.
    auto check = [&](const std::string& label, const std::string& name) {
        if (name.empty() || std::find(known.begin(), known.end(), name) != known.end()) return;
        out.add(c.gameObject(), Severity::Error, "unknown-animator-" + kind,
                label + " sets " + kind + " \"" + name + "\" on the animator of " + text +
                    ", whose controller has no transition on it, so nothing happens",
                known.empty() ? "add a transition on \"" + name + "\" to that controller"
                              : useOneOf(name, known, kind + "s"));
    };
    for (const char* f : use.nameFields) {
        const Json& v = fields.value(f, Json());
        if (v.is_string()) check(std::string(use.type) + "." + f, v.get<std::string>());
    }
}

// Event bindings anywhere in a component's fields: {"target", "action", "arg"}.
void forEachBinding(const Json& j, const std::function<void(const Json&)>& f) {
    if (j.is_object()) {
        // The children are searched even after a match, so a binding nested inside another, or
        // within a list, is found too.
        if (j.contains("action") && j.contains("target")) f(j);
        for (const auto& [k, v] : j.items()) forEachBinding(v, f);
    } else if (j.is_array()) {
        for (const Json& v : j) forEachBinding(v, f);
    }
}

void checkBindings(const Engine& e, const SceneSetup& setup, const Component& c, const Json& fields,
                   Findings& out) {
    forEachBinding(fields, [&](const Json& b) {
        const std::string action = b.value("action", "");
        const Json arg = b.value("arg", Json());
        // The action may be written with or without its type in front. With an empty build list
        // there is no range to hold the index against.
        if ((action == "gotoMain.sceneToGo" || action == "sceneToGo") && arg.is_number() &&
            !setup.buildList.empty()) {
            const int index = arg.get<int>();
            // With five scenes, 0 to 4 pass, while 5 and -1 are reported.
            if (index < 0 || index >= int(setup.buildList.size()))
                out.add(c.gameObject(), Severity::Error, "unknown-scene",
                        "a binding loads scene " + std::to_string(index) +
                            ", outside the build list (0 to " +
                            std::to_string(int(setup.buildList.size()) - 1) + ")",
                        "bind an index of the game file's \"scenes\"");
        }
        if ((action == "Animator.Play" || action == "Play") && arg.is_string()) {
            const std::string t = b.value("target", "");
            // The target needs at least one character after its leading "@", which substr drops
            // before the lookup.
            const GameObject* target = t.size() > 1 ? e.findById(t.substr(1)) : nullptr;
            const Animator* anim = target ? target->getComponent<Animator>() : nullptr;
            const StateMachineController* sm = anim ? controllerOf(*anim) : nullptr;
            // Leaves only this binding; the walk goes on with the next one.
            if (!sm) return;
            const auto states = namesOf(*sm).states;
            const std::string state = arg.get<std::string>();
            // Playing jumps to a state by name, so the states of the graph are searched here and
            // not the transition parameters.
            if (std::find(states.begin(), states.end(), state) == states.end())
                out.add(c.gameObject(), Severity::Error, "unknown-animator-state",
                        "a binding plays state \"" + state + "\" of " + t +
                            ", whose controller has no such state",
                        useOneOf(state, states, "states"));
        }
    });
}

void checkSceneIndex(const Component& c, const SceneSetup& setup, const std::string& field,
                     int index, Findings& out) {
    // A scene file checked alone has an empty list, which would make every index look wrong.
    if (setup.buildList.empty()) return;
    if (index >= 0 && index < int(setup.buildList.size())) return;
    out.add(c.gameObject(), Severity::Error, "unknown-scene",
            c.typeInfo()->name + "." + field + " " + std::to_string(index) +
                " is outside the build list (0 to " +
                std::to_string(int(setup.buildList.size()) - 1) + "), so its load is refused",
            "give an index of the game file's \"scenes\"");
}

} // namespace

void checkNames(const Engine& e, const SceneSetup& setup, Findings& out) {
    checkMeshes(e, out);
    checkClips(e, setup, out);
    for (const GameObject* o : e.objects()) {
        for (const auto& comp : o->components()) {
            const TypeInfo* info = comp->typeInfo();
            // Components without type information, or without a way to reach their reflected
            // object, cannot be dumped and are passed over.
            if (!info || !info->constSelf) continue;
            const Json fields = dumpObject(*info, info->constSelf(comp.get()));
            for (const ParameterUse& use : parameterUses())
                if (info->name == use.type) checkAnimatorUse(e, *comp, use, fields, out);
            checkBindings(e, setup, *comp, fields, out);
            // Designer-set build indices.
            if (info->name == "gotoMain" && fields.contains("sceneNumber"))
                checkSceneIndex(*comp, setup, "sceneNumber", fields["sceneNumber"].get<int>(), out);
            if (info->name == "SceneSwap") {
                for (const char* f : {"scenenum", "sceneReal"})
                    if (fields.contains(f))
                        checkSceneIndex(*comp, setup, f, fields[f].get<int>(), out);
            }
        }
    }
}

} // namespace qt::check
