// Rules: the heroine and the trigger volumes she sets off. A probe without a standing block
// leaves her deaf to every tap; a tag compared that no object carries, or a volume that no walk
// brings her into, never fires, and nothing says so.
#include "check_rules.hpp"

#include "navigation/player_controller.hpp"
#include "navigation/player_position.hpp"
#include "navigation/test_trigger.hpp"
#include "navigation/walkable.hpp"
#include "platform/closest_names.hpp"
#include "platform/physics.hpp"
#include "platform/reflect_json.hpp"

#include <set>

namespace qt::check {

namespace {

// Does the sphere at `p` of radius `r` meet the trigger collider `c`?
bool touches(const Collider& c, Vec3 p, float r) {
    const Transform& t = c.transform();
    const Vec3 s = glm::abs(t.lossyScale());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 local = t.inverseTransformPoint(p) - box->center;
        for (int k = 0; k < 3; ++k) {
            const float margin = s[k] > 1e-6f ? r / s[k] : 0.f;
            if (std::fabs(local[k]) > box->size[k] / 2 + margin) return false;
        }
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const float scale = std::max({s.x, s.y, s.z});
        return glm::length(t.transformPoint(sphere->center) - p) <= sphere->radius * scale + r;
    }
    return false;
}

const Collider* triggerOf(const GameObject& o) {
    for (const auto& comp : o.components())
        if (const auto* c = dynamic_cast<const Collider*>(comp.get()); c && c->isTrigger) return c;
    return nullptr;
}

// The behaviours that act when the heroine's probe (tagged "Player") enters their volume.
const std::set<std::string>& playerTriggers() {
    static const std::set<std::string> types{"DeactivateRotar",
                                             "EnableMLR",
                                             "LayerChanger",
                                             "Push",
                                             "PushStop",
                                             "RestartLevelOnTrigger",
                                             "STrigger",
                                             "Trigger",
                                             "activateCollider",
                                             "activateRotar",
                                             "animate",
                                             "changeMovePlayerandAnimation",
                                             "colorOnTrigger",
                                             "cutAndPlay",
                                             "destroyOther",
                                             "disableCollider",
                                             "disableWalkable",
                                             "enableWalkable",
                                             "explode",
                                             "go",
                                             "isPivot",
                                             "ispivotfalse",
                                             "playsndTrigger",
                                             "pushedToFalse",
                                             "ready",
                                             "removePause",
                                             "saving",
                                             "setAnimandReset",
                                             "unlockNextChapter",
                                             "updown"};
    return types;
}

// Designer-set tags that a trigger compares with the entering object's tag.
const std::vector<std::pair<const char*, const char*>>& tagFields() {
    static const std::vector<std::pair<const char*, const char*>> fields{
        {"mervaCutsceneAnim", "tagName"},
        {"mervawalk", "tagName"},
        {"offGameObject", "tagName"},
        {"rigidDestroy", "TagUse"},
        {"mervaturnRight", "tagName"}};
    return fields;
}

float probeRadius(const GameObject& probe) {
    const Vec3 s = glm::abs(probe.transform().lossyScale());
    for (const auto& c : probe.components())
        if (const auto* sphere = dynamic_cast<const SphereCollider*>(c.get()))
            return sphere->radius * std::max({s.x, s.y, s.z});
    return 0.f;
}

struct Probe {
    Vec3 offset{0, 0, 0}; // from the heroine's origin (which stands on a walk point)
    float radius = 0.25f;
};

void checkStandPoint(const Engine& e, const PlayerController& pc, Findings& out) {
    const Transform& hero = pc.transform();
    if (hero.childCount() == 0 || !hero.child(0).gameObject().getComponent<playerposition>()) {
        out.add(pc.gameObject(), Severity::Error, "no-probe",
                "the heroine's first child carries no playerposition, so she never knows her block",
                "make her first child the probe: tag \"Player\", playerposition, a trigger "
                "SphereCollider");
        return;
    }
    const GameObject& probe = hero.child(0).gameObject();
    const playerposition* pp = probe.getComponent<playerposition>();
    if (pp->standPoint.get()) return;
    // Without one set, the block trigger she starts in writes it at the first physics step.
    const Collider* own = nullptr;
    for (const auto& c : probe.components())
        if ((own = dynamic_cast<const Collider*>(c.get()))) break;
    if (own)
        for (const testTrigger* t : e.findObjectsOfType<testTrigger>(false))
            if (const Collider* c = triggerOf(t->gameObject()); c && c->isEnabled())
                if (touches(*c, probe.transform().position(), probeRadius(probe))) return;
    out.add(probe, Severity::Error, "no-stand-point",
            "playerposition.standPoint is empty and the probe starts in no block's trigger, so "
            "she answers no tap",
            "set \"standPoint\" to the block she starts on");
}

void checkTags(const Engine& e, Findings& out) {
    std::set<std::string> carried;
    for (const GameObject* o : e.objects()) carried.insert(o->tag);
    auto check = [&](const Component& c, const std::string& label, const std::string& tag) {
        if (tag.empty() || carried.count(tag)) return;
        std::vector<std::string> tags(carried.begin(), carried.end());
        const auto near = closestNames(tag, tags, 1);
        out.add(c.gameObject(), Severity::Warning, "tag-never-carried",
                label + " compares the tag \"" + tag +
                    "\", which no object carries, so it never fires",
                near.empty() ? "tag the object meant to set it off \"" + tag + "\""
                             : "use \"" + near[0] + "\", or tag the object meant \"" + tag + "\"");
    };
    for (const GameObject* o : e.objects())
        for (const auto& comp : o->components()) {
            const TypeInfo* info = comp->typeInfo();
            if (!info) continue;
            if (playerTriggers().count(info->name)) check(*comp, info->name, "Player");
            if (info->name == "camswitch") check(*comp, "camswitch", "Playerr");
            for (const auto& [type, field] : tagFields()) {
                if (info->name != type || !info->constSelf) continue;
                const Json v = dumpObject(*info, info->constSelf(comp.get())).value(field, Json());
                if (v.is_string()) check(*comp, info->name + "." + field, v.get<std::string>());
            }
        }
}

// Where her probe can be: at every walk point and along every connection, at every quarter turn
// of the pivot that carries the block.
// Pushes, scripted walks and movers take her (or a stand-in tagged "Player") where no walk goes:
// in a scene with one, where the volumes are reached is the script's to say.
bool movedOtherwise(const Engine& e, const Transform& probe) {
    static const std::set<std::string> movers{"Push",         "enablepush",
                                              "lev1cutscene", "mervawalk",
                                              "movePlayer",   "changeMovePlayerandAnimation"};
    for (const GameObject* o : e.objects()) {
        if (o->tag == "Player" && &o->transform() != &probe) return true;
        for (const auto& comp : o->components())
            if (const TypeInfo* info = comp->typeInfo(); info && movers.count(info->name))
                return true;
    }
    return false;
}

void checkReach(const Engine& e, Findings& out) {
    const auto heroes = e.findObjectsOfType<PlayerController>(false);
    if (heroes.empty() || heroes.front()->transform().childCount() == 0) return;
    if (movedOtherwise(e, heroes.front()->transform().child(0))) return;
    Probe probe;
    const Transform& hero = heroes.front()->transform();
    const Transform& p = hero.child(0);
    probe.offset = p.position() - hero.position();
    probe.radius = probeRadius(p.gameObject());
    const auto turningList = turningObjects(e);
    const std::set<const Transform*> turning(turningList.begin(), turningList.end());
    struct Segment {
        Vec3 a, b; // walk point to walk point (a point: a == b)
        const Transform* pivot;
    };
    std::vector<Segment> segments;
    for (const Walkable* w : e.findObjectsOfType<Walkable>(true)) {
        const Vec3 a = w->GetWalkPoint();
        const Transform* pivot = turningAncestor(&w->transform(), turning);
        segments.push_back({a, a, pivot});
        for (const WalkPath& p : w->possiblePaths)
            if (const Transform* t = p.target.get())
                if (const Walkable* o = t->gameObject().getComponent<Walkable>())
                    segments.push_back({a, o->GetWalkPoint(), pivot});
    }
    static const std::vector<Quat> still{Quat(1, 0, 0, 0)};
    auto reached = [&](const Collider& c) {
        // A volume that turns with the block's pivot meets it as it stands; one that does not
        // may meet it at any quarter turn of that pivot.
        const Transform* own = turningAncestor(&c.transform(), turning);
        for (const Segment& s : segments) {
            const bool turns = s.pivot && s.pivot != own;
            for (const Quat& q : turns ? quarterTurns() : still)
                for (int k = 0; k <= 8; ++k) {
                    Vec3 p = s.a + (s.b - s.a) * (float(k) / 8.f);
                    if (turns) p = s.pivot->position() + q * (p - s.pivot->position());
                    if (touches(c, p + probe.offset, probe.radius)) return true;
                    if (s.a == s.b) break;
                }
        }
        return false;
    };
    for (const GameObject* o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        const Collider* c = triggerOf(*o);
        if (!c) continue;
        std::string type;
        for (const auto& comp : o->components())
            if (const TypeInfo* info = comp->typeInfo();
                info && playerTriggers().count(info->name) && info->name != "testTrigger")
                type = info->name;
        if (type.empty() || reached(*c)) continue;
        out.add(*o, Severity::Warning, "trigger-unreached",
                type + "'s volume holds no walk point and no walk between two, so she never "
                       "enters it",
                "move the volume onto a block's walk point or onto a connection");
    }
}

} // namespace

void checkHeroine(const Engine& e, Findings& out) {
    // Without blocks there is nothing to stand on (a scene of walkers for a mechanism's test).
    if (!e.findObjectsOfType<Walkable>(true).empty())
        for (const PlayerController* pc : e.findObjectsOfType<PlayerController>(false))
            checkStandPoint(e, *pc, out);
    checkTags(e, out);
    checkReach(e, out);
}

} // namespace qt::check
