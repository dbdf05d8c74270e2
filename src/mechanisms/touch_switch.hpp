// Proximity switches: TouchSwitch hands the drag from one rotator to another when two points meet;
// switchCheck brings an object on once when its points meet.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class TouchSwitch final : public Behaviour {
    QT_COMPONENT(TouchSwitch)
    Ref<Transform> p1;
    Ref<Transform> p2; // the part that joins switchParent on meeting
    Ref<Transform> switchParent;
    float distNum = 0;
    Ref<GameObject> newRotar;
    Ref<GameObject> OldRotar;
    bool switchedSucessfully = false;
    Ref<GameObject> s1;
    Ref<GameObject> s2;

    void onTick() override;
    static void reflect(TypeBuilder<TouchSwitch>& t);
};

/// Armed while `switched` is true; the meeting of p1 and p2 activates s2 and disarms it.
class switchCheck final : public Behaviour {
    QT_COMPONENT(switchCheck)
    Ref<Transform> p1;
    Ref<Transform> p2;
    float distNum = 0;
    bool switched = false;
    Ref<GameObject> s2;

    void onTick() override;
    static void reflect(TypeBuilder<switchCheck>& t);
};

} // namespace qt
