// Cutscene gates that open walk paths.
#include "scripting/path_gates.hpp"

#include "navigation/walkable.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"
#include "scripting/ready.hpp"

namespace qt {

// Both connections are closed at the start, whatever the scene saved, so neither is open before
// the first tick has measured the markers.
void Walk1::onBegin() {
    walk1->setPathActive(w1, false, *this);
    walk2->setPathActive(w2, false, *this);
}

void Walk1::onTick() {
    // Measured afresh every frame, so the paths close again as soon as the markers part. With
    // `distNum` 0.5, a distance of 0.4 opens them and 0.6 closes them; a distance of exactly 0
    // does not count as near.
    const bool near = markersNear(*p1, *p2, distNum);
    walk1->setPathActive(w1, near, *this);
    walk2->setPathActive(w2, near, *this);
}

QT_TYPE_INFO(Walk1)

void Walk1::reflect(TypeBuilder<Walk1>& t) {
    t.doc("Opens two connections while two markers are near, closes them otherwise");
    t.field(QT_FIELD(walk1))
        .doc("First block whose connection it governs")
        .field(QT_FIELD(walk2))
        .doc("Second block whose connection it governs")
        .field(QT_FIELD(w1))
        .doc("Index into walk1's possiblePaths")
        .field(QT_FIELD(w2))
        .doc("Index into walk2's possiblePaths")
        .field(QT_FIELD(p1))
        .doc("First marker")
        .field(QT_FIELD(p2))
        .doc("Second marker")
        .field(QT_FIELD(distNum))
        .doc("Distance up to which the markers count as near");
}

// The flag is cleared as well as the path closed, so a value saved in the scene cannot open the
// gate before she has entered.
void go::onBegin() {
    isGo = false;
    w->setPathActive(pNum, false, *this);
}

void go::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) isGo = true;
}

void go::onTick() {
    // Both flags only ever turn on during play, so the volumes may be entered in either order and
    // she need not be in both at once. The gate opens on the first tick that finds both set.
    if (!isGo || !r->isReady) return;
    w->setPathActive(pNum, true, *this);
    // Since the flags stay on, the trigger is set again each tick; an animator transition that
    // uses it can fire repeatedly.
    anim->setTrigger(animName);
}

QT_TYPE_INFO(go)

void go::reflect(TypeBuilder<go>& t) {
    t.doc("Opens a connection and fires a trigger once the heroine has entered both its volume and "
          "a ready's");
    t.field(QT_FIELD(isGo))
        .doc("She has entered this volume")
        .field(QT_FIELD(r))
        .doc("The other volume's ready")
        .field(QT_FIELD(anim))
        .doc("The animator")
        .field(QT_FIELD(animName))
        .doc("Trigger fired every frame once open")
        .field(QT_FIELD(w))
        .doc("The block that owns the connection")
        .field(QT_FIELD(pNum))
        .doc("Index into the block's possiblePaths");
}

} // namespace qt
