// Pivot markers: volumes that record whether the heroine last entered a pivot block, and the
// record that hides the rotation controls while she is on one.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class isPivotcheck final : public Behaviour {
    QT_COMPONENT(isPivotcheck)
    bool ispiv = false;
    std::vector<Ref<GameObject>> rot;

    void onTick() override;
    static void reflect(TypeBuilder<isPivotcheck>& t);
};

class isPivot final : public Behaviour {
    QT_COMPONENT(isPivot)
    Ref<isPivotcheck> ipc;

    void onBegin() override;
    void onTick() override;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<isPivot>& t);
};

class ispivotfalse final : public Behaviour {
    QT_COMPONENT(ispivotfalse)
    Ref<isPivotcheck> ipc;

    void onBegin() override;
    void onTick() override;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<ispivotfalse>& t);
};

} // namespace qt
