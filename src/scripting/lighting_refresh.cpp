// Test: a level's one-off environment-lighting refresh.
#include "scripting/lighting_refresh.hpp"

#include "platform/engine.hpp"

namespace qt {

void Test::onBegin() {
    engine().app().refreshEnvironmentLighting();
}

} // namespace qt
