// TypeRegistry: name → type table for scene files and the runner. The apps build one (every
// folder's types, content/registry.hpp) and hand it to each engine they make, so no table of
// types is shared by the process: two engines may know different types.
#pragma once

#include "platform/reflect_decl.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qt {

class TypeRegistry {
  public:
    /// Precondition (add<T>): the caller includes platform/reflect.hpp, which defines typeInfoOf.
    template <class T> void add() { addInfo(typeInfoOf<T>()); }
    /// Adds `info` unless a type of its name is known already.
    void addInfo(const TypeInfo& info);
    const TypeInfo* find(std::string_view name) const;
    /// Every type, in the order they were added.
    const std::vector<const TypeInfo*>& types() const { return types_; }

  private:
    std::vector<const TypeInfo*> types_;
};

/// Register the platform's own component types (Camera, colliders, renderers, UI, ...).
void registerPlatformTypes(TypeRegistry& r);

} // namespace qt
