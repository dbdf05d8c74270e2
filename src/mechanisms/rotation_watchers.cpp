// checkRotation, checkEuler and checkforactivate: polled every frame, no notification.
#include "mechanisms/rotation_watchers.hpp"

#include "mechanisms/merva_turn_right.hpp"
#include "navigation/walkable.hpp"
#include "platform/handle.hpp"

#include <string>

namespace qt {

namespace {

template <class T> T& entry(std::vector<T>& v, std::size_t i, const char* field) {
    if (i >= v.size())
        throw ContentError("index " + std::to_string(i) + " outside " + field + " (" +
                           std::to_string(v.size()) + " entries)");
    return v[i];
}

} // namespace

void checkRotation::reflect(TypeBuilder<checkRotation>& t) {
    t.field("walk1", &checkRotation::walk1)
        .field("walk2", &checkRotation::walk2)
        .field("w1", &checkRotation::w1)
        .field("w2", &checkRotation::w2)
        .field("check", &checkRotation::check)
        .field("go", &checkRotation::go)
        .field("rotNum", &checkRotation::rotNum)
        .field("rndNum", &checkRotation::rndNum)
        .field("maybeNum", &checkRotation::maybeNum);
}

void checkRotation::onTick() {
    rotNum = go->transform().eulerAngles().y;
    rndNum = roundEven(rotNum);
    const bool open = rndNum == check.y || rndNum == maybeNum;
    // Written every frame, open or closed, so this watcher has the last word while enabled.
    walk1->setPathActive(w1, open, *this);
    walk2->setPathActive(w2, open, *this);
}

void checkEuler::reflect(TypeBuilder<checkEuler>& t) {
    t.field("ptF", &checkEuler::ptF)
        .field("rotationObject", &checkEuler::rotationObject)
        .field("first", &checkEuler::first)
        .field("second", &checkEuler::second)
        .field("third", &checkEuler::third)
        .field("fourth", &checkEuler::fourth)
        .field("myRotation", &checkEuler::myRotation);
}

void checkEuler::onBegin() {
    rotationObject = Ref<Transform>(&transform());
}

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

void checkforactivate::reflect(TypeBuilder<checkforactivate>& t) {
    t.field("eAngle", &checkforactivate::eAngle)
        .field("rndNum", &checkforactivate::rndNum)
        .field("piv", &checkforactivate::piv);
}

void checkforactivate::onTick() {
    for (std::size_t i = 0; i < 4; ++i)
        entry(eAngle, i, "eAngle") = entry(piv, i, "piv")->eulerAngles().y;
    for (std::size_t i = 0; i < 4; ++i) entry(rndNum, i, "rndNum") = roundEven(eAngle[i]);
}

} // namespace qt
