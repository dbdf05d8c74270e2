// Block triggers: the block a trigger reports follows its parent, and every entry of the probe
// writes that block into the heroine's controller and probe (no once-only latch).
#include "navigation/test_trigger.hpp"

#include "navigation/player_controller.hpp"
#include "navigation/player_position.hpp"
#include "platform/physics.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void testTrigger::onBegin() {
    parentCube = transform().parent();
}

void testTrigger::onTick() {
    parentCube = transform().parent();
}

void testTrigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    log("This is Player");
    GameObject& probe = other.gameObject();
    auto* pc = probe.getComponentInParent<PlayerController>();
    if (!pc)
        throw ContentError("the Player collider \"" + probe.name + "\" has no PlayerController");
    pc->currentCube = parentCube;
    auto* pos = probe.getComponent<playerposition>();
    if (!pos)
        throw ContentError("the Player collider \"" + probe.name + "\" has no playerposition");
    pos->standPoint = parentCube;
}

QT_TYPE_INFO(testTrigger)

void testTrigger::reflect(TypeBuilder<testTrigger>& t) {
    t.doc("A block's trigger volume: tells the heroine's probe that she entered this block");
    t.field(QT_FIELD(parentCube)).doc("The block it reports: its parent, worked out every frame");
}

} // namespace qt
