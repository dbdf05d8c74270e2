// One place that knows every subsystem's type list.
#include "content/registry.hpp"

#include "audio/register.hpp"
#include "flow/register.hpp"
#include "mechanisms/register.hpp"
#include "navigation/register.hpp"
#include "platform/reflect.hpp"
#include "scripting/register.hpp"

namespace qt {

TypeRegistry gameTypes() {
    TypeRegistry r;
    registerPlatformTypes(r);
    registerNavigationTypes(r);
    registerMechanismTypes(r);
    registerFlowTypes(r);
    registerAudioTypes(r);
    registerScriptingTypes(r);
    return r;
}

} // namespace qt
