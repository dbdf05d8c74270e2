// The quarter-turn snap, screen-angle and pivot helpers shared by rotar and siderotate.
#include "mechanisms/quarter_snap.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/handle.hpp"
#include "platform/pointer.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt::snap {

Vec3 SetSelectedAxis(Vec3 original, Vec3 desired, Vec3 selectedAxis) {
    Vec3 out = original;
    for (int i = 0; i < 3; ++i)
        if (selectedAxis[i] != 0.0f) out[i] = desired[i];
    return out;
}

Vec3 RotateAxisToNearestSide(Vec3 eulerAngles, Vec3 selectedAxis, float t) {
    const Vec3 target = roundQuarter(eulerAngles);
    // Where the direction is undefined (a zero end, parallel or opposite ends) slerpVector falls
    // back to the linear step, which still lands the angle on its snapped value.
    Vec3 s = slerpVector(eulerAngles, target, std::clamp(t, 0.0f, 1.0f));
    // In floats the fractional step stalls a few ulps short of the quarter turn (a quarter of
    // 1.5e-5 rounds away at 90), and the path conditions compare within 1e-5, so a settled pivot
    // would never open its route. A component that is this close lands on its target instead.
    for (int i = 0; i < 3; ++i)
        if (std::abs(target[i] - s[i]) < kLandingDistance) s[i] = target[i];
    return SetSelectedAxis(eulerAngles, s, selectedAxis);
}

void beginDrag(const Engine& engine, const std::vector<Ref<GameObject>>& piv,
               Quat& originalRotation, float& startAngle) {
    for (const Ref<GameObject>& p : piv) {
        Transform& tr = p->transform();
        originalRotation = tr.rotation();
        startAngle = pointerAngleAbout(engine, tr);
    }
}

void settle(const std::vector<Ref<GameObject>>& piv, Vec3 selectedAxis, float t) {
    for (const Ref<GameObject>& p : piv) {
        Transform& tr = p->transform();
        tr.setLocalEulerAngles(RotateAxisToNearestSide(tr.localEulerAngles(), selectedAxis, t));
    }
}

} // namespace qt::snap
