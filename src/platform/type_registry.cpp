// The name → type table: kept in the order types were added, a name known once.
#include "platform/type_registry.hpp"

#include "platform/reflect.hpp"

namespace qt {

void TypeRegistry::addInfo(const TypeInfo& info) {
    for (const TypeInfo* t : types_)
        if (t->name == info.name) return;
    types_.push_back(&info);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const TypeInfo* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

} // namespace qt
