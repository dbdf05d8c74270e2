// Designer-set references to colliders of any shape ("@id" picks the object's first collider).
//
// Collider is the shared base of BoxCollider and SphereCollider and carries no scene-file type name
// of its own, so the reference codec would not know what to call it in messages; this names it.
#pragma once

#include "platform/physics.hpp"
#include "platform/reflect.hpp"

namespace qt {

namespace detail {
// A template, so the check also holds once the base names itself.
template <class C> constexpr const char* colliderTypeName() {
    if constexpr (requires { C::kTypeName; })
        return C::kTypeName;
    else
        return "Collider";
}
} // namespace detail

template <> constexpr const char* typeNameOf<Collider>() {
    return detail::colliderTypeName<Collider>();
}

/// Set the enabled flag of every collider in `list`, first to last.
/// Precondition: every entry is set (an empty one is a content error; earlier ones keep the
/// change).
inline void setCollidersEnabled(const std::vector<Ref<Collider>>& list, bool on) {
    for (const Ref<Collider>& c : list) c->enabled = on;
}

} // namespace qt
