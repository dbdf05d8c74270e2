// Cutscene gates that open walk paths.
#include "scripting/path_gates.hpp"

#include "navigation/walkable.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"
#include "scripting/ready.hpp"

namespace qt {

// Opens walk paths through two kinds of gate. Walk1 writes the distance result to its paths on
// every tick, so they can close again. go latches its own entry and waits for the latch in ready;
// nothing here closes its path after that.
void Walk1::onBegin() {
    walk1->setPathActive(w1, false, *this);
    walk2->setPathActive(w2, false, *this);
}

void Walk1::onTick() {
    // With distNum 2, a distance of 1.5 or 2 opens the paths, while 2.5 or exactly 0 closes them.
    const bool near = markersNear(*p1, *p2, distNum);
    walk1->setPathActive(w1, near, *this);
    walk2->setPathActive(w2, near, *this);
}

QT_TYPE_INFO(Walk1)

void Walk1::reflect(TypeBuilder<Walk1>& t) {
    t.field(QT_FIELD(walk1))
        .field(QT_FIELD(walk2))
        .field(QT_FIELD(w1))
        .field(QT_FIELD(w2))
        .field(QT_FIELD(p1))
        .field(QT_FIELD(p2))
        .field(QT_FIELD(distNum));
}

void go::onBegin() {
    isGo = false;
    w->setPathActive(pNum, false, *this);
}

void go::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) isGo = true;
}

void go::onTick() {
    // isGo is tested first, so r is not read until this volume has been entered.
    if (!isGo || !r->isReady) return;
    w->setPathActive(pNum, true, *this);
    anim->setTrigger(animName);
}

QT_TYPE_INFO(go)

void go::reflect(TypeBuilder<go>& t) {
    t.field(QT_FIELD(isGo))
        .field(QT_FIELD(r))
        .field(QT_FIELD(anim))
        .field(QT_FIELD(animName))
        .field(QT_FIELD(w))
        .field(QT_FIELD(pNum));
}

} // namespace qt
