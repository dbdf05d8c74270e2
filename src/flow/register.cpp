// The flow types that scene files may name, in one list.
#include "flow/register.hpp"

#include "platform/reflect.hpp"

namespace qt {

void registerFlowTypes(TypeRegistry& /*r*/) {}

} // namespace qt
