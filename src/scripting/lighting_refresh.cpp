// Test: a level's one-off environment-lighting refresh.
#include "scripting/lighting_refresh.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

void Test::onBegin() {
    engine().app().refreshEnvironmentLighting();
}

QT_TYPE_INFO(Test)

void Test::reflect(TypeBuilder<Test>& t) {
    t.doc("Refreshes the environment lighting once at start");
}

} // namespace qt
