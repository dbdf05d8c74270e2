// The two-state flag kept in the persisted setting "boolIsSet": setBooleanNow writes it from a
// meeting of two points, checkBoolean plays an animation from it.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>

namespace qt {

class setBooleanNow final : public Behaviour {
    QT_COMPONENT(setBooleanNow)
    Ref<Transform> p1;
    Ref<Transform> p2;
    float distNum = 0;
    int boolIsSet = 0;

    void onTick() override;
    static void reflect(TypeBuilder<setBooleanNow>& t);
};

class checkBoolean final : public Behaviour {
    QT_COMPONENT(checkBoolean)
    Ref<Animator> anim;
    std::string animName1;
    std::string animName2;
    int boolNumber = 0;

    void onTick() override;
    static void reflect(TypeBuilder<checkBoolean>& t);
};

} // namespace qt
