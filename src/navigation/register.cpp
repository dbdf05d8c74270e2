// The navigation types that scene files may name, in one list.
#include "navigation/register.hpp"

#include "platform/reflect.hpp"

namespace qt {

void registerNavigationTypes(TypeRegistry& /*r*/) {}

} // namespace qt
