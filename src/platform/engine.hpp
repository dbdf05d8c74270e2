// Engine: the world the logic runs in: objects, the frame loop, and every service.
//
// One frame (step):
//   1. time: deltaTime = dt × timeScale; seconds since the level was loaded advance.
//   2. physics: fixed steps of 0.02 s as time allows; each runs onPhysicsTick, syncs transforms
//   into
//      Bullet, steps the world, then sends overlap begin/end events (sorted).
//   3. input: latch pointer and keys; onPress / onDrag / onRelease on the collider the press hit;
//      queued UI events and queued action calls.
//   4. onBegin for behaviours that have not begun (objects made during this frame wait a frame).
//   5. onTick of every enabled behaviour on an active object, in scene (creation) order.
//   6. due scheduled calls, in due-time then request order.
//   7. tweens advance; completed sequences are dropped; animation controllers advance
//      (animationPhase, animator.cpp); playing sounds update (audioPhase, audio.cpp).
//   8. deferred destroys; then a requested scene load replaces the scene; settings flush.
// A synchronous load requested in frame f is in place for frame f + 1, an asynchronous one for f
// + 2.
#pragma once

#include "platform/app_services.hpp"
#include "platform/behaviour.hpp"
#include "platform/debug_draw.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/material.hpp"
#include "platform/physics.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/scheduler.hpp"
#include "platform/settings.hpp"
#include "platform/time.hpp"
#include "platform/tween.hpp"
#include "platform/type_registry.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace qt {

class Camera;
class AudioBackend;

struct SceneEntry {
    std::string name; // the scene's own name (what load-by-name matches)
    std::string path; // its file
};

/// Builds a scene into the engine (the content layer's job): stage objects with createStaged, then
/// commitScene; on a content error discard what was staged and return false with `error` set.
class SceneLoader {
  public:
    virtual ~SceneLoader() = default;
    virtual bool load(Engine& engine, int index, const SceneEntry& entry, std::string& error) = 0;
};

struct EngineConfig {
    Vec2 screenSize{1280, 720};
    std::filesystem::path dataDir; // settings live here
    std::uint64_t seed = 0;
    /// The types its scenes and the runner may name (content/registry.hpp's gameTypes()); an
    /// engine that loads no scene file may leave it empty.
    TypeRegistry types{};
    /// Told what the last settings flush as the engine goes said when it failed (the changes of
    /// the last frames are lost): the command says so and exits non-zero.
    std::function<void(const std::string&)> unsavedAtExit{};
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Services
    // --------------------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Log& log() { return log_; }
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    const PhysicsWorld& physics() const { return *physics_; }
    /// Renderers whose drawing changed, for the player's draw lists.
    DrawChanges& drawChanges() { return drawChanges_; }
    SettingsStore& settings() { return *settings_; }
    Random& random() { return random_; }
    DebugDraw& debugDraw() { return debugDraw_; }
    Scheduler& scheduler() { return scheduler_; }
    Vec2 screenSize() const { return config_.screenSize; }
    /// The types scene files and scripts may name in this engine.
    const TypeRegistry& types() const { return config_.types; }
    /// This world's handles: what its objects' Refs resolve through.
    HandleTable& handles() { return handles_; }
    const HandleTable& handles() const { return handles_; }
    /// This world's count of transform writes and change sweeps.
    TransformClock& transformClock() { return transformClock_; }

    /// State a game type keeps for the whole world rather than per instance (a count of changes,
    /// the level's manager): made with T's defaults on first use, dropped with the world, never
    /// seen by another world. Precondition: T is default-constructible.
    template <class T> T& worldState() {
        std::unique_ptr<WorldState>& s = worldStates_[std::type_index(typeid(T))];
        if (!s) s = std::make_unique<HeldState<T>>();
        return static_cast<HeldState<T>&>(*s).value;
    }
    void setScreenSize(Vec2 s) { config_.screenSize = s; }

    AudioBackend* audioBackend = nullptr;

    // App.
    /// Ask the app to close; where it cannot close itself (AppServices::canQuit false, a web
    /// page) the main menu (build index 1) is loaded afresh instead.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    /// Pages and their opener, quality names and level, environment refreshes.
    AppServices& app() { return app_; }
    const AppServices& app() const { return app_; }

    // ---- Objects
    // ---------------------------------------------------------------------------------
    /// A new live object, active, at the scene root or under `parent`.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// A copy of `original` and its descendants, with references inside the copy remapped to the
    /// copy; placed at world `position`/`rotation` (if given) under `parent` (nullptr: the root).
    /// It spawns at once and begins in the next frame. Throws ContentError, copying nothing, past
    /// the limits of platform/copy_limits.hpp (copies of copies, objects a scene reaches by
    /// copies).
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr,
                            std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
    /// Deferred to the end of the frame.
    void destroy(GameObject& o);
    void destroy(Component& c);
    /// Keep the object's root across scene loads.
    void dontDestroyOnLoad(GameObject& o);

    /// Scene roots in order.
    const std::vector<Transform*>& roots() const { return roots_; }
    /// Every live object, in creation order (templates and staged objects excluded).
    std::vector<GameObject*> objects() const;
    GameObject* findById(std::string_view id) const;
    /// The `nth` (from 1) live object carrying `id`, in creation order: a kept object and the
    /// copy that a second load of its scene brings carry the same id.
    GameObject* findById(std::string_view id, std::size_t nth) const;
    /// First active object with exactly this tag.
    GameObject* findWithTag(std::string_view tag) const;
    Camera* mainCamera() const;

    /// First / all components of type T in the scene, in creation order (active objects only
    /// unless includeInactive). Exact types use an index; base types scan.
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        visitComponents<T>([&](T* c) {
            if (!includeInactive && !c->gameObject().activeInHierarchy()) return true;
            found = c;
            return false;
        });
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visitComponents<T>([&](T* c) {
            if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(c);
            return true;
        });
        return out;
    }

    // ---- Scenes
    // ----------------------------------------------------------------------------------
    void setBuildList(std::vector<SceneEntry> scenes, SceneLoader* loader);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    int activeSceneIndex() const { return activeIndex_; }
    const std::string& activeSceneName() const { return activeName_; }
    /// Request a load, applied at the end of the frame (async: of the next frame). A load of an
    /// index or name outside the build list is refused with a log line; the scene stays.
    bool loadScene(int index, bool async = false);
    bool loadScene(const std::string& name, bool async = false);
    /// Load at once, outside the frame loop (the driver's first scene and `load`). Returns false
    /// with `error` set when the scene could not be loaded; the running scene then stays.
    bool loadSceneNow(int index, std::string& error);
    /// Called after every load with the new scene's name and index.
    std::function<void(const std::string&, int)> onSceneLoaded;
    /// Asked before a requested load is applied: while it answers false the load waits (the
    /// running scene goes on) and is asked again at the end of each frame. The web player's
    /// levels arrive after its first screen; without a gate every load applies at once.
    std::function<bool(const SceneEntry&)> sceneArrived;
    /// The driver may hold a load due at the frame's end (the player's card between scenes):
    /// returning true keeps it until applyHeldLoad(). Headless drivers leave it empty.
    std::function<bool(int index)> holdLoad;
    /// Apply the load holdLoad kept (outside the frame loop); nothing when none is held.
    void applyHeldLoad();

    // For the scene loader: stage objects, then commit (or discard) them as the new scene.
    GameObject& createStaged(std::string name, Transform* parent = nullptr);
    void discardStaged();
    /// Replace the running scene: destroy every object that does not survive, install the staged
    /// objects (roots in order; `templates` kept aside), the materials, and spawn.
    void commitScene(const std::string& name, int index, std::vector<GameObject*> roots,
                     std::vector<GameObject*> templates, std::map<std::string, Material> materials);
    const Material* sceneMaterial(std::string_view name) const;
    const std::vector<GameObject*>& templates() const { return templates_; }

    // ---- Frame
    // -----------------------------------------------------------------------------------
    void step(float dt);

    /// Run `f` as hook `hook` of `b`: a ContentError (or any exception) ends the hook with one log
    /// line naming scene, object, component and field.
    template <class F> void dispatch(Component& b, const char* hook, F&& f) {
        try {
            f();
        } catch (const ContentError& e) {
            reportContentError(b, hook, e.what(), e.refAddress());
        } catch (const std::exception& e) {
            reportContentError(b, hook, e.what(), nullptr);
        }
    }
    /// Call a public action now, under the dispatcher.
    void invokeAction(Component& c, const ActionInfo& a, const ActionArg& arg);
    /// Call a public action at the next frame's input step (the runner's `call`, UI bindings).
    void queueAction(Component& c, const ActionInfo& a, ActionArg arg);
    /// Deliver a UI pointer event to an element at the next frame's input step.
    void queueUiEvent(GameObject& element, UiEvent e);
    void scheduleCall(Behaviour& b, const std::string& action, float delay);
    /// What is queued for the next frame's input step, in order (a session recorder reads it).
    struct PendingUi {
        GameObject* element;
        UiEvent event;
    };
    struct PendingAction {
        Component* component;
        const ActionInfo* action;
        ActionArg arg;
    };
    std::vector<PendingUi> pendingUiEvents() const;
    std::vector<PendingAction> pendingActions() const;

    /// Debug overlay pass: onDebugDraw of every active behaviour (when debugDraw().enabled).
    void drawDebug();

    std::size_t behaviourCount() const { return tickList_.size(); }
    /// Every registered component of exactly type T, in attachment order, whatever its object's
    /// flags: the list a per-type frame pass (animationPhase, audioPhase) walks.
    template <class T> const std::vector<Component*>& componentsOfExactType() const {
        static_assert(std::is_final_v<T>, "the index holds exact types");
        static const std::vector<Component*> none;
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? none : it->second;
    }
    /// Counts components attached and detached and objects marked for destroy: what a cache of
    /// "every component of a type" keys on.
    std::uint64_t componentChanges() const { return componentChanges_; }
    GameObject* pressedObject() const { return pressed_.get(); }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void spawnObject(GameObject& o);
    void commitTree(GameObject& o);
    /// t is parentless and not among the roots.
    void addRoot(Transform& t);
    /// t is among the roots.
    void dropRoot(Transform& t);
    void destroyNow(GameObject& o);
    void destroyAllButSurvivors();
    /// The staged objects become ordinary ones (committed, or left to their owner).
    void clearStaged();
    void flushDestroys();
    void compactLists();
    void applyLoad(int index);
    void physicsPhase();
    void inputPhase();
    void beginPhase();
    void tickPhase();
    void schedulerPhase();
    void reportContentError(Component& c, const char* hook, const std::string& what,
                            const void* refAddress);
    template <class T, class F> void visitComponents(F&& f) const {
        auto visible = [](const Component* c) {
            const GameObject& o = c->gameObject();
            return !o.isTemplate() && !o.destroyPending() && o.live_;
        };
        if constexpr (std::is_final_v<T>) {
            auto it = byType_.find(std::type_index(typeid(T)));
            if (it == byType_.end()) return;
            for (Component* c : it->second)
                if (c && visible(c) && !f(static_cast<T*>(c))) return;
        } else {
            for (Component* c : allComponents_)
                if (c && visible(c))
                    if (auto* t = dynamic_cast<T*>(c); t && !f(t)) return;
        }
    }

    EngineConfig config_;
    // First of the members: every object of the world releases its handle here as it goes.
    HandleTable handles_;
    TransformClock transformClock_;
    struct WorldState {
        virtual ~WorldState() = default;
    };
    template <class T> struct HeldState final : WorldState { T value{}; };
    std::unordered_map<std::type_index, std::unique_ptr<WorldState>> worldStates_;
    Time time_;
    Input input_;
    Log log_;
    AppServices app_{log_};
    Random random_;
    DebugDraw debugDraw_;
    Scheduler scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    DrawChanges drawChanges_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SettingsStore> settings_;

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::vector<Transform*> roots_;
    std::vector<GameObject*> templates_;
    std::vector<GameObject*> staged_;
    std::map<std::string, Material, std::less<>> materials_;
    std::vector<Component*> allComponents_;
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    std::vector<Behaviour*> tickList_, physicsList_;
    struct PendingBegin {
        Behaviour* behaviour; // nullptr once destroyed
        std::int64_t frame;   // the frame it was registered in
    };
    std::vector<PendingBegin> beginPending_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    bool listsDirty_ = false;
    std::uint64_t componentChanges_ = 0;
    std::uint64_t nextSequence_ = 1;

    struct QueuedAction {
        Handle component;
        const ActionInfo* action;
        ActionArg arg;
    };
    struct QueuedUi {
        Handle object;
        UiEvent event;
    };
    std::vector<std::pair<Scheduler::Call, Behaviour*>> dueCalls_; // the due-call step's list
    std::vector<QueuedAction> queuedActions_;
    std::vector<QueuedUi> queuedUi_;
    Ref<GameObject> pressed_;

    std::vector<SceneEntry> buildList_;
    SceneLoader* loader_ = nullptr;
    int activeIndex_ = -1;
    std::string activeName_;
    int pendingLoad_ = -1;
    int heldLoad_ = -1;        // a load holdLoad kept, applied by applyHeldLoad
    int pendingLoadDelay_ = 0; // frames to wait before applying (async loads wait one more)

    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
};

} // namespace qt
