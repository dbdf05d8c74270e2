// disablecr and enablecr: switch rotation watchers (checkRotation) on and off.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class checkRotation;

/// Starts its watchers on; disableCheck turns them off.
class disablecr final : public Behaviour {
    QT_COMPONENT(disablecr)
    std::vector<Ref<checkRotation>> cr;
    void onBegin() override;
    void disableCheck();
    static void reflect(TypeBuilder<disablecr>& t);
};

/// Starts its watchers off; enableCheck turns them on.
class enablecr final : public Behaviour {
    QT_COMPONENT(enablecr)
    std::vector<Ref<checkRotation>> cr;
    void onBegin() override;
    void enableCheck();
    static void reflect(TypeBuilder<enablecr>& t);
};

} // namespace qt
