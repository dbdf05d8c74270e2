// Object (the identity every scene object and component has) and Ref<T>, the non-owning handle
// that designer-set fields hold. A Ref to a destroyed target reads as empty; dereferencing an empty
// Ref throws a ContentError that names the Ref's address, so the dispatcher can name the field.
#pragma once

#include "platform/handle.hpp"

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace qt {

class Object {
  public:
    Object() = default;
    virtual ~Object() {
        if (handle_.world != 0) handles::release(handle_);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Empty until the object joins a world (a component: until it is attached).
    Handle handle() const { return handle_; }

  private:
    friend class GameObject;
    friend class Engine;
    /// Take a slot of `world`'s table. Precondition: not joined yet.
    void joinWorld(HandleTable& world) { handle_ = world.acquire(this); }
    Handle handle_;
};

template <class T> class Ref {
  public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
    Ref(T& p) : Ref(&p) {}

    /// The target, or nullptr when empty or destroyed.
    T* get() const {
        Object* o = handles::resolve(handle_);
        if constexpr (std::is_same_v<T, Object>) {
            return o;
        } else {
            return static_cast<T*>(o);
        }
    }
    /// Precondition: not empty (else a ContentError naming this reference is thrown).
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const {
        T* p = get();
        if (!p) {
            if constexpr (requires { T::kTypeName; })
                throwEmptyReference(this, T::kTypeName);
            else
                throwEmptyReference(this, "object");
        }
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() { handle_ = Handle{}; }

    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    Handle handle_;
};

} // namespace qt
