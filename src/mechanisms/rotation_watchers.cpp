// checkRotation, checkEuler and checkforactivate: polled every frame, no notification.
#include "mechanisms/rotation_watchers.hpp"

#include "mechanisms/merva_turn_right.hpp"
#include "navigation/walkable.hpp"
#include "platform/handle.hpp"
#include "platform/reflect.hpp"

#include <string>

namespace qt {

namespace {

// Three watchers that poll yaw angles each tick. checkRotation rounds the yaw and opens or closes
// two path connections; checkEuler compares it unrounded and copies one of four headings into a
// turning point, which applies it when something enters. checkforactivate only stores what it
// reads, going through entry, which throws a ContentError naming the field when a list is too
// short.
template <class T> T& entry(std::vector<T>& v, std::size_t i, const char* field) {
    if (i >= v.size())
        throw ContentError("index " + std::to_string(i) + " outside " + field + " (" +
                           std::to_string(v.size()) + " entries)");
    return v[i];
}

} // namespace

QT_TYPE_INFO(checkRotation)

void checkRotation::reflect(TypeBuilder<checkRotation>& t) {
    t.doc("Opens two connections while an object's yaw is at one of two angles, closes them "
          "otherwise");
    t.field(QT_FIELD(walk1))
        .doc("First block whose connection it governs")
        .field(QT_FIELD(walk2))
        .doc("Second block whose connection it governs")
        .field(QT_FIELD(w1))
        .doc("Index into walk1's possiblePaths")
        .field(QT_FIELD(w2))
        .doc("Index into walk2's possiblePaths")
        .field(QT_FIELD(check))
        .doc("Only y counts: the yaw in whole degrees at which the connections open")
        .field(QT_FIELD(go))
        .doc("The object whose yaw is watched")
        .field(QT_FIELD(rotNum))
        .doc("Last yaw read")
        .field(QT_FIELD(rndNum))
        .doc("Last yaw, rounded to whole degrees")
        .field(QT_FIELD(maybeNum))
        .doc("A second yaw, in whole degrees, that opens them too");
}

void checkRotation::onTick() {
    rotNum = go->transform().eulerAngles().y;
    rndNum = roundEven(rotNum);
    // Rounding first makes the exact comparison workable: with check.y at 90, a yaw of 89.7 rounds
    // to 90 and opens, while 89.4 rounds to 89 and does not. Both angles must be whole numbers,
    // since a value such as 45.5 can never match.
    const bool open = rndNum == check.y || rndNum == maybeNum;
    // Written every frame, open or closed, so this watcher has the last word while enabled.
    walk1->setPathActive(w1, open, *this);
    walk2->setPathActive(w2, open, *this);
}

QT_TYPE_INFO(checkEuler)

void checkEuler::reflect(TypeBuilder<checkEuler>& t) {
    t.doc("Gives a turning point the heading that matches its object's yaw");
    t.field(QT_FIELD(ptF))
        .doc("The turning point whose heading it sets")
        .field(QT_FIELD(rotationObject))
        .doc("Its own object, whose yaw is watched (set at start)")
        .field(QT_FIELD(first))
        .doc("Heading given at yaw 0")
        .field(QT_FIELD(second))
        .doc("Heading given at yaw 90")
        .field(QT_FIELD(third))
        .doc("Heading given at yaw 180")
        .field(QT_FIELD(fourth))
        .doc("Heading given at yaw 270")
        .field(QT_FIELD(myRotation))
        .doc("Last world Euler angles of its object");
}

void checkEuler::onBegin() {
    // Replaces whatever the field held before, and must run before the first tick, which
    // dereferences it.
    rotationObject = Ref<Transform>(&transform());
}

void checkEuler::onTick() {
    myRotation = transform().eulerAngles();
    // Exact comparisons: only a settled quarter turn picks a heading; in between it stays.
    const float yaw = rotationObject->eulerAngles().y;
    // At 45 or 89.99 no branch matches and the last heading given remains. This only stores the
    // heading: mervaturnRight turns its walker on the next entry, so a change made afterwards does
    // not reach a walker already inside.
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
    t.doc("Reads the yaws of four objects every frame; nothing else uses them");
    t.field(QT_FIELD(eAngle))
        .doc("Yaw of each watched object")
        .field(QT_FIELD(rndNum))
        .doc("The same yaws, rounded to whole degrees")
        .field(QT_FIELD(piv))
        .doc("The watched objects (four)");
}

void checkforactivate::onTick() {
    // Entries past the fourth are ignored. With only three in piv, the first three yaws are
    // already stored when index 3 throws.
    for (std::size_t i = 0; i < 4; ++i)
        entry(eAngle, i, "eAngle") = entry(piv, i, "piv")->eulerAngles().y;
    // eAngle needs no check here, because the loop above has already shown that it holds at least
    // four entries; rndNum is first used here, so it is checked.
    for (std::size_t i = 0; i < 4; ++i) entry(rndNum, i, "rndNum") = roundEven(eAngle[i]);
}

} // namespace qt
