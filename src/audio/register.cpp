// The audio types that scene files may name, in one list.
#include "audio/register.hpp"

#include "platform/reflect.hpp"

namespace qt {

void registerAudioTypes(TypeRegistry& /*r*/) {}

} // namespace qt
