// The scripting types that scene files may name, in one list.
#include "scripting/register.hpp"

#include "platform/reflect.hpp"

namespace qt {

void registerScriptingTypes(TypeRegistry& /*r*/) {}

} // namespace qt
