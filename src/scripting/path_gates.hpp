// Cutscene gates that open walk paths: by two markers meeting (Walk1), or once the heroine has
// been through two volumes in either order (go with its ready).
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>

namespace qt {

class Walkable;
class ready;

/// Paths `w1` of `walk1` and `w2` of `walk2` are open exactly while the markers `p1` and `p2` are
/// near (0 < distance ≤ `distNum`). Precondition: both indices lie inside their lists.
class Walk1 final : public Behaviour {
    QT_COMPONENT(Walk1)
    Ref<Walkable> walk1;
    Ref<Walkable> walk2;
    int w1 = 0;
    int w2 = 0;
    Ref<Transform> p1;
    Ref<Transform> p2;
    float distNum = 0;

    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<Walk1>& t);
};

/// A one-way gate: once "Player" has entered this volume (`isGo`) and the volume of `r`, path
/// `pNum` of `w` is opened and `animName` set on `anim`, again every frame.
class go final : public Behaviour {
    QT_COMPONENT(go)
    bool isGo = false;
    Ref<ready> r;
    Ref<Animator> anim;
    std::string animName;
    Ref<Walkable> w;
    int pNum = 0;

    void onBegin() override;
    void onOverlapBegin(Collider& other) override;
    void onTick() override;
    static void reflect(TypeBuilder<go>& t);
};

} // namespace qt
