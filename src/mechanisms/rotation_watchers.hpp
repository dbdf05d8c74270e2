// Watchers of a turned object's world yaw: checkRotation opens a pair of walk paths, checkEuler
// picks a turning point's heading, checkforactivate publishes rounded yaws.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class Walkable;
class mervaturnRight;

class checkRotation final : public Behaviour {
    QT_COMPONENT(checkRotation)
    Ref<Walkable> walk1;
    Ref<Walkable> walk2;
    int w1 = 0;
    int w2 = 0;
    Vec3 check{0, 0, 0}; // only y is read
    Ref<GameObject> go;
    float rotNum = 0;
    float rndNum = 0;
    float maybeNum = 0;

    void onTick() override;
    static void reflect(TypeBuilder<checkRotation>& t);
};

class checkEuler final : public Behaviour {
    QT_COMPONENT(checkEuler)
    Ref<mervaturnRight> ptF;
    Ref<Transform> rotationObject;
    Vec3 first{0, 0, 0};
    Vec3 second{0, 0, 0};
    Vec3 third{0, 0, 0};
    Vec3 fourth{0, 0, 0};
    Vec3 myRotation{0, 0, 0};

    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<checkEuler>& t);
};

/// Precondition: eAngle, rndNum and piv hold at least four entries (exactly four are used).
class checkforactivate final : public Behaviour {
    QT_COMPONENT(checkforactivate)
    std::vector<float> eAngle;
    std::vector<float> rndNum;
    std::vector<Ref<Transform>> piv;

    void onTick() override;
    static void reflect(TypeBuilder<checkforactivate>& t);
};

} // namespace qt
