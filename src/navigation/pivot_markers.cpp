// Pivot markers and their record. The markers look the record up again every frame, so a record
// that appears later (or is replaced) is found.
#include "navigation/pivot_markers.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Keeps one flag, ispiv, which overlap volumes write and isPivotcheck reads every frame to switch
// its rot objects. isPivot sets the flag and ispivotfalse clears it, both on entry. Leaving a
// volume changes nothing here, so the value stands until the player enters another one.
void isPivotcheck::onTick() {
    // Applied every tick, not just on a change, so a rot object switched by other code is
    // overridden at the next tick.
    for (const Ref<GameObject>& o : rot) o->setActive(!ispiv);
}

QT_TYPE_INFO(isPivotcheck)

void isPivotcheck::reflect(TypeBuilder<isPivotcheck>& t) {
    t.doc("Hides the rotation controls while the heroine is on a pivot");
    t.field(QT_FIELD(ispiv))
        .doc("She last entered a pivot block")
        .field(QT_FIELD(rot))
        .doc("Objects hidden while she is on a pivot");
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

QT_TYPE_INFO(isPivot)

void isPivot::reflect(TypeBuilder<isPivot>& t) {
    t.doc("A pivot block's volume: records in the level's isPivotcheck that she is on a pivot");
    t.field(QT_FIELD(ipc)).doc("The level's pivot record (found every frame)");
}

void ispivotfalse::onBegin() {
    ipc = engine().findObjectOfType<isPivotcheck>();
}

void ispivotfalse::onTick() {
    ipc = engine().findObjectOfType<isPivotcheck>();
}

void ispivotfalse::onOverlapBegin(Collider& other) {
    // The last entry wins: stepping from a pivot into this volume leaves ispiv false, even while
    // she still overlaps the pivot.
    if (!hasTag(other, "Player")) return;
    log("this is NOT a pivot" + gameObject().tag);
    ipc->ispiv = false;
}

QT_TYPE_INFO(ispivotfalse)

void ispivotfalse::reflect(TypeBuilder<ispivotfalse>& t) {
    t.doc("An ordinary block's volume: records that she is no longer on a pivot");
    t.field(QT_FIELD(ipc)).doc("The level's pivot record (found every frame)");
}

} // namespace qt
