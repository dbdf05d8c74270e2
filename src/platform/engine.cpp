// The engine: object lifecycle, the frame loop and scene replacement.
#include "platform/engine.hpp"

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/camera.hpp"
#include "platform/copy_limits.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace qt {

namespace {
// After a stall the time beyond this is dropped, not owed: with a fixed step of 0.02, a two-second
// frame runs about 16 physics steps instead of 100.
constexpr double kMaxPhysicsCatchUp = 1.0 / 3.0; // seconds of physics one frame may run at most
} // namespace

// The seed is read from the member because the parameter has already been moved from.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    physics_ = std::make_unique<PhysicsWorld>(transformClock_);
    tweens_ = std::make_unique<TweenManager>(*this);
    settings_ = std::make_unique<SettingsStore>(config_.dataDir,
                                                [this](const std::string& l) { log_.write(l); });
}

Engine::~Engine() {
    // An app that ends keeps what it changed in its last frame; a change that cannot be written
    // goes to the app to say (EngineConfig::unsavedAtExit).
    if (settings_->dirty() && !settings_->flushBeforeExit() && config_.unsavedAtExit)
        config_.unsavedAtExit(settings_->lastUnsaved());
    // Tweens and scheduled calls refer to components, so they are dropped before any object goes.
    tweens_->clear();
    scheduler_.clear();
    // Components detach (physics bodies leave the world) while their objects still exist.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (o->live_) c->onDetach();
    // The root list holds plain pointers into `objects_`, so it is emptied first.
    roots_.clear();
    objects_.clear();
}

// ---- Objects ------------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.live_ = true;
    // Every new object starts as a root; setting a parent then takes it out of the root list
    // again.
    addRoot(o.transform());
    if (parent) o.transform().setParent(parent, false);
    o.activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy() : true;
    return o;
}

// A staged object is neither live nor a root: searches and hooks pass it by until commitScene
// takes it in, and a failed load frees it through discardStaged.
GameObject& Engine::createStaged(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.staged_ = true;
    staged_.push_back(&o);
    if (parent) o.transform().setParent(parent, false);
    return o;
}

// The flag must always agree with the list, since flushDestroys reads it to decide whether the
// roots need a sweep.
void Engine::addRoot(Transform& t) {
    t.inRoots_ = true;
    roots_.push_back(&t);
}

void Engine::dropRoot(Transform& t) {
    // From the back: a root that leaves is most often the one just made (a child being created).
    auto it = std::find(roots_.rbegin(), roots_.rend(), &t);
    // Precondition: `t` is in the list. The base of a reverse iterator lies one past its element,
    // hence the extra step: with roots A, B, C and B found, base() is C and next(it).base() is B.
    roots_.erase(std::next(it).base());
    t.inRoots_ = false;
}

// Enters the component into the engine's lists and gives it its place in the scene order. onAttach
// runs once the component can be found by type, but before a behaviour joins the hook lists.
void Engine::registerComponent(Component& c) {
    ++componentChanges_;
    c.sequence_ = nextSequence_++;
    allComponents_.push_back(&c);
    byType_[std::type_index(typeid(c))].push_back(&c);
    c.onAttach();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Every behaviour joins both lists at first; one that does not override a hook is dropped
        // from that list after its first call.
        tickList_.push_back(b);
        physicsList_.push_back(b);
        // The frame number is kept so that beginPhase can hold the behaviour back until a later
        // frame.
        beginPending_.push_back(PendingBegin{b, time_.frame});
    }
}

// Passes activation to the components in their order on the object; a behaviour makes its first
// activation into onSpawn.
void Engine::spawnObject(GameObject& o) {
    // Index loop: a spawn hook may add components.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        o.components_[i]->onActivate();
        if (!o.activeInHierarchy_) return; // a hook deactivated it
    }
}

// Parents register before their children, so sequence numbers follow the hierarchy. No spawn hook
// runs here: callers spawn only once the whole tree is registered.
void Engine::commitTree(GameObject& o) {
    o.live_ = true;
    for (auto& c : o.components_) registerComponent(*c);
    for (Transform* ch : o.transform().children()) commitTree(ch->gameObject());
}

namespace {
void spawnDepthFirst(Engine& e, GameObject& o, void (Engine::*spawn)(GameObject&)) {
    // Checked again at each level, so a parent whose hook deactivates it keeps its children from
    // spawning.
    if (!o.activeInHierarchy()) return;
    (e.*spawn)(o);
    // A copy, since a spawn hook may add, move or detach children while the loop runs.
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* ch : children) spawnDepthFirst(e, ch->gameObject(), spawn);
}
} // namespace

// Copies the tree first, then redirects its inner references, places it, works out its active
// flags, registers it and only then runs spawn hooks. A hook therefore never sees a half-built
// copy.
GameObject& Engine::instantiate(const GameObject& original, Transform* parent,
                                std::optional<Vec3> position, std::optional<Quat> rotation) {
    checkCopyLimits(original, objects_.size()); // a template that copies itself stops here
    // One deeper than the original, and the same for every object of the copy, so copies of copies
    // count up towards the limit.
    const int depth = original.copyDepth() + 1;
    std::unordered_map<Handle, Handle, HandleHash> remap; // source handle → copy handle
    std::vector<std::pair<const Component*, Component*>> copies;

    // Objects are held by pointer, so `dst` stays valid while the recursion grows `objects_`.
    // Nothing made here is live until commitTree.
    std::function<GameObject&(const GameObject&, Transform*)> copyTree =
        [&](const GameObject& src, Transform* dstParent) -> GameObject& {
        objects_.push_back(std::make_unique<GameObject>(*this, src.name));
        GameObject& dst = *objects_.back();
        dst.tag = src.tag;
        dst.layer = src.layer;
        dst.copyDepth_ = depth;
        dst.activeSelf_ = src.activeSelf_;
        if (dstParent) dst.transform().setParent(dstParent, false);
        dst.transform().localPosition_ = src.transform().localPosition_;
        dst.transform().localRotation_ = src.transform().localRotation_;
        dst.transform().localScale_ = src.transform().localScale_;
        remap[src.handle()] = dst.handle();
        remap[src.transform().handle()] = dst.transform().handle();
        for (const auto& c : src.components_) {
            const TypeInfo* info = c->typeInfo();
            // Types without a factory cannot be copied and are left out; the transform's values
            // were copied by hand above.
            if (!info || !info->create) continue;
            std::unique_ptr<Component> n = info->create();
            // Joined before its handle is read, as that handle goes into `remap`.
            n->joinWorld(handles_);
            n->enabled = c->enabled;
            // Fields are copied as they are, so references still point into the original until the
            // second pass below.
            for (const FieldInfo& f : info->fields)
                f.copy(info->constSelf(c.get()), info->self(n.get()));
            n->copyExtraFrom(*c);
            remap[c->handle()] = n->handle();
            copies.emplace_back(c.get(), n.get());
            n->object_ = &dst;
            dst.components_.push_back(std::move(n));
        }
        for (Transform* ch : src.transform().children())
            copyTree(ch->gameObject(), &dst.transform());
        return dst;
    };

    GameObject& root = copyTree(original, nullptr);
    // A second pass is needed because a reference may point to an object copied later. A reference
    // inside the tree moves to the copy; one that leads outside is not in `remap` and stays shared
    // with the original.
    for (auto& [src, dst] : copies) {
        const TypeInfo* info = dst->typeInfo();
        for (const FieldInfo& f : info->fields) {
            if (!f.visitRefs) continue;
            f.visitRefs(info->self(dst), [&](Handle& h) {
                auto it = remap.find(h);
                if (it != remap.end()) h = it->second;
            });
        }
    }
    // Place, then make it part of the scene.
    if (parent) root.transform().setParent(parent, false);
    // Placing comes after parenting, so the parent cannot shift the result. Without a position or
    // rotation the copy keeps the original's local values under its new parent.
    if (position) root.transform().setPosition(*position);
    if (rotation) root.transform().setRotation(*rotation);
    // Active flags are settled for the whole tree before any hook can ask for them: an object is
    // active only if it and all its ancestors are.
    std::function<void(GameObject&, bool)> activate = [&](GameObject& o, bool parentActive) {
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        for (Transform* ch : o.transform().children())
            activate(ch->gameObject(), o.activeInHierarchy_);
    };
    activate(root, parent ? parent->gameObject().activeInHierarchy() : true);
    commitTree(root);
    if (!parent) addRoot(root.transform());
    spawnDepthFirst(*this, root, &Engine::spawnObject);
    // The reference still holds if a spawn hook destroyed the copy, because freeing waits for
    // flushDestroys.
    return root;
}

// Only marks the subtree and queues its top; the memory goes in flushDestroys, so pointers held by
// a running hook stay good until then.
void Engine::destroy(GameObject& o) {
    if (o.destroyPending_) return;
    ++componentChanges_;
    // Depth first, as the flush walks it; a load marks every root of the scene here.
    std::vector<Transform*> stack{&o.transform()};
    while (!stack.empty()) {
        Transform& t = *stack.back();
        stack.pop_back();
        t.gameObject().destroyPending_ = true;
        if (t.colliders_ != 0) physics_->touch(t.gameObject());
        // Pushed in reverse so that the first child is popped first: children A, B, C are visited
        // in that order.
        stack.insert(stack.end(), t.children_.rbegin(), t.children_.rend());
    }
    destroyQueue_.push_back(&o);
}

void Engine::destroy(Component& c) {
    // An object cannot exist without its transform, so destroying the transform destroys the
    // object.
    if (dynamic_cast<Transform*>(&c)) {
        destroy(c.gameObject());
        return;
    }
    destroyComponentQueue_.push_back(&c);
}

// The mark goes on the root, which is where destroyAllButSurvivors looks for it; the whole tree is
// kept along with the object.
void Engine::dontDestroyOnLoad(GameObject& o) {
    o.transform().root().gameObject().survivesLoad_ = true;
}

void Engine::flushDestroys() {
    if (destroyQueue_.empty() && destroyComponentQueue_.empty()) return;
    // Handles replace the pointers and the queues are emptied before any onDetach runs, so
    // whatever those hooks destroy waits for the next flush.
    std::vector<Handle> roots;
    for (GameObject* o : destroyQueue_) roots.push_back(o->handle());
    std::vector<Handle> lone;
    for (Component* c : destroyComponentQueue_) lone.push_back(c->handle());
    destroyQueue_.clear();
    destroyComponentQueue_.clear();

    // The dead are flagged, not kept in sets: a load frees a whole scene here, and a set of a
    // scene's objects and components costs as much as building them.
    std::vector<GameObject*> deadObjects;
    std::vector<Transform*> stack;
    for (Handle h : roots) {
        auto* o = static_cast<GameObject*>(handles_.resolve(h));
        if (!o) continue;
        stack.push_back(&o->transform());
        while (!stack.empty()) {
            GameObject& g = stack.back()->gameObject();
            stack.pop_back();
            // An object queued both by itself and through its parent is gathered only once.
            if (g.dying_) continue;
            g.dying_ = true;
            deadObjects.push_back(&g);
            const auto& ch = g.transform().children();
            stack.insert(stack.end(), ch.rbegin(), ch.rend());
        }
    }
    std::unordered_set<const Component*> loneDead;
    std::vector<Component*> loneComponents;
    // Components whose object is dying go with it and are left out here; the set also drops a
    // component queued twice, which would otherwise be detached twice.
    for (Handle h : lone)
        if (auto* c = static_cast<Component*>(handles_.resolve(h)))
            if (!c->gameObject().dying_ && loneDead.insert(c).second) loneComponents.push_back(c);
    auto deadComponent = [&](const Component* c) {
        return c->gameObject().dying_ || (!loneDead.empty() && loneDead.count(c) != 0);
    };

    // Every onDetach runs before anything is unlinked or freed, so a hook can still reach the
    // other dying objects. Objects that never went live were never attached and get none.
    for (GameObject* g : deadObjects)
        if (g->live_)
            for (auto& c : g->components_) c->onDetach();
    for (Component* c : loneComponents)
        if (c->gameObject().live_) c->onDetach();
    // Also sweeps out the nulls left by the tick passes. Erasing shifts positions, so a flush must
    // not run while one of those lists is being walked.
    auto eraseDead = [&](auto& v) {
        std::erase_if(v, [&](const Component* c) { return c == nullptr || deadComponent(c); });
    };
    eraseDead(allComponents_);
    ++componentChanges_;
    for (auto& [t, v] : byType_) eraseDead(v);
    eraseDead(tickList_);
    eraseDead(physicsList_);
    // Nulled rather than erased, so that a begin pass under way keeps its indices.
    for (PendingBegin& p : beginPending_)
        if (p.behaviour && deadComponent(p.behaviour)) p.behaviour = nullptr;
    // This frees the component, so it comes after every list has let go of it.
    for (Component* c : loneComponents) {
        auto& list = c->gameObject().components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (deadObjects.empty()) return;
    // Unlink the dead subtrees' roots from their parents, one pass over each list they sit in
    // (a scene's roots leave all at once on a load), then free the objects.
    std::vector<Transform*> parents;
    bool rootsHit = false;
    for (GameObject* o : deadObjects) {
        // Under a dying parent nothing needs unlinking, as the parent's child list goes too.
        Transform* parent = o->transform().parent_;
        if (!parent)
            rootsHit |= o->transform().inRoots_;
        else if (!parent->gameObject().dying_)
            parents.push_back(parent);
    }
    auto dead = [](const Transform* t) { return t->gameObject().dying_; };
    if (rootsHit) std::erase_if(roots_, dead);
    // A parent that lost several children appears several times; after sorting and removing
    // repeats, each is swept once.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents) std::erase_if(parent->children_, dead);
    std::erase_if(templates_, [](const GameObject* g) { return g->dying_; });
    // Freed last, because the sweeps above read `dying_` through pointers to these objects.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->dying_; });
}

void Engine::destroyAllButSurvivors() {
    for (auto& o : objects_) {
        // The staged objects belong to the scene about to be committed.
        if (o->staged_) continue;
        const bool survivor = o->live_ && o->transform().root().gameObject().survivesLoad_;
        if (survivor) continue;
        // Roots are enough, since destroy takes the subtree with them; templates are named as well
        // because they are not live.
        if (!o->transform().parent() || o->isTemplate_) destroy(*o);
    }
    flushDestroys();
}

// The passes set entries to null instead of erasing them, so their indices hold; the gaps are
// closed here, between passes.
void Engine::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    std::erase(tickList_, nullptr);
    std::erase(physicsList_, nullptr);
}

std::vector<GameObject*> Engine::objects() const {
    std::vector<GameObject*> out;
    // Leaves out staged objects, templates and whatever is already marked for destruction.
    for (const auto& o : objects_)
        if (o->live_ && !o->destroyPending_) out.push_back(o.get());
    return out;
}

GameObject* Engine::findById(std::string_view id) const {
    for (const auto& o : objects_)
        if (o->live_ && o->id == id) return o.get();
    return nullptr;
}

GameObject* Engine::findById(std::string_view id, std::size_t nth) const {
    // `nth` counts from one: with two live objects of the same id, 2 gives the one created later.
    for (const auto& o : objects_)
        if (o->live_ && o->id == id && --nth == 0) return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_ && !o->destroyPending_ && o->tag == tag)
            return o.get();
    return nullptr;
}

Camera* Engine::mainCamera() const {
    // The first active object tagged \"MainCamera\" with an enabled camera wins, in creation
    // order; with none, any camera the type search finds will do.
    for (const auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_ && o->tag == "MainCamera")
            if (auto* c = o->getComponent<Camera>(); c && c->enabled) return c;
    return findObjectOfType<Camera>();
}

void Engine::applyHeldLoad() {
    if (heldLoad_ < 0) return;
    const int index = heldLoad_;
    // Cleared before loading, so a second call does nothing.
    heldLoad_ = -1;
    applyLoad(index);
    if (settings_->dirty()) settings_->flush();
}

void Engine::quit() {
    // Where the app cannot quit, the scene at build index 1 is requested instead; a shorter build
    // list refuses it with a log line.
    if (app_.canQuit) {
        quitRequested_ = true;
        return;
    }
    loadScene(1);
}

// ---- Scenes -------------------------------------------------------------------------------------

void Engine::setBuildList(std::vector<SceneEntry> scenes, SceneLoader* loader) {
    buildList_ = std::move(scenes);
    loader_ = loader;
}

bool Engine::loadScene(int index, bool async) {
    if (index < 0 || index >= int(buildList_.size())) {
        log_.write("scene load refused: build index " + std::to_string(index) +
                   " is outside the build list (" + std::to_string(buildList_.size()) + " scenes)");
        return false;
    }
    // Only recorded here; step loads it at the end of a frame, so the running hooks finish in the
    // old scene. A later request replaces an earlier one.
    pendingLoad_ = index;
    // Requested during frame 10, a plain load happens at the end of frame 10; an async one uses
    // that end to count down and loads at the end of frame 11.
    pendingLoadDelay_ = async ? 1 : 0;
    return true;
}

bool Engine::loadScene(const std::string& name, bool async) {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return loadScene(int(i), async);
    log_.write("scene load refused: no scene named \"" + name + "\" in the build list");
    return false;
}

bool Engine::loadSceneNow(int index, std::string& error) {
    if (!loader_ || index < 0 || index >= int(buildList_.size())) {
        error = "build index " + std::to_string(index) + " is outside the build list";
        return false;
    }
    // Starts from an empty staging list, so that a failure discards only what this load made.
    clearStaged();
    const bool ok = loader_->load(*this, index, buildList_[std::size_t(index)], error);
    if (!ok) discardStaged();
    return ok;
}

void Engine::discardStaged() {
    // The list goes first, as it points to the objects about to be freed.
    staged_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->staged_; });
}

// Ends the staging but keeps the objects, unlike discardStaged.
void Engine::clearStaged() {
    for (GameObject* g : staged_) g->staged_ = false;
    staged_.clear();
}

namespace {
void markTemplate(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* ch : o.transform().children()) markTemplate(ch->gameObject(), out);
}
} // namespace

void Engine::commitScene(const std::string& name, int index, std::vector<GameObject*> roots,
                         std::vector<GameObject*> templates,
                         std::map<std::string, Material> materials) {
    // The old scene is detached and freed before the new one registers; the new objects survive
    // this because they are still staged.
    destroyAllButSurvivors();
    pressed_.reset();
    activeName_ = name;
    activeIndex_ = index;
    materials_.clear();
    for (auto& [k, v] : materials) materials_.emplace(k, v);
    for (GameObject* t : templates) {
        std::vector<GameObject*> all;
        markTemplate(*t, all);
        // Templates never pass through commitTree, so they get no hooks; this flag is what lets
        // the next load find and destroy them.
        for (GameObject* g : all) g->isTemplate_ = true;
        templates_.push_back(t);
    }
    // All roots register before the first spawn hook below, so a hook on the first root can
    // already find objects under the last.
    for (GameObject* r : roots) {
        commitTree(*r);
        addRoot(r->transform());
    }
    clearStaged();
    time_.timeSinceLevelLoad = 0;
    // Physics time left over from the old scene must not give the new one a step it has not
    // earned.
    physicsAccumulator_ = 0;
    scheduler_.compact();
    // Called when the new scene can be searched but none of its spawn hooks has run.
    if (onSceneLoaded) onSceneLoaded(activeName_, activeIndex_);
    for (GameObject* r : roots) spawnDepthFirst(*this, *r, &Engine::spawnObject);
}

const Material* Engine::sceneMaterial(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

void Engine::applyLoad(int index) {
    std::string error;
    // A failed load is only logged, and the game goes on without a new scene.
    if (!loadSceneNow(index, error)) log_.write("scene load failed: " + error);
}

// ---- Frame --------------------------------------------------------------------------------------

void Engine::step(float dt) {
    // 1. time
    ++time_.frame;
    time_.unscaledDeltaTime = dt;
    // Game time follows the time scale while realtime does not: at a scale of 0 scheduled calls
    // and physics stand still, but frames and input go on.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.timeSinceLevelLoad += time_.deltaTime;
    time_.realtime += dt;
    log_.frame = time_.frame;
    log_.t = time_.time;
    // Behaviours made in earlier frames begin before this frame's physics, so a level has begun
    // before its first physics step.
    beginPhase();
    physicsPhase();   // 2
    inputPhase();     // 3
    // A second pass for older behaviours that physics or input has just enabled or activated, so
    // they begin before this frame's ticks. Those made in this frame still wait.
    beginPhase();     // 4
    tickPhase();      // 5
    schedulerPhase(); // 6
    // 7. tweens, then content animation and sound
    tweens_->update(time_.deltaTime, std::uint64_t(time_.frame));
    animationPhase(*this);
    audioPhase(*this);
    // 8. destroys, scene load, settings
    flushDestroys();
    compactLists();
    if (pendingLoad_ >= 0) {
        if (pendingLoadDelay_ > 0) {
            --pendingLoadDelay_;
        } else if (!sceneArrived || sceneArrived(buildList_[std::size_t(pendingLoad_)])) {
            const int index = pendingLoad_;
            // Cleared before loading, so a load requested by one of the new scene's spawn hooks is
            // kept for a later frame.
            pendingLoad_ = -1;
            // The app may hold the load back; the index then waits in `heldLoad_` until
            // applyHeldLoad.
            if (holdLoad && holdLoad(index))
                heldLoad_ = index;
            else
                applyLoad(index);
        }
    }
    // After the load, so that changes made by the new scene's spawn hooks are written in the same
    // frame.
    if (settings_->dirty()) settings_->flush();
}

void Engine::beginPhase() {
    if (beginPending_.empty()) return;
    // Compacted in place, order kept: behaviours that go on waiting (on inactive objects,
    // disabled) cost no allocation in every frame.
    const std::size_t n = beginPending_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, because onBegin may create behaviours and make the vector move its storage.
        const PendingBegin p = beginPending_[i];
        Behaviour* b = p.behaviour;
        if (!b || b->begun_) continue;
        if (p.frame >= time_.frame || !b->spawned_ || !b->isActiveAndEnabled()) {
            // Waiting entries slide down over finished ones: with A waiting, B ready and C
            // waiting, B begins and C moves to slot 1.
            beginPending_[kept++] = p;
            continue;
        }
        // Set before the call, so an onBegin that ends in a ContentError is not tried again.
        b->begun_ = true;
        dispatch(*b, "onBegin", [b] { b->onBegin(); });
    }
    // Behaviours registered during the pass wait for the next one.
    for (std::size_t i = n; i < beginPending_.size(); ++i)
        if (beginPending_[i].behaviour) beginPending_[kept++] = beginPending_[i];
    beginPending_.resize(kept);
}

namespace {
/// Whether a component is a behaviour, remembered by its dynamic type for the run of one
/// dispatch loop: a level's first step begins thousands of overlaps on objects of a handful of
/// types, and a dynamic_cast of every component for each of them cost as much as the hooks.
class BehaviourTypes {
  public:
    Behaviour* of(Component* c) {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        for (int i = 0; i < used_; ++i)
            if (types_[i] == type) return is_[i] ? static_cast<Behaviour*>(c) : nullptr;
        // Reached for a type not yet remembered, and for every further type once the table is
        // full; the answer is the same, only slower.
        auto* b = dynamic_cast<Behaviour*>(c);
        // A type whose Behaviour base is not at a fixed place (none of ours) is never remembered.
        if (used_ < kSize && (!b || static_cast<Component*>(b) == c)) {
            types_[used_] = type;
            is_[used_++] = b != nullptr;
        }
        return b;
    }

  private:
    static constexpr int kSize = 16;
    const std::type_info* types_[kSize];
    bool is_[kSize];
    int used_ = 0;
};

template <class F>
void forBehaviours(Engine& e, GameObject& o, const char* hook, F&& f,
                   BehaviourTypes* types = nullptr) {
    // Size and flags are read afresh each time: a component added by a hook takes part, and a hook
    // that deactivates the object silences the behaviours after it.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        auto* b = types ? types->of(c) : dynamic_cast<Behaviour*>(c);
        if (b && b->spawned() && b->isActiveAndEnabled()) e.dispatch(*b, hook, [&] { f(*b); });
    }
}
} // namespace

void Engine::physicsPhase() {
    physicsAccumulator_ += std::min<double>(time_.deltaTime, kMaxPhysicsCatchUp);
    const double fixed = time_.fixedDeltaTime;
    // The small tolerance lets a sum that rounding left just short of a step still count as one.
    // The fixed step must be above zero or the loop would not end. With a frame of 0.05 and a step
    // of 0.02 it runs twice and carries 0.01 over.
    while (physicsAccumulator_ + 1e-7 >= fixed) {
        physicsAccumulator_ -= fixed;
        const float saved = time_.deltaTime;
        // Hooks that read the delta time during physics see the fixed step; the frame's own value
        // is put back afterwards.
        time_.deltaTime = time_.fixedDeltaTime;
        // Behaviours added by these hooks wait for the next step.
        const std::size_t n = physicsList_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = physicsList_[i];
            if (!b || !b->begun_ || !b->isActiveAndEnabled()) continue;
            dispatch(*b, "onPhysicsTick", [b] { b->onPhysicsTick(); });
            if (!b->physicsTickOverridden_) {
                physicsList_[i] = nullptr;
                listsDirty_ = true;
            }
        }
        time_.deltaTime = saved;
        // The step follows the hooks, so what they moved counts in this step's overlaps.
        const std::vector<OverlapEvent> events = physics_->step(time_.fixedDeltaTime);
        if (physics_->takeCapReached())
            log_.write("physics: scene \"" + activeName_ + "\" has more than " +
                       std::to_string(PhysicsWorld::kMaxOverlaps) +
                       " trigger overlaps at once; the ones past that begin no hook");
        BehaviourTypes types;
        for (const OverlapEvent& ev : events) {
            GameObject& o = ev.trigger->gameObject();
            Collider& other = *ev.other;
            if (ev.begin)
                forBehaviours(
                    *this, o, "onOverlapBegin", [&](Behaviour& b) { b.onOverlapBegin(other); },
                    &types);
            else
                forBehaviours(
                    *this, o, "onOverlapEnd", [&](Behaviour& b) { b.onOverlapEnd(other); }, &types);
        }
    }
}

void Engine::inputPhase() {
    input_.beginFrame();
    if (input_.pointerDown()) {
        pressed_.reset();
        // A scene without a camera takes no presses; that is not a fault of any behaviour.
        if (auto hit = screenHit(*this, input_.pointerPosition())) {
            GameObject& o = hit->collider->gameObject();
            // Held as a Ref, so an object destroyed while pressed gives null and the drag or
            // release is skipped.
            pressed_ = Ref<GameObject>(&o);
            forBehaviours(*this, o, "onPress", [](Behaviour& b) { b.onPress(); });
        }
    } else if (input_.pointerHeld()) {
        // Drag and release go to the object that was pressed, wherever the pointer is now.
        if (GameObject* o = pressed_.get())
            forBehaviours(*this, *o, "onDrag", [](Behaviour& b) { b.onDrag(); });
    } else if (input_.pointerUp()) {
        if (GameObject* o = pressed_.get())
            forBehaviours(*this, *o, "onRelease", [](Behaviour& b) { b.onRelease(); });
        pressed_.reset();
    }
    std::vector<QueuedUi> ui;
    // Swapped out first, so events queued by these handlers wait for the next frame instead of
    // growing the list being walked.
    ui.swap(queuedUi_);
    for (const QueuedUi& q : ui)
        if (auto* o = static_cast<GameObject*>(handles_.resolve(q.object));
            o && o->activeInHierarchy() && o->live_)
            // Index loop: a handler may add components, which take this event too.
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                o->components_[i]->onUiEvent(q.event);
    std::vector<QueuedAction> actions;
    // Actions run after UI events and are swapped out for the same reason. One whose component has
    // been destroyed since it was queued is skipped.
    actions.swap(queuedActions_);
    for (QueuedAction& q : actions)
        if (auto* c = static_cast<Component*>(handles_.resolve(q.component)))
            invokeAction(*c, *q.action, q.arg);
}

void Engine::tickPhase() {
    // Behaviours added during the pass are first reached in a later frame.
    const std::size_t n = tickList_.size();
    // Each behaviour and its object sit apart on the heap: both are asked for a few behaviours
    // ahead (the behaviour further, as its object is read through it).
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) __builtin_prefetch(tickList_[i + 2 * kAhead]);
        if (i + kAhead < n)
            if (const Behaviour* ahead = tickList_[i + kAhead]) __builtin_prefetch(ahead->object_);
        Behaviour* b = tickList_[i];
        if (!b || !b->begun_ || !b->enabled) continue;
        const GameObject& o = *b->object_;
        if (!o.activeInHierarchy_ || !o.live_) continue;
        dispatch(*b, "onTick", [b] { b->onTick(); });
        if (!b->tickOverridden_) {
            // Nulled, not erased, so the indices of this pass and its look-ahead stay right;
            // compactLists closes the gap.
            tickList_[i] = nullptr;
            listsDirty_ = true;
        }
    }
}

void Engine::schedulerPhase() {
    // Calls requested while these run wait for a later frame, even with no delay. The list is
    // the engine's, so that a frame with calls due allocates nothing once it has grown.
    std::vector<std::pair<Scheduler::Call, Behaviour*>>& due = dueCalls_;
    due.clear();
    Scheduler::Call call;
    Behaviour* b = nullptr;
    while (scheduler_.popDue(time_.time, call, b)) due.emplace_back(call, b);
    // The handle is checked before the plain pointer is used, since only the handle can tell that
    // the behaviour is gone.
    for (auto& [c, target] : due)
        if (handles_.resolve(c.behaviour)) invokeAction(*target, *c.action, ActionArg{});
    due.clear();
}

void Engine::invokeAction(Component& c, const ActionInfo& a, const ActionArg& arg) {
    const TypeInfo* info = c.typeInfo();
    if (!info) return;
    // Run through the dispatcher like a hook, so a ContentError ends this action alone and the
    // report carries the action's name.
    dispatch(c, a.name.c_str(), [&] { a.call(info->self(&c), arg); });
}

void Engine::queueAction(Component& c, const ActionInfo& a, ActionArg arg) {
    // Stores a handle, so the component may be destroyed before the input step; the action's table
    // entry is kept by pointer and must outlive the queue.
    queuedActions_.push_back(QueuedAction{c.handle(), &a, std::move(arg)});
}

void Engine::queueUiEvent(GameObject& element, UiEvent e) {
    queuedUi_.push_back(QueuedUi{element.handle(), e});
}

std::vector<Engine::PendingUi> Engine::pendingUiEvents() const {
    std::vector<PendingUi> out;
    for (const QueuedUi& q : queuedUi_)
        if (auto* o = static_cast<GameObject*>(handles_.resolve(q.object)))
            out.push_back({o, q.event});
    return out;
}

std::vector<Engine::PendingAction> Engine::pendingActions() const {
    std::vector<PendingAction> out;
    for (const QueuedAction& q : queuedActions_)
        if (auto* c = static_cast<Component*>(handles_.resolve(q.component)))
            out.push_back({c, q.action, q.arg});
    return out;
}

void Engine::scheduleCall(Behaviour& b, const std::string& action, float delay) {
    const TypeInfo* info = b.typeInfo();
    const ActionInfo* a = info ? info->findAction(action) : nullptr;
    // Thrown at the request, not when the call falls due, so the error is reported against the
    // hook that asked.
    if (!a) throw ContentError("no action named \"" + action + "\" to call later");
    // Due in game time: asked at 12.5 with a delay of 2, the call runs in the first frame whose
    // time reaches 14.5.
    scheduler_.schedule(b, *a, time_.time + double(delay));
}

void Engine::drawDebug() {
    if (!debugDraw_.enabled) return;
    debugDraw_.clear();
    // A copy, since a drawing hook may add components and so change the list.
    const std::vector<Component*> all = allComponents_;
    for (Component* c : all) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && b->spawned_ && b->isActiveAndEnabled())
            dispatch(*b, "onDebugDraw", [&] { b->onDebugDraw(debugDraw_); });
    }
}

void Engine::reportContentError(Component& c, const char* hook, const std::string& what,
                                const void* refAddress) {
    std::string field;
    // When the error comes with the address of a reference, the type's table is searched for the
    // field at that address; without one the report names no field.
    if (const TypeInfo* info = c.typeInfo(); info && refAddress && info->constSelf)
        info->locate(info->constSelf(&c), refAddress, field);
    const GameObject& o = c.gameObject();
    // Builds one line such as: content error: scene \"Level\", object \"Door\" (@d1),
    // LogTimer.onBegin, field delay: followed by the message. The id and field parts appear only
    // when known.
    std::string line = "content error: scene \"" + activeName_ + "\", object \"" + o.name + "\"";
    if (!o.id.empty()) line += " (@" + o.id + ")";
    line += ", " + std::string(c.typeName()) + "." + hook;
    if (!field.empty()) line += ", field " + field;
    line += ": " + what;
    log_.write(std::move(line));
}

} // namespace qt
