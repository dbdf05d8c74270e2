// mervaturnRight: a turning point that gives the heroine an absolute heading when she enters it.
#pragma once

#include "platform/behaviour.hpp"

#include <string>

namespace qt {

class mervaturnRight final : public Behaviour {
    QT_COMPONENT(mervaturnRight)
    Ref<Transform> player;
    Vec3 turnPlayer{0, 0, 0};
    std::string tagName = "Player";

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<mervaturnRight>& t);
};

} // namespace qt
