// The heroine's controller: standing block, tap-to-walk search, route building and following.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class rotar;
class playerposition;

class PlayerController final : public Behaviour {
    QT_COMPONENT(PlayerController)
    bool walking = false;
    Ref<rotar> rot;
    Ref<playerposition> pp;
    Ref<Transform> currentCube;
    Ref<Transform> clickedCube;
    Ref<Transform> indicator;
    std::vector<Ref<Transform>> finalPath;
    float blend = 0;

    void onSpawn() override;
    void onBegin() override;
    void onTick() override;
    void onDebugDraw(DebugDraw& draw) override;

    void FindPath();
    void BuildPath();
    void FollowPath();
    void Clear();
    void RayCastDown();
    float GetBlend();
    void SetBlend(float x);

    static void reflect(TypeBuilder<PlayerController>& t);
};

} // namespace qt
