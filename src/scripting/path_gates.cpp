// Cutscene gates that open walk paths.
#include "scripting/path_gates.hpp"

#include "navigation/walkable.hpp"
#include "platform/tags.hpp"
#include "scripting/ready.hpp"

namespace qt {

void Walk1::onBegin() {
    walk1->setPathActive(w1, false, *this);
    walk2->setPathActive(w2, false, *this);
}

void Walk1::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    walk1->setPathActive(w1, near, *this);
    walk2->setPathActive(w2, near, *this);
}

void Walk1::reflect(TypeBuilder<Walk1>& t) {
    t.field("walk1", &Walk1::walk1)
        .field("walk2", &Walk1::walk2)
        .field("w1", &Walk1::w1)
        .field("w2", &Walk1::w2)
        .field("p1", &Walk1::p1)
        .field("p2", &Walk1::p2)
        .field("distNum", &Walk1::distNum);
}

void go::onBegin() {
    isGo = false;
    w->setPathActive(pNum, false, *this);
}

void go::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) isGo = true;
}

void go::onTick() {
    if (!isGo || !r->isReady) return;
    w->setPathActive(pNum, true, *this);
    anim->setTrigger(animName);
}

void go::reflect(TypeBuilder<go>& t) {
    t.field("isGo", &go::isGo)
        .field("r", &go::r)
        .field("anim", &go::anim)
        .field("animName", &go::animName)
        .field("w", &go::w)
        .field("pNum", &go::pNum);
}

} // namespace qt
