// The standing-block probe and its long downward ray.
#include "navigation/player_position.hpp"

#include "navigation/walkable.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Casts a ray from the probe and stores the block it hits in standPoint, which PlayerController
// copies into currentCube every frame. On a miss, or a hit without a Walkable, standPoint keeps
// its earlier block.
void playerposition::RayCastDown() {
    const Vec3 origin = transform().position();
    // Follows the probe's tilt, so this is not always world down.
    const Vec3 down = -transform().up();
    auto hit = engine().physics().raycast(origin, down, 500.0f);
    if (!hit) return;
    Transform& block = hit->collider->gameObject().transform();
    if (!block.gameObject().getComponent<Walkable>()) return;
    standPoint = &block;
    engine().debugDraw().ray(origin, down * hit->distance, Color(1, 0, 0, 1));
}

QT_TYPE_INFO(playerposition)

void playerposition::reflect(TypeBuilder<playerposition>& t) {
    t.doc("The heroine's probe: records the block she stands on");
    t.field(QT_FIELD(standPoint))
        .doc("The block she stands on; must name one before her first frame")
        .action("RayCastDown", &playerposition::RayCastDown);
}

} // namespace qt
