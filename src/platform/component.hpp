// Component: anything that sits on a GameObject (transform, colliders, renderers, behaviours).
#pragma once

#include "platform/ref.hpp"

#include <string>
#include <string_view>

namespace qt {

class GameObject;
class Transform;
class Engine;
struct TypeInfo;

enum class UiEvent { Click, HoverIn, HoverOut };

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    /// On an object (a template's copy is written before it is attached).
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const;
    Engine& engine() const;

    /// Reflection table of the concrete type (fields, actions, properties), or nullptr for a type
    /// that was never registered (possible in tests only).
    virtual const TypeInfo* typeInfo() const { return nullptr; }
    std::string_view typeName() const;

    /// Colliders, renderers and behaviours share one enabled flag; a disabled behaviour gets no
    /// hooks but onSpawn, a disabled collider takes no part in physics.
    bool enabled = true;

    /// Creation order across the engine: the scene order in which hooks run.
    std::uint64_t sequence() const { return sequence_; }

    /// Copy run-time state that is not a designer-set field when a template is copied (the
    /// animation controller, say). Fields are copied through the type's table.
    virtual void copyExtraFrom(const Component& /*src*/) {}

    /// Run-time state the fields do not show (who last changed what), for the debug overlay's
    /// panel; empty when there is none.
    virtual std::string debugNote() const { return {}; }

  protected:
    /// Called once the component is attached (owner set), before any hook.
    virtual void onAttach() {}
    /// Called just before the component is destroyed, while its owner still exists.
    virtual void onDetach() {}
    /// Called whenever the object becomes active in the hierarchy (at load, at copy, on
    /// activation) and when a component joins an active object: a sound or an effect that plays on
    /// awake starts at the first one; a behaviour turns its first one into onSpawn.
    virtual void onActivate() {}
    /// A UI pointer event on the component's object, at the frame's input step (a button's click).
    virtual void onUiEvent(UiEvent /*e*/) {}

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr;
    std::uint64_t sequence_ = 0;
};

} // namespace qt
