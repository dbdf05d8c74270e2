// The mechanisms types that scene files may name, in one list.
#include "mechanisms/register.hpp"

#include "platform/reflect.hpp"

namespace qt {

void registerMechanismTypes(TypeRegistry& /*r*/) {}

} // namespace qt
