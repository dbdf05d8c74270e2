// checkRotation, checkEuler and checkforactivate: polled every frame, no notification.
#include "mechanisms/rotation_watchers.hpp"

#include "mechanisms/merva_turn_right.hpp"
#include "navigation/walkable.hpp"
#include "platform/handle.hpp"
#include "platform/reflect.hpp"

#include <string>

namespace qt {

namespace {

// Bounds-checked access that returns a reference, so callers can assign through it. It never grows
// the vector: index 3 into a three-entry piv throws "index 3 outside piv (3 entries)".
template <class T> T& entry(std::vector<T>& v, std::size_t i, const char* field) {
    if (i >= v.size())
        throw ContentError("index " + std::to_string(i) + " outside " + field + " (" +
                           std::to_string(v.size()) + " entries)");
    return v[i];
}

} // namespace

QT_TYPE_INFO(checkRotation)

void checkRotation::reflect(TypeBuilder<checkRotation>& t) {
    t.field(QT_FIELD(walk1))
        .field(QT_FIELD(walk2))
        .field(QT_FIELD(w1))
        .field(QT_FIELD(w2))
        .field(QT_FIELD(check))
        .field(QT_FIELD(go))
        .field(QT_FIELD(rotNum))
        .field(QT_FIELD(rndNum))
        .field(QT_FIELD(maybeNum));
}

void checkRotation::onTick() {
    rotNum = go->transform().eulerAngles().y;
    rndNum = roundEven(rotNum);
    // Equality works here because the yaw is rounded first: 89.7 becomes 90 and matches a check.y
    // of 90. maybeNum always counts as a second accepted yaw, so leaving it at 0 also opens both
    // paths at yaw 0.
    const bool open = rndNum == check.y || rndNum == maybeNum;
    // Written every frame, open or closed, so this watcher has the last word while enabled.
    walk1->setPathActive(w1, open, *this);
    walk2->setPathActive(w2, open, *this);
}

QT_TYPE_INFO(checkEuler)

void checkEuler::reflect(TypeBuilder<checkEuler>& t) {
    t.field(QT_FIELD(ptF))
        .field(QT_FIELD(rotationObject))
        .field(QT_FIELD(first))
        .field(QT_FIELD(second))
        .field(QT_FIELD(third))
        .field(QT_FIELD(fourth))
        .field(QT_FIELD(myRotation));
}

// Replaces whatever rotationObject held before, so the yaw tested each frame is this object's own.
void checkEuler::onBegin() {
    rotationObject = Ref<Transform>(&transform());
}

// Unlike checkRotation, nothing is rounded: a yaw of 89.9 matches no branch and turnPlayer keeps
// its last value.
void checkEuler::onTick() {
    myRotation = transform().eulerAngles();
    // Exact comparisons: only a settled quarter turn picks a heading; in between it stays.
    const float yaw = rotationObject->eulerAngles().y;
    if (yaw == 0.0f)
        ptF->turnPlayer = first;
    else if (yaw == 90.0f)
        ptF->turnPlayer = second;
    else if (yaw == 180.0f)
        ptF->turnPlayer = third;
    else if (yaw == 270.0f)
        ptF->turnPlayer = fourth;
}

QT_TYPE_INFO(checkforactivate)

void checkforactivate::reflect(TypeBuilder<checkforactivate>& t) {
    t.field(QT_FIELD(eAngle)).field(QT_FIELD(rndNum)).field(QT_FIELD(piv));
}

// Stores all four yaws before rounding any, so a list that is too short throws with rndNum not yet
// touched by the second pass.
void checkforactivate::onTick() {
    for (std::size_t i = 0; i < 4; ++i)
        entry(eAngle, i, "eAngle") = entry(piv, i, "piv")->eulerAngles().y;
    // The plain eAngle[i] needs no check, as the first pass has already reached entries 0 to 3.
    for (std::size_t i = 0; i < 4; ++i) entry(rndNum, i, "rndNum") = roundEven(eAngle[i]);
}

} // namespace qt
