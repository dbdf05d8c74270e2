// Component accessors that need the full GameObject.
#include "platform/component.hpp"

#include "platform/game_object.hpp"

#include "platform/reflect.hpp"

namespace qt {

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

std::string_view Component::typeName() const {
    const TypeInfo* t = typeInfo();
    return t ? std::string_view(t->name) : std::string_view("Component");
}

} // namespace qt
