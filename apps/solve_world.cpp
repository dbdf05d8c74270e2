// The solver's world: boot, script lines, rest detection and the state fingerprint.
#include "solve_world.hpp"

#include "solve_hash.hpp"
#include "solve_pulse.hpp"

#include "navigation/player_controller.hpp"
#include "platform/animation_controller.hpp"
#include "platform/animator.hpp"
#include "platform/reflect_json.hpp"

#include <cmath>
#include <ostream>
#include <string_view>

namespace qt::solve {

namespace {

/// Frames between two looks at the world while waiting for it to rest.
constexpr int kRestProbe = 6;
/// Game seconds after which objects still moving are taken to move for ever.
constexpr double kRestlessAfter = 3.0;

/// Fields that remember how the last gesture went rather than where the puzzle stands: two states
/// that differ only in them play the same from then on.
constexpr std::pair<std::string_view, std::string_view> kMemoryFields[] = {
    {"rotar", "startAngle"},
    {"rotar", "originalRotation"},
    {"GameManager", "OriginalRotation"},
    {"GameManager", "startAngle"},
    {"PlayerController", "blend"},
    {"MOVEUPDOWN", "temp"},
    {"MOVEUPDOWN", "x"},
    {"MoveUpDownLots", "temp"},
    {"MoveUpDownLots", "x"},
    {"MOVELEFTRIGHT", "temp"},
    {"MOVELEFTRIGHT", "x"},
    {"moveOnXaxis", "temp"},
    {"moveOnXaxis", "x"},
    {"ScaleUpDown", "temp"},
    {"ScaleUpDown", "temp2"},
};

bool memoryField(std::string_view type, const FieldInfo& f) {
    // References name which block was tapped last, which path was searched: the positions and
    // flags they lead to are compared instead.
    if (f.typeName.rfind("reference to", 0) == 0 ||
        f.typeName.rfind("list of reference to", 0) == 0)
        return true;
    for (const auto& [t, n] : kMemoryFields)
        if (t == type && n == f.name) return true;
    return false;
}

} // namespace

std::string objectKey(const GameObject& o) {
    if (!o.id.empty()) return "@" + o.id;
    return o.path();
}

std::uint64_t Fingerprint::hash(const std::set<std::string>& restless) const {
    Hasher h;
    h.integer(static_cast<long long>(extra));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        h.text(keys[i]);
        h.integer(static_cast<long long>(fields[i]));
        if (!restless.count(keys[i])) h.integer(static_cast<long long>(placements[i]));
    }
    return h.h;
}

World::World(const Setup& setup) : setup_(setup) {}
World::~World() = default;

void World::boot() {
    std::error_code ec;
    std::filesystem::remove_all(setup_.dataDir, ec);
    std::filesystem::create_directories(setup_.dataDir, ec);
    EngineConfig cfg;
    cfg.screenSize = setup_.screen;
    cfg.dataDir = setup_.dataDir;
    cfg.seed = setup_.seed;
    cfg.types = setup_.types;
    output_.reset();
    engine_.reset();
    engine_ = std::make_unique<Engine>(cfg);
    installGame(*engine_, setup_.game, loader_);
    if (setup_.screenGiven) engine_->setScreenSize(setup_.screen);
    // The script's output is not wanted: only what the world does.
    static std::ostream nowhere(nullptr);
    output_ = std::make_unique<runner::Output>(nowhere);
    nextScene_.clear();
    refusal_.clear();
    output_->attach(*engine_, loader_, [this] {
        if (engine_->activeSceneIndex() != setup_.scene) nextScene_ = engine_->activeSceneName();
    });
    std::string error;
    if (!engine_->loadSceneNow(setup_.scene, error)) throw LoadError(error);
    nextScene_.clear();
    output_->logSinceExpect.clear();
}

void World::frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        pulse();
        engine_->step(float(setup_.dt));
        ++framesStepped_;
        if (nextScene_.empty())
            if (const PlayerController* pc = engine_->findObjectOfType<PlayerController>())
                if (const Transform* t = pc->currentCube.get())
                    if (!t->gameObject().id.empty()) stood_.insert(t->gameObject().id);
        output_->printLogs();
        for (const std::string& l : output_->logSinceExpect)
            if (refusal_.empty() && l.rfind("scene load refused", 0) == 0) refusal_ = l;
        output_->logSinceExpect.clear();
    }
}

void World::restart() {
    boot();
}

void World::run(const std::string& lines) {
    const runner::Script s = runner::parseScript(lines, "<solver>");
    runner::runScript(s, *this, *output_);
}

/// An animator still playing out on its own: a clip with time left, or a timed exit not yet due.
static bool settling(const Animator& a) {
    const auto* sm = dynamic_cast<const StateMachineController*>(a.controller.get());
    if (!sm) return false;
    const AnimationGraph& g = sm->graph();
    const int state = g.findState(sm->stateName());
    if (state < 0) return false;
    const double t = sm->stateTime();
    const AnimationState& st = g.states[std::size_t(state)];
    if (st.clip >= 0) {
        const AnimationClip& clip = g.clips[std::size_t(st.clip)];
        if (!clip.loop && t < clip.length) return true;
    }
    for (const AnimationTransition& tr : g.transitions)
        if ((tr.from == state || (tr.from < 0 && tr.to != state)) && tr.exitAfter &&
            t < *tr.exitAfter && tr.trigger.empty() && tr.boolName.empty() && tr.floatName.empty())
            return true;
    return false;
}

bool World::busy(bool late) const {
    Engine& e = *engine_;
    for (PlayerController* p : e.findObjectsOfType<PlayerController>())
        if (p->walking) return true;
    if (e.input().rawPointerHeld()) return true;
    for (Animator* a : e.findObjectsOfType<Animator>())
        if (a->enabled && settling(*a)) return true;
    // Tweens and scheduled calls that are still coming after a while are taken to go on for
    // ever (a pusher that keeps asking for its next step): from then on only the world's own
    // state says whether it rests.
    if (late) return false;
    return e.tweens().activeCount() > 0 || e.scheduler().pending() > 0;
}

long long World::settle(long long cap, std::set<std::string>& restless) {
    long long n = 0;
    const double start = engine_->time().time;
    std::optional<Fingerprint> last;
    // The fields as they stood a look before the cap: those still changing at the cap are what
    // keeps a level that never rests from ever matching a state seen before.
    std::map<std::string, std::string> beforeCap;
    while (n < cap && !finished()) {
        if (n == cap - kRestProbe) beforeCap = fieldValues();
        frames(1);
        ++n;
        if (finished()) break;
        const bool late = engine_->time().time - start > kRestlessAfter;
        if (busy(late)) {
            last.reset();
            continue;
        }
        if (n % kRestProbe != 0) continue;
        Fingerprint now = fingerprint();
        if (last && last->keys == now.keys && last->fields == now.fields &&
            last->extra == now.extra) {
            bool still = true;
            for (std::size_t i = 0; i < now.keys.size(); ++i) {
                if (restless.count(now.keys[i]) || last->placements[i] == now.placements[i])
                    continue;
                if (late)
                    restless.insert(now.keys[i]);
                else
                    still = false;
            }
            if (still) break;
        }
        last = std::move(now);
    }
    if (n >= cap && !finished() && !beforeCap.empty())
        for (const auto& [name, value] : fieldValues())
            if (auto it = beforeCap.find(name); it == beforeCap.end() || it->second != value)
                unresting_.insert(name);
    return n;
}

const std::vector<const FieldInfo*>& World::comparedFields(const TypeInfo& info) const {
    auto [it, fresh] = compared_.try_emplace(&info);
    if (fresh)
        for (const FieldInfo& f : info.fields)
            if (!memoryField(info.name, f)) it->second.push_back(&f);
    return it->second;
}

std::map<std::string, std::string> World::fieldValues() const {
    std::map<std::string, std::string> out;
    for (GameObject* o : engine_->objects())
        for (const auto& c : o->components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info || !info->constSelf) continue;
            const void* self = info->constSelf(c.get());
            for (const FieldInfo& f : info->fields)
                if (!memoryField(info->name, f))
                    out[objectKey(*o) + " " + info->name + "." + f.name] =
                        dumpField(f, self).dump();
        }
    return out;
}

Fingerprint World::fingerprint() const {
    Fingerprint fp;
    Engine& e = *engine_;
    {
        Hasher h;
        h.integer(e.activeSceneIndex());
        for (const auto& [k, v] : e.settings().values()) {
            h.text(k);
            h.integer(v);
        }
        fp.extra = h.h;
    }
    // Two kinds of placement that say how the last action went, not where the puzzle stands: the
    // tap marker, and which way the heroine faces (each walk turns her towards its next block).
    std::set<const GameObject*> marker;
    std::set<const GameObject*> heroine;
    for (PlayerController* pc : e.findObjectsOfType<PlayerController>()) {
        heroine.insert(&pc->gameObject());
        if (const Transform* m = pc->indicator.get()) marker.insert(&m->gameObject());
    }
    for (GameObject* o : e.objects()) {
        fp.keys.push_back(objectKey(*o));
        Hasher place;
        const Transform& t = o->transform();
        place.integer(o->activeSelf() ? 1 : 0);
        if (!marker.count(o)) {
            const Transform* parent = t.parent();
            place.object(parent ? &parent->gameObject() : nullptr);
            const Vec3 p = t.localPosition(), s = t.localScale();
            for (float v : {p.x, p.y, p.z, s.x, s.y, s.z}) place.number(v, 1e-3);
            Quat q = t.localRotation();
            if (q.w < 0) q = Quat(-q.w, -q.x, -q.y, -q.z);
            if (!heroine.count(o))
                for (float v : {q.x, q.y, q.z, q.w}) place.number(v, 1e-4);
        }
        fp.placements.push_back(place.h);

        Hasher fields;
        for (const auto& c : o->components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info) continue;
            fields.text(info->name);
            fields.integer(c->enabled ? 1 : 0);
            if (!info->constSelf) continue;
            const void* self = info->constSelf(c.get());
            for (const FieldInfo* f : comparedFields(*info))
                fields.value(*f->kind, f->valueIn(self));
        }
        fp.fields.push_back(fields.h);
    }
    return fp;
}

} // namespace qt::solve
