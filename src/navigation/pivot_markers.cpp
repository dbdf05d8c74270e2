// Pivot markers and their record. The markers look the record up again every frame, so a record
// that appears later (or is replaced) is found.
#include "navigation/pivot_markers.hpp"

#include "platform/engine.hpp"
#include "platform/tags.hpp"

namespace qt {

void isPivotcheck::onTick() {
    for (const Ref<GameObject>& o : rot) o->setActive(!ispiv);
}

void isPivotcheck::reflect(TypeBuilder<isPivotcheck>& t) {
    t.field("ispiv", &isPivotcheck::ispiv).field("rot", &isPivotcheck::rot);
}

void isPivot::onBegin() {
    ipc = engine().findObjectOfType<isPivotcheck>();
}

void isPivot::onTick() {
    ipc = engine().findObjectOfType<isPivotcheck>();
}

void isPivot::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    log("this is a pivot" + gameObject().tag);
    ipc->ispiv = true;
}

void isPivot::reflect(TypeBuilder<isPivot>& t) {
    t.field("ipc", &isPivot::ipc);
}

void ispivotfalse::onBegin() {
    ipc = engine().findObjectOfType<isPivotcheck>();
}

void ispivotfalse::onTick() {
    ipc = engine().findObjectOfType<isPivotcheck>();
}

void ispivotfalse::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    log("this is NOT a pivot" + gameObject().tag);
    ipc->ispiv = false;
}

void ispivotfalse::reflect(TypeBuilder<ispivotfalse>& t) {
    t.field("ipc", &ispivotfalse::ipc);
}

} // namespace qt
