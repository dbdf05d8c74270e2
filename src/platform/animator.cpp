// Animator parameters, the controller field, the Animator's public actions and the frame's
// animation pass.
#include "platform/animator.hpp"

#include "platform/animation_controller.hpp"
#include "platform/engine.hpp"
#include "platform/handle.hpp"
#include "platform/reflect_json.hpp"

namespace qt {

// A name that was never set reads as 0 and is not added to the map, so the reflected "floats"
// property lists only parameters that were really set.
float Animator::getFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::getBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}

// Keeps two records: the count only grows, while the pending mark is erased by consumeTrigger or
// resetTrigger. Two calls before the controller consumes the trigger give a count of 2 but a
// single pending mark, so one consumption clears both.
void Animator::setTrigger(const std::string& n) {
    ++triggerCounts_[n];
    pendingTriggers_[n] = true;
}

int Animator::triggerCount(const std::string& n) const {
    auto it = triggerCounts_.find(n);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::play(const std::string& state) {
    if (!controller)
        throw ContentError("Animator.Play " + state + ": the Animator has no controller");
    if (!controller->play(*this, state))
        throw ContentError("Animator.Play: the controller has no state \"" + state + "\"");
}

// Precondition: src is an Animator, since the cast is unchecked. The controller is cloned rather
// than shared because it holds the current state and time; with one shared instance both Animators
// would advance it each frame. The parameter maps are not copied here.
void Animator::copyExtraFrom(const Component& src) {
    const auto& a = static_cast<const Animator&>(src);
    controller =
        a.controller ? std::shared_ptr<AnimationController>(a.controller->clone()) : nullptr;
}

void animationPhase(Engine& engine) {
    // By index, up to the count at the start: an animation event may add animators, which wait
    // for the next frame, and the list is not copied every frame for that.
    const std::vector<Component*>& animators = engine.componentsOfExactType<Animator>();
    const std::size_t n = animators.size();
    // The list is a reference to the engine's own, so the second bound rereads its size in case an
    // update shortens it; the null test below covers empty slots.
    for (std::size_t i = 0; i < n && i < animators.size(); ++i) {
        auto* a = static_cast<Animator*>(animators[i]);
        if (a && a->controller && a->enabled && a->gameObject().activeInHierarchy())
            engine.dispatch(*a, "animation",
                            [&] { a->controller->update(*a, engine.time().deltaTime); });
    }
}

QT_TYPE_INFO(Animator)

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.doc("Plays an animation controller's states on the object and its children");
    // One lambda serves all three maps: float values go through floatJson, bools and trigger
    // counts are stored as they are, and an empty map gives an empty object rather than null.
    auto toJson = [](const auto& m) {
        Json j = Json::object();
        for (const auto& [k, v] : m) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                j[k] = floatJson(v);
            else
                j[k] = v;
        }
        return j;
    };
    t.field(QT_FIELD(controller))
        .doc("States, transitions and clips (format in src/platform/animation_controller.hpp); "
             "null: none")
        .property("state",
                  [](const Animator& a) {
                      return a.controller ? Json(a.controller->stateName()) : Json(nullptr);
                  })
        .property("stateTime",
                  [](const Animator& a) {
                      return a.controller ? floatJson(float(a.controller->stateTime()))
                                          : Json(nullptr);
                  })
        .property("floats", [toJson](const Animator& a) { return toJson(a.floats()); })
        .property("bools", [toJson](const Animator& a) { return toJson(a.bools()); })
        .property("triggers", [toJson](const Animator& a) { return toJson(a.triggers()); })
        .action("SetTrigger", &Animator::setTrigger)
        .action("ResetTrigger", &Animator::resetTrigger)
        .action("Play", &Animator::play);
}

} // namespace qt
