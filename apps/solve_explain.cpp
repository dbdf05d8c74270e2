// The solver's explanations.
#include "solve_explain.hpp"

#include "check_scenes.hpp"

#include "navigation/game_manager.hpp"
#include "navigation/path_condition.hpp"
#include "platform/animation_controller.hpp"
#include "platform/physics.hpp"
#include "platform/reflect_json.hpp"

#include <array>
#include <cmath>
#include <sstream>

namespace qt::solve {

namespace {

// Gives "@id" when the object has an id and its hierarchy path otherwise. The same string is a key
// in met_ and a name in the reports, so note and neverMet must both build it here for their keys
// to match.
std::string keyOf(const GameObject& o) {
    return o.id.empty() ? o.path() : "@" + o.id;
}

std::string angles(Vec3 v) {
    std::ostringstream s;
    s << '[';
    for (int k = 0; k < 3; ++k) {
        const float r = std::nearbyint(v[k] * 100.f) / 100.f;
        // A tiny negative angle such as -0.001 rounds to -0, which equals 0 and is replaced, so
        // the text never shows "-0".
        s << (k ? ", " : "") << (r == 0 ? 0.f : r);
    }
    s << ']';
    return s.str();
}

// Actions that end a level by loading another scene (or the next one).
bool loadsAScene(const std::string& action) {
    // Keeps what follows the first dot, so "Manager.NextScene" is compared as "NextScene"; an
    // action without a dot is compared whole.
    const std::string name =
        action.substr(action.find('.') == std::string::npos ? 0 : action.find('.') + 1);
    return name == "NextScene" || name == "nextl" || name == "sceneSwoosh" || name == "sceneToGo";
}

// Does setting trigger `name` on `a` lead into a state whose clip loads a scene?
bool triggerLoads(const Animator& a, const std::string& name) {
    // Only a state machine has a graph to follow; an animator with another controller, or none,
    // counts as loading nothing.
    const auto* sm = dynamic_cast<const StateMachineController*>(a.controller.get());
    if (!sm) return false;
    const AnimationGraph& g = sm->graph();
    for (const AnimationTransition& t : g.transitions) {
        // Looks one transition deep: only the state this trigger leads straight into is examined,
        // not states reached from there. A target index outside the list, such as -1, is skipped
        // before it can be used.
        if (t.trigger != name || t.to < 0 || t.to >= int(g.states.size())) continue;
        const int clip = g.states[std::size_t(t.to)].clip;
        if (clip < 0 || clip >= int(g.clips.size())) continue;
        for (const AnimationEvent& ev : g.clips[std::size_t(clip)].events)
            if (loadsAScene(ev.action)) return true;
    }
    return false;
}

// The behaviours on a volume that set a designer-named trigger: type, animator field, name field.
const std::vector<std::array<const char*, 3>>& triggerSetters() {
    // Each type must equal the reflected name exactly, and the fields must be spelled as
    // dumpObject writes them; a misspelt field reads as null and the row is passed over. Another
    // behaviour is recognised by adding a row.
    static const std::vector<std::array<const char*, 3>> setters{
        {"Trigger", "anim", "animName"},
        {"STrigger", "anim2", "animName"},
        {"animate", "anim", "st"},
        {"camswitch", "anim", "animName"},
        {"setAnimandReset", "anim", "animName1"},
        {"go", "anim", "animName"}};
    return setters;
}

// What makes `o` a goal, or "".
std::string goalOf(const Engine& e, const GameObject& o) {
    // The trigger collider and the behaviour must sit on the same object, so an object without
    // such a collider is dismissed before any component is dumped.
    bool volume = false;
    for (const auto& c : o.components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && col->isTrigger)
            volume = true;
    if (!volume) return "";
    for (const auto& c : o.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->constSelf) continue;
        for (const auto& [type, animField, nameField] : triggerSetters()) {
            if (info->name != type) continue;
            // Reading the fields through their JSON lets one table serve every listed type without
            // including its class.
            const Json fields = dumpObject(*info, info->constSelf(c.get()));
            const Json ref = fields.value(animField, Json());
            const Json name = fields.value(nameField, Json());
            if (!ref.is_string() || !name.is_string()) continue;
            const std::string r = ref.get<std::string>();
            // The first character of the reference is dropped before the lookup, so "@Door" is
            // looked up as "Door"; an empty or one-character reference finds nothing.
            const GameObject* target = r.size() > 1 ? e.findById(r.substr(1)) : nullptr;
            const Animator* a = target ? target->getComponent<Animator>() : nullptr;
            if (a && triggerLoads(*a, name.get<std::string>()))
                return info->name + " sets \"" + name.get<std::string>() + "\" on " + r +
                       ", whose animation loads a scene";
        }
    }
    return "";
}

} // namespace

std::string settledLabel(const std::string& label, const Engine& e) {
    // The prefix is six characters long, so the id starts at 6. In "drag @Turn +90" the next space
    // is at 10, which gives 4 characters, "Turn"; without a space the rest of the label is the id.
    if (label.rfind("drag @", 0) != 0) return label;
    const auto end = label.find(' ', 6);
    const std::string id = label.substr(6, end == std::string::npos ? end : end - 6);
    const GameObject* pivot = e.findById(id);
    if (!pivot) return label;
    return label + " to " + angles(pivot->transform().eulerAngles());
}

// Called on one state after another, this only ever adds to met_, so a condition that held once
// stays met even if a later state breaks it.
void ConditionsMet::note(const Engine& e) {
    for (const GameManager* gm : e.findObjectsOfType<GameManager>(true))
        for (std::size_t i = 0; i < gm->pathConditions.size(); ++i) {
            // A path condition with an empty list counts as met. One whose object is gone does
            // not, and testing t first keeps the null pointer from being followed.
            bool all = true;
            for (const Condition& c : gm->pathConditions[i].conditions) {
                const Transform* t = c.conditionObject.get();
                all = all && t && eulerEqual(t->eulerAngles(), c.eulerAngle);
            }
            if (all) met_.insert(keyOf(gm->gameObject()) + "/" + std::to_string(i));
        }
}

Json ConditionsMet::json() const {
    Json j = Json::array();
    for (const std::string& k : met_) j.push_back(k);
    return j;
}

// Merging is a union, so results of tries may arrive in any order or more than once. JSON that is
// not an array is ignored, while an array element that is not a string throws.
void ConditionsMet::take(const Json& j) {
    if (j.is_array())
        for (const Json& k : j) met_.insert(k.get<std::string>());
}

std::vector<std::string> ConditionsMet::neverMet(const Engine& e) const {
    std::vector<std::string> out;
    for (const GameManager* gm : e.findObjectsOfType<GameManager>(true))
        for (std::size_t i = 0; i < gm->pathConditions.size(); ++i) {
            // The key must be built exactly as in note, manager key, slash, index, or every
            // condition would be reported as unmet.
            if (met_.count(keyOf(gm->gameObject()) + "/" + std::to_string(i))) continue;
            const PathCondition& pc = gm->pathConditions[i];
            std::string s = keyOf(gm->gameObject()) + " pathConditions[" + std::to_string(i) + "]";
            if (!pc.pathConditionName.empty()) s += " \"" + pc.pathConditionName + "\"";
            std::string want;
            // A condition whose object is gone is left out of the text; if none remain, the line
            // ends without parentheses.
            for (const Condition& c : pc.conditions)
                if (const Transform* t = c.conditionObject.get())
                    want += (want.empty() ? "" : ", ") + keyOf(t->gameObject()) + " at " +
                            angles(c.eulerAngle);
            if (!want.empty()) s += " (" + want + ")";
            out.push_back(s);
        }
    return out;
}

std::vector<std::string> goalReport(const Engine& e) {
    std::vector<std::string> out;
    // The check runs once for the whole world, and its findings are then matched to each goal by
    // id.
    const std::vector<check::Finding> found = check::checkRunning(e);
    for (const GameObject* o : e.objects()) {
        const std::string why = goalOf(e, *o);
        if (why.empty()) continue;
        out.push_back("the goal: " + keyOf(*o) + " (" + why + ")");
        bool said = false;
        for (const check::Finding& f : found)
            if (!o->id.empty() && f.id == o->id) {
                out.push_back("  what keeps it from firing: " + f.message);
                said = true;
            }
        // Every goal thus gets at least one line after its own, even when no finding carries its
        // id.
        if (!said) out.push_back("  no check finds what keeps it from firing");
    }
    return out;
}

} // namespace qt::solve
